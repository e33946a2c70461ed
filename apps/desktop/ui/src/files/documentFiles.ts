// Reading a ".tv"/".tvx" file into a document and writing a document into one. The host zips, seals,
// writes, reads, unseals and unzips, with the assets going to and from its store: the package bytes
// never cross to the page. The page encodes and decodes the document and holds the rules of passwords
// and pass codes.
import type { TransportCodec } from '../codec/quonTransport'
import { headerFileId } from '../envelope/envelopeLayout'
import type { PassCodes } from '../envelope/passCodes'
import { normaliseDocument } from '../model/documentNormalise'
import { newDocumentId } from '../model/ids'
import { readSnapshot } from '../model/snapshot'
import type { DocumentRecord } from '../model/types'
import { documentAssetKeys } from './assetKeys'
import { checkDocumentLimits } from './documentLimits'
import type { DocumentKind } from './fileDialogs'
import { asBytes, type HostInvoke } from './hostInvoke'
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
  readPassCode: PassCodes['readPassCode']
  environmentPassphrase: () => string
  environmentLabel: () => string
  localPackageKey: () => Promise<string>
  /** Shows a warning to the user. */
  warn: (text: string) => void
}

/**
 * An envelope too short to hold its sealed part, or one of this environment that its passphrase does
 * not open: no password or pass code can open it.
 */
export const DAMAGED_ENVELOPE = '文件不完整或已损坏，无法打开。'

/**
 * A pass code that is valid and made for this very file, yet does not open it: its writer's password
 * fails on these bytes, so the file has most likely been damaged since.
 */
export const CODE_FITS_BUT_FAILS = '动态口令与这份文件相符，但仍无法解开文件：文件可能不完整或已损坏。'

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

/** The host's answer to "open_document_file". */
type OpenAnswer =
  | { opened: false; damaged: boolean; fileId: string | null; label: string | null }
  | {
      opened: true
      /** Which of the passwords opened the envelope; null for a bare package. */
      password: number | null
      document: unknown
      kind: string
      snapshot: unknown
      assets: string[]
      skipped: { md5: string; reason: string }[]
    }
type Opened = Extract<OpenAnswer, { opened: true }>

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

  const openFile = (path: string, passwords: string[], storeAssets = true) =>
    timed('open', () => invoke<OpenAnswer>('open_document_file', { path, passwords, storeAssets }))

  async function readDocumentFile(path: string, enteredCode?: string | null): Promise<OpenedDocument> {
    // Each text once, first as a password; a pass code among them is read only when none opens the file.
    const candidates = [...new Set([deps.environmentPassphrase(), await deps.localPackageKey(), enteredCode].map((c) => String(c ?? '').trim()))]
      .filter((c) => c !== '')
    let answer = await openFile(path, candidates)
    // The pass code that opened the envelope, if one did (a password may have instead).
    let codeUsed: { password: string; fileId: string } | null = null
    let label: string | null = null
    if (!answer.opened) {
      // Asking for a pass code would send the user to another installation for a file cut short.
      if (answer.damaged) throw new Error(DAMAGED_ENVELOPE)
      label = answer.label
      const fileId = answer.fileId
      const tried = new Set(candidates)
      const codes: { password: string; fileId: string }[] = []
      for (const text of candidates) {
        const code = await deps.readPassCode(text)
        // An unbound code carries no file id, so it never opens a file that has one.
        if (!code || tried.has(code.password) || (fileId !== null && code.fileId !== fileId)) continue
        tried.add(code.password)
        codes.push(code)
      }
      if (codes.length === 0) {
        // Every file of an environment with a passphrase is sealed with it, so a file labelled with this
        // environment that the passphrase does not open was changed after it was written: asking for a
        // pass code would send the user hunting for one that cannot help. Without a passphrase each
        // machine seals with its own key, and a colleague's file of the same label needs its code.
        if (label !== null && label === deps.environmentLabel() && deps.environmentPassphrase() !== '') {
          throw new Error(DAMAGED_ENVELOPE)
        }
        throw needsPasswordFor(label)
      }
      // Nothing is stored before the document inside is held to the code (below).
      answer = await openFile(path, codes.map((c) => c.password), false)
      // A valid code made for this very file whose writer's password fails: the file is most likely damaged.
      if (!answer.opened) throw new Error(CODE_FITS_BUT_FAILS)
      codeUsed = codes[answer.password ?? 0]
    }
    const opened: Opened = answer
    const doc = await timed('decode', async () => normaliseDocument(await deps.transport.decode(asBytes(opened.document), checkDocumentLimits)))
    if (!codeUsed) return finishOpening(path, opened, doc)
    // The envelope's header id can be edited (or cut away with a version-2 header) without breaking the
    // seal, so a code made for one file would open every file of its installation. The id inside the
    // sealed document is what the code must be bound to; nothing has been stored yet when it is not.
    if (codeUsed.fileId !== '' && headerFileId(doc.id) !== codeUsed.fileId) throw needsPasswordFor(label)
    const stored = await openFile(path, [codeUsed.password])
    if (!stored.opened) throw new Error(CODE_FITS_BUT_FAILS)
    return finishOpening(path, stored, doc)
  }

  function finishOpening(path: string, opened: Opened, doc: DocumentRecord): OpenedDocument {
    const skipped = opened.skipped ?? []
    if (skipped.length > 0) {
      deps.warn(`以下素材未能放入素材库，已跳过：${skipped.map((s) => `${s.md5}（${s.reason}）`).join('；')}`)
    }
    const snapshot = opened.snapshot == null ? null : readSnapshot(asBytes(opened.snapshot))
    return { doc, kind: kindOf(path, opened.kind, doc), snapshot, skippedAssets: skipped.map((s) => s.md5) }
  }

  async function writeDocumentFile(path: string, doc: DocumentRecord, kind: DocumentKind, snapshot: unknown): Promise<WrittenDocument> {
    if (!doc.id) doc.id = newDocumentId()
    const payload = await timed('encode', () => deps.transport.encode(doc, doc.id), lengthOf)
    const snapshotBytes = snapshot == null ? null : new TextEncoder().encode(JSON.stringify(snapshot))
    const password = await savePassword()
    const answer = await timed('save', () =>
      invoke<{ missingAssets: string[] }>('save_document_file', {
        path,
        document: payload,
        kind,
        snapshot: snapshotBytes,
        assets: documentAssetKeys(doc, snapshot),
        password,
        fileId: doc.id!,
        label: deps.environmentLabel() || null,
      }),
    )
    const missingAssets = answer?.missingAssets ?? []
    if (missingAssets.length > 0) {
      deps.warn(`文件已保存，但以下素材未能读取，文件中缺少它们：${missingAssets.join('、')}`)
    }
    return { missingAssets }
  }

  return { readDocumentFile, writeDocumentFile, savePassword }
}
