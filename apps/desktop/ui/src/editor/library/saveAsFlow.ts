// Save as into a folder of the web system's document or template library.
import { reactive, type Ref } from 'vue'
import type { DocumentRecord } from '../../model/types'
import { deepCopy } from '../deepCopy'
import { MISSING_SERVICE, requireService, serviceErrorMessage } from '../missingService'
import { notify } from '../notify'
import { completePageIdentities } from '../sections/pageIdentity'
import { renumberSections } from '../sections/sectionKinds'
import type { EditorCore } from '../selection/editorCore'
import { editorServices, type LibraryFolder } from '../serviceAdapter'
import { folderTree, nameSegment, routeOf, DOC_LIBRARY_ROUTE, templateRoute, withoutPackageExtension, type FolderNode } from './libraryRoutes'

const text = (value: unknown) => (value == null ? '' : String(value))

export function createSaveAsFlow(core: EditorCore, settings: { templatePath: string; templateName: string; saving: Ref<boolean> }) {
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

  return { saveAsState, saveAs, confirmSaveAs }
}
