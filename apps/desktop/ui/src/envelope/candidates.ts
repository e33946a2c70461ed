// Opening an envelope with what the user and the installation can offer: each text as a password,
// then as a pass code.
import type { FileEnvelope } from './fileEnvelope'
import type { PassCodes } from './passCodes'

export async function unwrapWithCandidatesUsing(
  envelope: Pick<FileEnvelope, 'unwrapEnvelope' | 'envelopeFileId'>,
  passCodes: Pick<PassCodes, 'readPassCode'>,
  data: Uint8Array,
  candidates: readonly (string | null | undefined)[],
): Promise<Uint8Array | null> {
  const tried = new Set<string>()
  const fileId = envelope.envelopeFileId(data)
  for (const candidate of candidates) {
    const text = String(candidate ?? '').trim()
    if (text === '' || tried.has(text)) continue
    tried.add(text)
    const opened = await envelope.unwrapEnvelope(data, text)
    if (opened) return opened
    const code = await passCodes.readPassCode(text)
    // An unbound code carries no file id, so it never opens a file that has one.
    if (!code || tried.has(code.password) || (fileId !== null && code.fileId !== fileId)) continue
    tried.add(code.password)
    const unlocked = await envelope.unwrapEnvelope(data, code.password)
    if (unlocked) return unlocked
  }
  return null
}
