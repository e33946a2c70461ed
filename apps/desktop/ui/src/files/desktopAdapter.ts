// The desktop's service adapter: what the editor asks of its environment, answered by the host.
import type { EditorServiceAdapter, ReferenceValues, SharedDataSet } from '../editor/serviceAdapter'
import type { DocumentRecord } from '../model/types'
import type { DesktopFileService } from './desktopFileService'
import { asBytes, type HostInvoke } from './hostInvoke'
import { UnreadableDocAttrsError } from '../docattrs/unreadableSetting'
import { chooseHostFile, storedKeyOf } from './localFiles'

const OFFLINE_ONLY = '离线模式请从「打开 .tv」进入'

export interface DesktopAdapterDeps {
  invoke: HostInvoke
  service: DesktopFileService
  /** A fresh copy of the built-in document-attribute definitions. */
  builtInDocAttrs: () => unknown[]
  /**
   * A stored asset read straight from the host's store, as bytes of the page's own origin rather than
   * a bridge answer; null when it has none to give, and then the bridge is asked.
   */
  fetchStored?: (md5: string) => Promise<Blob | null>
}

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value)

export function createDesktopAdapter({ invoke, service, builtInDocAttrs, fetchStored }: DesktopAdapterDeps): EditorServiceAdapter {
  const snapshot = () => {
    const value = service.currentFile().snapshot
    return isRecord(value) ? value : null
  }
  const saveDoc = (doc: DocumentRecord) => service.saveToCurrentFile(doc, service.currentFile().kind, doc.title || '工艺规程')
  // The asset stored last: a drawing picked for insertion is read again at once by the range dialog,
  // and its bytes need not cross the bridge back from the store that has just taken them.
  let lastStored: { md5: string; blob: Blob } | null = null

  return {
    localDrawingFormats: ['dwg', 'dxf'],

    async loadAsset(md5) {
      if (lastStored?.md5 === md5) return lastStored.blob
      const fetched = fetchStored ? await fetchStored(md5).catch(() => null) : null
      if (fetched) return fetched
      const data = await invoke('asset_read', { md5 })
      return data == null ? null : new Blob([asBytes(data) as Uint8Array<ArrayBuffer>])
    },
    async uploadAsset(file) {
      const known = storedKeyOf(file)
      if (known) {
        lastStored = { md5: known, blob: file }
        return known
      }
      const data = new Uint8Array(await file.arrayBuffer())
      const md5 = await invoke<string>('asset_write', { data })
      lastStored = typeof md5 === 'string' && md5 ? { md5, blob: file } : null
      return md5
    },
    chooseLocalFile: (request) => chooseHostFile(invoke, request),

    loadRefs() {
      const refs = snapshot()?.refs
      return (isRecord(refs) ? refs : { vars: {}, refs: {} }) as unknown as ReferenceValues
    },
    loadShared(scope, orderId) {
      const wanted = orderId ?? 0
      const sets = snapshot()?.shared
      const found = Array.isArray(sets)
        ? sets.find((set) => isRecord(set) && set.scope === scope && ((set.orderId as number | undefined) ?? 0) === wanted)
        : undefined
      return (found ?? { scope, orderId: wanted, name: '', vars: [] }) as SharedDataSet
    },

    async loadDocAttrs() {
      let text: string
      try {
        text = String((await invoke<string>('read_app_data', { name: 'doc-attrs' })) ?? '')
      } catch (error) {
        // A setting that exists but cannot be read is not an absent one: saving over it must be asked.
        throw new UnreadableDocAttrsError(error instanceof Error ? error.message : String(error))
      }
      if (text.trim() === '') return builtInDocAttrs().map((entry) => (isRecord(entry) ? structuredClone(entry) : entry))
      let list: unknown
      try {
        list = JSON.parse(text)
      } catch {
        throw new UnreadableDocAttrsError('文件内容不是合法的 JSON')
      }
      if (!Array.isArray(list)) throw new UnreadableDocAttrsError('文件内容不是文档属性清单')
      if (list.length > 0) return list
      return builtInDocAttrs().map((entry) => (isRecord(entry) ? structuredClone(entry) : entry))
    },
    async saveDocAttrs(list) {
      await invoke('write_app_data', { name: 'doc-attrs', text: JSON.stringify(list, null, 2) })
      return list
    },
    // Called with the JSON text and the proposed file name.
    exportDocAttrs: (text: unknown, name?: unknown) => service.exportJsonDialog(String(text), String(name ?? '')),
    importDocAttrs: () => service.importJsonDialog(),

    loadDoc() {
      throw new Error(OFFLINE_ONLY)
    },
    readTemplate() {
      throw new Error(OFFLINE_ONLY)
    },
    saveDoc,
    async saveDocChanges(doc) {
      await saveDoc(doc)
      return {}
    },
    async saveTemplate(_path, doc) {
      await service.saveToCurrentFile(doc, 'template', doc.title || '模板')
      return { updatedAtUtc: service.now().toISOString() }
    },
    async exportPackage(doc, fileName) {
      const path = await service.saveFileDialog(fileName)
      if (!path) return
      const { kind, snapshot: currentSnapshot } = service.currentFile()
      await service.writeDocumentFile(path, doc, kind, currentSnapshot)
      service.retarget(path, kind)
    },
    // The host prints through the native print dialog; a print cancelled there is no failure, so the
    // answer is true whenever the host did not refuse.
    async print(html, title) {
      await invoke('print_document', { html, title })
      return true
    },
    // The host spools the pages as they come and keeps each picture once.
    async openPrintJob(title) {
      await invoke('print_job_open', { title })
      return {
        async picture(bytes) {
          const answer = await invoke<{ picture: string }>('print_job_picture', { data: new Uint8Array(await bytes.arrayBuffer()) })
          return answer.picture
        },
        async add(pages) {
          await invoke('print_job_pages', { pages })
        },
        async run() {
          await invoke('print_job_run', {})
          return true
        },
        async discard() {
          await invoke('print_job_discard', {})
        },
      }
    },
  }
}
