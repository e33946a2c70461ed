// Opening an envelope with what the user and the installation can offer: each text as a password,
// then as a pass code.
import type { FileEnvelope } from './fileEnvelope'
import type { PassCodes } from './passCodes'

export interface OpenedEnvelope {
  package: Uint8Array
  /**
   * The file id of the pass code that opened the envelope; null when a password or a code bound to no
   * file did. The envelope's header is not sealed, so the reader must hold the document inside to it.
   */
  passCodeFileId: string | null
}

/**
 * A pass code that is valid and made for this very file, yet does not open it: its writer's password
 * fails on these bytes, so the file has most likely been damaged since.
 */
export const CODE_FITS_BUT_FAILS = '动态口令与这份文件相符，但仍无法解开文件：文件可能不完整或已损坏。'

/**
 * The package inside `data`, opened by the first candidate that works as a password or as a pass code,
 * or null when none does. When none does but a valid pass code made for this file was among them, the
 * file is likely damaged, and that is thrown (CODE_FITS_BUT_FAILS) instead of asking for another code.
 */
export async function openWithCandidatesUsing(
  envelope: Pick<FileEnvelope, 'unwrapEnvelope' | 'envelopeFileId'>,
  passCodes: Pick<PassCodes, 'readPassCode'>,
  data: Uint8Array,
  candidates: readonly (string | null | undefined)[],
): Promise<OpenedEnvelope | null> {
  const tried = new Set<string>()
  const fileId = envelope.envelopeFileId(data)
  let fittingCodeFailed = false
  for (const candidate of candidates) {
    const text = String(candidate ?? '').trim()
    if (text === '' || tried.has(text)) continue
    tried.add(text)
    const opened = await envelope.unwrapEnvelope(data, text)
    if (opened) return { package: opened, passCodeFileId: null }
    const code = await passCodes.readPassCode(text)
    // An unbound code carries no file id, so it never opens a file that has one.
    if (!code || tried.has(code.password) || (fileId !== null && code.fileId !== fileId)) continue
    tried.add(code.password)
    const unlocked = await envelope.unwrapEnvelope(data, code.password)
    if (unlocked) return { package: unlocked, passCodeFileId: code.fileId === '' ? null : code.fileId }
    fittingCodeFailed = true
  }
  if (fittingCodeFailed) throw new Error(CODE_FITS_BUT_FAILS)
  return null
}

/** The package alone, for callers that do not read the document inside. */
export async function unwrapWithCandidatesUsing(
  envelope: Pick<FileEnvelope, 'unwrapEnvelope' | 'envelopeFileId'>,
  passCodes: Pick<PassCodes, 'readPassCode'>,
  data: Uint8Array,
  candidates: readonly (string | null | undefined)[],
): Promise<Uint8Array | null> {
  return (await openWithCandidatesUsing(envelope, passCodes, data, candidates))?.package ?? null
}
