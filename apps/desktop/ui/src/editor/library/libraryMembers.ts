// The editor's operations whose other side is the web system's document library: save as into a
// library folder, the shared data set, archiving to a part's process record, and jumping between a
// bound block and its source. An environment without those services answers each with its sentence.
import { reactive, type Ref } from 'vue'
import type { DocumentRecord } from '../../model/types'
import { findBlock } from '../blocks/blockTree'
import { mayUnlock } from '../blocks/protection'
import { deepCopy } from '../deepCopy'
import { MISSING_SERVICE, requireService, serviceErrorMessage } from '../missingService'
import { notify } from '../notify'
import { completePageIdentities } from '../sections/pageIdentity'
import { renumberSections } from '../sections/sectionKinds'
import { selectBlocks } from '../selection/selectBlocks'
import type { EditorCore } from '../selection/editorCore'
import { editorServices, type LibraryFolder, type SharedDataSet } from '../serviceAdapter'
import {
  docRoute, folderTree, nameSegment, routeOf, DOC_LIBRARY_ROUTE, templateRoute, withoutPackageExtension, type FolderNode,
} from './libraryRoutes'

export interface LibraryMembers {
  saveAs(): Promise<void>
  openShared(): Promise<void>
  openArchive(): Promise<void>
  jumpToBindSource(key: string): Promise<void>
  returnToRef(): Promise<void>
}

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

export interface LibrarySettings {
  templatePath: string
  templateName: string
  docId: () => string
  jumpBack: Ref<{ docId: string; blockId: string } | null>
  saving: Ref<boolean>
  save: () => Promise<boolean>
  reloadRefs: () => Promise<void>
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

export function createLibrary(core: EditorCore, settings: LibrarySettings) {
  const isTemplate = core.isTemplate

  const saveAsState = reactive({
    open: false,
    template: isTemplate,
    title: '',
    name: '',
    folder: '',
    tree: [] as FolderNode[],
    busy: false,
  })

  const sharedState = reactive({
    open: false,
    loading: false,
    set: { scope: 'platform', orderId: 0, name: '', vars: [] } as SharedDataSet,
  })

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

  // --- Save as --------------------------------------------------------------------------------

  async function saveAs() {
    const doc = core.doc.value
    if (!doc) return
    if (isTemplate) {
      saveAsState.title = '另存为模板'
      saveAsState.name = `${withoutPackageExtension(settings.templateName) || '模板'} - 副本`
      const cut = settings.templatePath.lastIndexOf('/')
      saveAsState.folder = cut >= 0 ? settings.templatePath.slice(0, cut) : ''
    } else {
      saveAsState.title = '另存为工艺规程'
      saveAsState.name = `${withoutPackageExtension(doc.title) || '未命名'} - 副本`
      saveAsState.folder = doc.category || ''
    }
    saveAsState.tree = []
    saveAsState.open = true
    const services = editorServices()
    const list = isTemplate ? services.listTemplateFolders : services.listDocFolders
    if (!list) {
      const missing = MISSING_SERVICE[isTemplate ? 'templateFolders' : 'docFolders']
      notify(missing.kind, missing.text)
      saveAsState.open = false
      return
    }
    try {
      const folders: LibraryFolder[] = (await list()) ?? []
      if (folders.length === 0) {
        notify('warning', isTemplate ? '模板库里还没有分类，请先在模板库新建分类。' : '规程库里还没有分类，请先新建分类。')
      }
      saveAsState.tree = folderTree(folders)
    } catch (error) {
      notify('error', serviceErrorMessage(error, isTemplate ? '读取模板分类失败' : '读取规程分类失败'))
    }
  }

  function refreshLibraryTab(tabName: string) {
    const services = editorServices()
    services.refreshTab?.(tabName, services.currentPath?.() ?? '')
  }

  async function confirmTemplateSaveAs(doc: DocumentRecord, name: string) {
    const services = editorServices()
    const create = requireService(services.createTemplate && services.saveTemplate ? services.createTemplate : undefined, 'createTemplate')
    const created = await create(saveAsState.folder, withoutPackageExtension(name), doc.paper || 'A4L', text(doc.description), text(doc.templateType))
    await services.saveTemplate!(created.path, doc)
    notify('success', `已另存为新的工艺规程模板：${withoutPackageExtension(created.name)}。`)
    saveAsState.open = false
    services.replace?.(templateRoute(created.path))
    refreshLibraryTab('CraftQuonTemplates')
  }

  async function confirmDocSaveAs(doc: DocumentRecord, name: string) {
    const services = editorServices()
    const create = requireService(services.createDoc && services.saveDoc ? services.createDoc : undefined, 'createDoc')
    const folder = saveAsState.folder
    const record = (await create(name, folder)) ?? {}
    const copy: DocumentRecord = {
      ...(record as DocumentRecord),
      title: name,
      category: folder,
      paper: deepCopy(doc.paper),
      scope: deepCopy(doc.scope),
      orderId: deepCopy(doc.orderId),
      titleBlock: deepCopy(doc.titleBlock),
      props: deepCopy(doc.props ?? []),
      dataAddable: deepCopy(doc.dataAddable),
      processes: deepCopy(doc.processes ?? null),
      pages: deepCopy(doc.pages),
    }
    await services.saveDoc!(copy)
    notify('success', '已另存为新的工艺规程。')
    saveAsState.open = false
    services.replace?.(routeOf(DOC_LIBRARY_ROUTE, [...folder.split('/'), nameSegment(name)]))
    refreshLibraryTab('CraftQuon')
  }

  async function confirmSaveAs() {
    const doc = core.doc.value
    if (!doc || saveAsState.busy) return
    const name = saveAsState.name.trim()
    if (!saveAsState.folder) {
      notify('warning', isTemplate ? '请选择模板分类（根目录不能直接放模板）。' : '请选择规程分类（根目录下不能直接放规程）。')
      return
    }
    if (!name) {
      notify('warning', isTemplate ? '请输入新模板名称。' : '请输入新工艺规程名称。')
      return
    }
    renumberSections(doc)
    completePageIdentities(doc, core.pages.value)
    saveAsState.busy = true
    if (!isTemplate) settings.saving.value = true
    try {
      if (isTemplate) await confirmTemplateSaveAs(doc, name)
      else await confirmDocSaveAs(doc, name)
    } catch (error) {
      notify('error', serviceErrorMessage(error, '另存为失败'))
    } finally {
      saveAsState.busy = false
      settings.saving.value = false
    }
  }

  // --- Shared data ----------------------------------------------------------------------------

  async function openShared() {
    const load = editorServices().loadShared
    if (!load) {
      notify(MISSING_SERVICE.shared.kind, MISSING_SERVICE.shared.text)
      return
    }
    const doc = core.doc.value
    const scope = doc?.scope || 'platform'
    const orderId = doc?.orderId || 0
    const empty: SharedDataSet = { scope, orderId, name: '', vars: [] }
    sharedState.set = deepCopy(empty)
    sharedState.open = true
    sharedState.loading = true
    try {
      const set = await load(scope, orderId)
      sharedState.set = deepCopy({ ...empty, ...set, vars: Array.isArray(set?.vars) ? set.vars : [] })
    } catch (error) {
      notify('error', serviceErrorMessage(error, '读取共享数据失败'))
    } finally {
      sharedState.loading = false
    }
  }

  function addSharedVar() {
    sharedState.set.vars.push({ key: '', label: '', value: '' })
  }

  function removeSharedVar(index: number) {
    sharedState.set.vars.splice(index, 1)
  }

  async function saveShared() {
    const store = editorServices().saveShared
    if (!store) return
    try {
      const saved = await store(deepCopy(sharedState.set))
      if (saved) sharedState.set = deepCopy(saved)
      notify('success', '共享数据已保存。')
      sharedState.open = false
      await settings.reloadRefs()
    } catch (error) {
      notify('error', serviceErrorMessage(error, '保存共享数据失败'))
    }
  }

  // --- Archive --------------------------------------------------------------------------------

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

  // --- Cross-document links -------------------------------------------------------------------

  async function goToDocument(docId: string, query: Record<string, unknown>) {
    const services = editorServices()
    if (!services.navigate) return
    let route = DOC_LIBRARY_ROUTE
    try {
      const listed = services.listDocs ? await services.listDocs() : []
      const found = (Array.isArray(listed) ? listed : []).find((d) => d && text(d.id) === docId)
      if (found) route = docRoute(text(found.category), text(found.title))
    } catch {
      // Without the list the editor goes to the library's start.
    }
    await services.navigate(route, query)
  }

  function showBlock(blockId: string) {
    const found = findBlock(core.doc.value, blockId)
    if (!found) return
    const seq = core.pages.value.find((p) => p.section === found.section && p.blocks.some((l) => l.block.id === blockId))?.seq ?? 0
    core.activeSection.value = found.section
    core.currentPage.value = { section: found.section, seq }
    if (found.block.locked === true && mayUnlock(isTemplate, found.block)) found.block.locked = false
    selectBlocks(core, { section: found.section, id: blockId }, [])
  }

  async function jumpToBindSource(key: string) {
    const cut = typeof key === 'string' ? key.lastIndexOf('::') : -1
    if (cut < 0) return
    const docPart = key.slice(0, cut)
    const blockId = key.slice(cut + 2)
    if (!blockId) return
    const from = core.primary.value?.id ?? ''
    if (docPart !== '' && docPart !== 'self') {
      await goToDocument(docPart, from ? { block: blockId, from: settings.docId(), fromBlock: from } : { block: blockId })
      return
    }
    settings.jumpBack.value = from ? { docId: settings.docId(), blockId: from } : null
    showBlock(blockId)
  }

  async function returnToRef() {
    const back = settings.jumpBack.value
    settings.jumpBack.value = null
    if (!back) return
    if (back.docId && back.docId !== settings.docId()) await goToDocument(back.docId, { block: back.blockId })
    else showBlock(back.blockId)
  }

  const members: LibraryMembers = { saveAs, openShared, openArchive, jumpToBindSource, returnToRef }

  return {
    members,
    saveAsState,
    sharedState,
    archiveState,
    confirmSaveAs,
    addSharedVar,
    removeSharedVar,
    saveShared,
    searchProcesses,
    confirmArchive,
  }
}

export type EditorLibrary = ReturnType<typeof createLibrary>
