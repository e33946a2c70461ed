import { computed, ref, type ComputedRef, type Ref } from 'vue'
import type { DocumentRecord } from '../../model/types'
import type { PaginationResult } from '../../layout/pagination/pageRecord'
import { requireService, serviceErrorMessage } from '../missingService'
import { notify } from '../notify'
import { editorServices, type ReferenceValues } from '../serviceAdapter'
import type { EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { findBlock } from '../blocks/blockTree'
import { confirmAction } from './confirm'
import { prepareLoadedDocument } from './loadPipeline'
import { buildPrintHtml } from './printDocument'
import { printInParts, type PrintRenderer } from './printInParts'
import { saveThroughAdapter } from './saveDocument'
import { createLibrary, type EditorLibrary, type LibraryMembers } from '../library/libraryMembers'

export interface LoadSaveMembers extends LibraryMembers {
  readonly saving: Ref<boolean>
  readonly refs: Ref<ReferenceValues>
  readonly refsCount: ComputedRef<number>
  readonly jumpBack: Ref<{ docId: string; blockId: string } | null>
  save(): Promise<boolean>
  exportPackage(): Promise<void>
  print(): Promise<void>
}


export interface LoadSaveSettings {
  templatePath: string
  templateName: string
  docId: () => string
  layout: (doc: DocumentRecord) => PaginationResult
  /** The canvas's print rendering, once a canvas is shown. */
  printRenderer?: () => PrintRenderer | null
  /** The canvas zoom the print renderer draws at. */
  zoom?: () => number
}

export interface LoadSave {
  members: LoadSaveMembers
  /** Takes over a document just obtained: prepares it, resets the editing state and sets `dirty`. */
  adopt(record: DocumentRecord): void
  /** Whether a print is running (the editor's root carries the class "printing" then). */
  readonly printing: Ref<boolean>
  /** Save as, shared data, archive and links: the members' dialog states. */
  readonly library: EditorLibrary
  /**
   * The editor has closed: the saved copy (a whole second document) and the reference values are
   * let go. A save still in flight writes the document it was started with and completes.
   */
  release(): void
}

const NO_PRINTER = '当前环境未提供打印能力'

export function createLoadSave(core: EditorCore, settings: LoadSaveSettings): LoadSave {
  const saving = ref(false)
  const printing = ref(false)
  const refs = ref<ReferenceValues>({ vars: {}, refs: {} })
  const jumpBack = ref<{ docId: string; blockId: string } | null>(null)
  let savedCopy: DocumentRecord | null = null
  let released = false

  const loadRefs = async () => {
    const docId = settings.docId()
    const load = editorServices().loadRefs
    if (!docId || !load) return
    try {
      const result = await load(docId)
      if (released) return
      refs.value = { vars: result?.vars ?? {}, refs: result?.refs ?? {} }
    } catch (error) {
      notify('error', serviceErrorMessage(error, '引用解析失败'))
    }
  }

  const save = async (): Promise<boolean> => {
    const doc = core.doc.value
    if (!doc) return false
    // A save of a long document takes a while, and the user goes on editing meanwhile (a block
    // deleted, an undo): those changes are not in what was written, so they keep the document
    // unsaved, and a change-aware save goes on comparing against the copy from before them.
    let marksWhenWritten = core.dirtyMarks()
    try {
      const outcome = await saveThroughAdapter(
        { isTemplate: core.isTemplate, templatePath: settings.templatePath, doc, pages: core.pages.value, savedCopy },
        editorServices(),
        () => {
          saving.value = true
          marksWhenWritten = core.dirtyMarks()
        },
      )
      if (!outcome.ok) return false
      if (core.dirtyMarks() === marksWhenWritten && core.doc.value === doc) {
        if (outcome.savedCopy) savedCopy = outcome.savedCopy
        core.dirty.value = false
      }
      if (!core.isTemplate && outcome.savedCopy && !released) await loadRefs()
      return true
    } finally {
      saving.value = false
    }
  }

  const library = createLibrary(core, {
    templatePath: settings.templatePath,
    templateName: settings.templateName,
    docId: settings.docId,
    jumpBack,
    saving,
    save,
    reloadRefs: loadRefs,
  })

  const members: LoadSaveMembers = {
    ...library.members,
    saving,
    refs,
    refsCount: computed(() => Object.keys(refs.value.vars ?? {}).length),
    jumpBack,
    save,
    async exportPackage() {
      const doc = core.doc.value
      if (!doc) return
      const name = core.isTemplate ? settings.templateName || '未命名模板' : doc.title || '未命名工艺规程'
      const question = core.isTemplate ? `确定导出模板“${name}”吗？` : `确定导出工艺规程“${name}”吗？`
      if (!(await confirmAction(question, '导出确认', { confirm: '导出', cancel: '取消' }))) return
      if (core.dirty.value) await save()
      const fileName = core.isTemplate ? `${settings.templateName || '模板'}.tvx` : `${doc.title || '工艺规程'}.tv`
      const services = editorServices()
      try {
        if (services.exportPackage) {
          await services.exportPackage(doc, fileName)
          return
        }
        const url = core.isTemplate ? services.templatePackageUrl?.(settings.templatePath) : services.packageUrl?.(settings.docId())
        await requireService(url ? services.download : undefined, 'exportPackage')(url as string, fileName)
      } catch (error) {
        notify('error', serviceErrorMessage(error, '导出失败'))
      }
    },
    async print() {
      if (printing.value || !core.doc.value) return
      printing.value = true
      try {
        const render = settings.printRenderer?.()
        if (!render) throw new Error(NO_PRINTER)
        const zoom = settings.zoom?.() ?? 1
        const title = core.doc.value.title || '工艺卡片'
        const services = editorServices()
        let printed: boolean | void | 'empty'
        if (services.openPrintJob) {
          printed = await printInParts(render, await services.openPrintJob(title), zoom)
        } else {
          const rendered = await render()
          printed = !Array.isArray(rendered) || rendered.length === 0
            ? 'empty'
            : await requireService(services.print, 'print')(buildPrintHtml(rendered, zoom), title)
        }
        if (printed === 'empty') notify('warning', '没有可打印的页面。')
        else if (printed === false) notify('warning', '当前浏览器不支持打印。')
      } catch (error) {
        notify('error', serviceErrorMessage(error, '打印失败'))
      } finally {
        printing.value = false
      }
    },
  }

  return {
    members,
    printing,
    library,
    adopt(record) {
      const prepared = prepareLoadedDocument(record, { isTemplate: core.isTemplate, templateName: settings.templateName, layout: settings.layout })
      core.doc.value = prepared.doc
      core.clearSelection()
      core.propsTarget.value = { type: 'doc' }
      core.activeSection.value = 0
      core.currentPage.value = { section: 0, seq: 0 }
      savedCopy = prepared.savedCopy
      core.dirty.value = prepared.dirty

      const query = editorServices().query?.() ?? {}
      const wanted = query.block ? findBlock(core.doc.value, query.block) : null
      if (wanted) {
        const seq = core.pages.value.find((p) => p.section === wanted.section && p.blocks.some((l) => l.block.id === wanted.block.id))?.seq ?? 0
        core.activeSection.value = wanted.section
        core.currentPage.value = { section: wanted.section, seq }
        selectBlocks(core, { section: wanted.section, id: wanted.block.id }, [])
      }
      if (query.from && query.fromBlock) jumpBack.value = { docId: query.from, blockId: query.fromBlock }
      if (!core.isTemplate) void loadRefs()
    },
    release() {
      released = true
      savedCopy = null
      refs.value = { vars: {}, refs: {} }
      jumpBack.value = null
    },
  }
}
