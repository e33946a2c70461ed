// Archiving a document to a part's process record of the web system.
import { reactive } from 'vue'
import { MISSING_SERVICE, serviceErrorMessage } from '../missingService'
import { notify } from '../notify'
import type { EditorCore } from '../selection/editorCore'
import { editorServices } from '../serviceAdapter'

export interface ProcessRow {
  id: string
  projectCode: string
  partCode: string
  partName: string
  code: string
  version: string
  status: string
}

export interface FileKind {
  id: string
  name: string
}

export const TEMPLATE_NOT_ARCHIVABLE = '模板不能归档到零件工艺，请先把模板插入到工艺规程里。'

const text = (value: unknown) => (value == null ? '' : String(value))

function processRow(value: unknown): ProcessRow {
  const r = (typeof value === 'object' && value !== null ? value : {}) as Record<string, unknown>
  return {
    id: text(r.id), projectCode: text(r.projectCode), partCode: text(r.partCode), partName: text(r.partName),
    code: text(r.code), version: text(r.version), status: text(r.status),
  }
}

export function createArchiveFlow(core: EditorCore, settings: { docId: () => string; save: () => Promise<boolean> }) {
  const isTemplate = core.isTemplate
  const archiveState = reactive({
    open: false,
    search: '',
    rows: [] as ProcessRow[],
    searching: false,
    chosen: null as ProcessRow | null,
    kinds: [] as FileKind[],
    kind: '',
    busy: false,
  })

  async function searchProcesses() {
    const search = editorServices().searchProcesses
    archiveState.searching = true
    try {
      const found = search ? await search(archiveState.search) : []
      archiveState.rows = (Array.isArray(found) ? found : []).map(processRow)
    } catch (error) {
      notify('error', serviceErrorMessage(error, '检索零件工艺失败'))
    } finally {
      archiveState.searching = false
    }
  }

  async function loadFileKinds() {
    const list = editorServices().listFileKinds
    try {
      const kinds = list ? await list() : []
      archiveState.kinds = (Array.isArray(kinds) ? kinds : []).map((k) => ({ id: text(k?.id), name: text(k?.name) }))
    } catch {
      notify('error', '读取文件种类失败')
    }
  }

  async function openArchive() {
    if (isTemplate) {
      notify('info', TEMPLATE_NOT_ARCHIVABLE)
      return
    }
    if (!editorServices().archiveDoc) {
      notify(MISSING_SERVICE.archive.kind, MISSING_SERVICE.archive.text)
      return
    }
    archiveState.chosen = null
    archiveState.kind = ''
    archiveState.open = true
    const waits: Promise<void>[] = []
    if (archiveState.rows.length === 0 && !archiveState.search) waits.push(searchProcesses())
    if (archiveState.kinds.length === 0) waits.push(loadFileKinds())
    await Promise.all(waits)
  }

  async function confirmArchive() {
    if (archiveState.busy) return
    const row = archiveState.chosen
    if (!row) {
      notify('warning', '请选择要归档到的零件工艺！')
      return
    }
    if (!archiveState.kind) {
      notify('warning', '请选择文件种类！')
      return
    }
    archiveState.busy = true
    try {
      // The archive takes the stored document: unsaved edits are saved first, whatever that gives.
      if (core.dirty.value) await settings.save()
      const archive = editorServices().archiveDoc
      if (!archive) throw new Error('当前环境不支持归档')
      const result = await archive(settings.docId(), row.id, archiveState.kind)
      notify('success', text(result?.message))
      archiveState.open = false
    } catch (error) {
      notify('error', serviceErrorMessage(error, '归档失败'))
    } finally {
      archiveState.busy = false
    }
  }

  return { archiveState, openArchive, searchProcesses, confirmArchive }
}
