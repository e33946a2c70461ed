// Reading a ".tv"/".tvx" file into a document and writing a document into one: envelope, package,
// transport record and the assets the document refers to.
import type { TransportCodec } from '../codec/quonTransport'
import type { OpenedEnvelope } from '../envelope/candidates'
import { headerFileId, headerLength, SEALED_OVERHEAD } from '../envelope/envelopeLayout'
import type { FileEnvelope } from '../envelope/fileEnvelope'
import { normaliseDocument } from '../model/documentNormalise'
import { newDocumentId } from '../model/ids'
import { readSnapshot } from '../model/snapshot'
import type { DocumentRecord } from '../model/types'
import { documentAssetKeys } from './assetKeys'
import { checkDocumentLimits } from './documentLimits'
import type { DocumentKind } from './fileDialogs'
import { asBytes, messageOf, type HostInvoke } from './hostInvoke'
import { needsPasswordFor } from './needsPasswordError'
import { recordStep, recordingTimes } from '../shell/automationTimes'

/** `step()`, its time recorded (under automation) as "file:<name>" with the bytes it gave. */
async function timed<T>(name: string, step: () => Promise<T>, size: (result: T) => number = () => 0): Promise<T> {
  if (!recordingTimes()) return step()
  const start = performance.now()
  const result = await step()
  recordStep(`file:${name}`, start, performance.now(), { size: size(result) })
  return result
}
const lengthOf = (bytes: Uint8Array) => bytes.length

export interface DocumentFileDeps {
  invoke: HostInvoke
  transport: TransportCodec
  envelope: Pick<FileEnvelope, 'isEnvelope' | 'wrapEnvelope' | 'envelopeLabel'>
  openWithCandidates: (data: Uint8Array, candidates: readonly (string | null | undefined)[]) => Promise<OpenedEnvelope | null>
  environmentPassphrase: () => string
  environmentLabel: () => string
  localPackageKey: () => Promise<string>
  /** Shows a warning to the user. */
  warn: (text: string) => void
  /** Told of each asset of an opened package once the store has taken it. */
  stored?: (md5: string, bytes: Uint8Array) => void
}

/**
 * An envelope too short to hold its sealed part, or one of this environment that its passphrase does
 * not open: no password or pass code can open it.
 */
export const DAMAGED_ENVELOPE = '文件不完整或已损坏，无法打开。'

export interface OpenedDocument {
  doc: DocumentRecord
  kind: DocumentKind
  snapshot: unknown
  /** Assets of the package that the asset store refused; they were skipped with a warning. */
  skippedAssets: string[]
}

export interface WrittenDocument {
  /** Assets the document refers to that could not be read; the file lacks them (a warning said so). */
  missingAssets: string[]
}

interface UnpackedPackage {
  document: unknown
  kind: string
  snapshot: unknown
  assets: { md5: string; data: unknown }[]
}

function kindOf(path: string, packageKind: string, doc: DocumentRecord): DocumentKind {
  if (/\.tvx$/i.test(path)) return 'template'
  if (packageKind === 'template' || packageKind === 'doc') return packageKind
  return doc.templateType ? 'template' : 'doc'
}

export function createDocumentFiles(deps: DocumentFileDeps) {
  const { invoke } = deps

  async function savePassword(): Promise<string> {
    const password = deps.environmentPassphrase() || (await deps.localPackageKey()).trim()
    // A file is never sealed with an empty password, which anyone could open.
    if (!password) throw new Error('保存失败：本机文件密钥为空')
    return password
  }

  async function readDocumentFile(path: string, enteredCode?: string | null): Promise<OpenedDocument> {
    const bytes = asBytes(await invoke('read_file_bytes', { path }))
    let pkg = bytes
    let passCodeFileId: string | null = null
    if (deps.envelope.isEnvelope(bytes)) {
      // Asking for a pass code would send the user to another installation for a file cut short.
      const header = headerLength(bytes)
      if (header === null || bytes.length < header + SEALED_OVERHEAD) throw new Error(DAMAGED_ENVELOPE)
      const candidates = [deps.environmentPassphrase(), await deps.localPackageKey(), enteredCode]
      const opened = await timed('unseal', () => deps.openWithCandidates(bytes, candidates), (o) => o?.package.length ?? 0)
      if (!opened) {
        const label = deps.envelope.envelopeLabel(bytes)
        // Every file of an environment with a passphrase is sealed with it, so a file labelled with this
        // environment that the passphrase does not open was changed after it was written: asking for a
        // pass code would send the user hunting for one that cannot help. Without a passphrase each
        // machine seals with its own key, and a colleague's file of the same label needs its code.
        if (label !== null && label === deps.environmentLabel() && deps.environmentPassphrase() !== '') {
          throw new Error(DAMAGED_ENVELOPE)
        }
        throw needsPasswordFor(label)
      }
      pkg = opened.package
      passCodeFileId = opened.passCodeFileId
    }
    const unpacked = await invoke<UnpackedPackage>('unzip_package', { data: pkg })
    const doc = await timed('decode', async () => normaliseDocument(await deps.transport.decode(asBytes(unpacked.document), checkDocumentLimits)))
    // The envelope's header id can be edited (or cut away with a version-2 header) without breaking the
    // seal, so a code made for one file would open every file of its installation. The id inside the
    // sealed document is what the code must be bound to; nothing has been stored yet when it is not.
    if (passCodeFileId !== null && headerFileId(doc.id) !== passCodeFileId) {
      throw needsPasswordFor(deps.envelope.envelopeLabel(bytes))
    }

    const skippedAssets: string[] = []
    const reasons: string[] = []
    for (const asset of unpacked.assets ?? []) {
      try {
        const data = asBytes(asset.data)
        await invoke('asset_write_bytes', { md5: asset.md5, data })
        deps.stored?.(asset.md5, data)
      } catch (error) {
        skippedAssets.push(asset.md5)
        reasons.push(`${asset.md5}（${messageOf(error)}）`)
      }
    }
    if (reasons.length > 0) deps.warn(`以下素材未能放入素材库，已跳过：${reasons.join('；')}`)

    const snapshot = unpacked.snapshot == null ? null : readSnapshot(asBytes(unpacked.snapshot))
    return { doc, kind: kindOf(path, unpacked.kind, doc), snapshot, skippedAssets }
  }

  async function writeDocumentFile(path: string, doc: DocumentRecord, kind: DocumentKind, snapshot: unknown): Promise<WrittenDocument> {
    if (!doc.id) doc.id = newDocumentId()
    const payload = await timed('encode', () => deps.transport.encode(doc, doc.id), lengthOf)

    const assets: { md5: string; data: Uint8Array }[] = []
    const missingAssets: string[] = []
    for (const md5 of documentAssetKeys(doc, snapshot)) {
      try {
        const data = await invoke('asset_read', { md5 })
        if (data == null) missingAssets.push(md5)
        else assets.push({ md5, data: asBytes(data) })
      } catch {
        missingAssets.push(md5)
      }
    }

    const snapshotBytes = snapshot == null ? null : new TextEncoder().encode(JSON.stringify(snapshot))
    const zip = asBytes(await invoke('zip_package', { document: payload, kind, snapshot: snapshotBytes, assets }))
    const password = await savePassword()
    const envelope = await timed('seal', () => deps.envelope.wrapEnvelope(zip, password, doc.id!, deps.environmentLabel() || null), lengthOf)
    await invoke('write_file_bytes', { path, data: envelope })
    if (missingAssets.length > 0) {
      deps.warn(`文件已保存，但以下素材未能读取，文件中缺少它们：${missingAssets.join('、')}`)
    }
    return { missingAssets }
  }

  return { readDocumentFile, writeDocumentFile, savePassword }
}
