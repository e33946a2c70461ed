// The file operations the shell and the desktop adapter share, with this window's current-file state.
import type { TransportCodec } from '../codec/quonTransport'
import type { DocumentRecord } from '../model/types'
import { createDocumentFiles, type DocumentFileDeps } from './documentFiles'
import { createFileDialogs, type DocumentKind } from './fileDialogs'
import { asBytes, type HostInvoke } from './hostInvoke'
import { createPackageKey } from './packageKey'

export interface DesktopFileServiceDeps {
  invoke: HostInvoke
  transport: TransportCodec
  readPassCode: DocumentFileDeps['readPassCode']
  environmentPassphrase: () => string
  environmentLabel: () => string
  warn: (text: string) => void
  /** The time saveTemplate reports; the clock by default. */
  now?: () => Date
}

export type RetargetCallback = (path: string, kind: DocumentKind) => void

/** "D:\\a\\底座.tvx" -> "底座": the last path component without a document ending. */
export function titleOfPath(path: string): string {
  const name = path.split(/[\\/]/).pop() ?? ''
  return name.replace(/\.tvx?$/i, '')
}

export function createDesktopFileService(deps: DesktopFileServiceDeps) {
  const { invoke } = deps
  const dialogs = createFileDialogs(invoke)
  const localPackageKey = createPackageKey(invoke)
  const files = createDocumentFiles({ ...deps, localPackageKey })

  const current = { path: '', kind: 'doc' as DocumentKind, snapshot: null as unknown }
  let retargetCallback: RetargetCallback | null = null

  function retarget(path: string, kind: DocumentKind) {
    current.path = path
    current.kind = kind
    retargetCallback?.(path, kind)
  }

  async function saveToCurrentFile(doc: DocumentRecord, kind: DocumentKind, defaultName: string) {
    let path = current.path
    if (!path) {
      const chosen = await dialogs.saveFileDialog(defaultName, kind)
      if (!chosen) throw new Error('已取消保存')
      path = chosen
      retarget(path, kind)
    }
    const title = titleOfPath(path)
    if (title) doc.title = title
    return files.writeDocumentFile(path, doc, kind, current.snapshot)
  }

  return {
    openFileDialog: dialogs.openFileDialog,
    saveFileDialog: dialogs.saveFileDialog,
    readDocumentFile: files.readDocumentFile,
    writeDocumentFile: files.writeDocumentFile,
    savePassword: files.savePassword,
    saveToCurrentFile,
    retarget,

    /** The file id in the envelope of the file at `path`, or null; the host reads its header alone. */
    async fileIdOfFile(path: string): Promise<string | null> {
      return (await invoke<{ fileId: string | null }>('document_file_id', { path })).fileId ?? null
    },

    setCurrentFile(path: string, kind: DocumentKind) {
      current.path = path
      current.kind = kind === 'template' ? 'template' : 'doc'
    },
    setCurrentSnapshot(snapshot: unknown) {
      current.snapshot = snapshot ?? null
    },
    onFileRetargeted(callback: RetargetCallback) {
      retargetCallback = callback
    },
    currentFile: () => ({ ...current }),

    /** Writes `text` to a JSON file the user picks; false when cancelled. */
    async exportJsonDialog(text: string, defaultName: string): Promise<boolean> {
      const path = await dialogs.saveJsonDialog(defaultName)
      if (!path) return false
      await invoke('write_file_bytes', { path, data: new TextEncoder().encode(text) })
      return true
    },
    /** The text of a JSON file the user picks; null when cancelled. */
    async importJsonDialog(): Promise<string | null> {
      const path = await dialogs.openJsonDialog()
      if (!path) return null
      return new TextDecoder('utf-8').decode(asBytes(await invoke('read_file_bytes', { path })))
    },

    now: deps.now ?? (() => new Date()),
  }
}

export type DesktopFileService = ReturnType<typeof createDesktopFileService>
