import { ref, watch, type Ref } from 'vue'
import type { DocumentRecord } from '../model/types'
import type { PaginationResult } from '../layout/pagination/pageRecord'
import { isTemplateMode, isTypedTemplate, templateNameOf } from './editorMode'
import { obtainDocument } from './loadDocument'
import { createPaginationMembers } from './members/paginationMembers'
import { notify } from './notify'
import type { QuonEditorContext } from './quonEditorContext'
import { getDialogRegistry, type DialogRegistry } from './registries'
import { editorServices } from './serviceAdapter'
import { createEditorCore, type EditorCore } from './selection/editorCore'
import { createDirtyFlag } from './selection/dirtyFlag'
import { createSelectionMembers } from './selection/selectionMembers'
import { createGroupMembers, type GroupGestures } from './selection/groupMembers'
import { createUndoMembers } from './undo/undoMembers'
import { createBlockMembers } from './blocks/blockMembers'
import { createArrangeMembers } from './blocks/arrangeMembers'
import { createShapePathMembers } from './blocks/shapePathMembers'
import { createBoundBlockInsertion } from './data/boundBlockInsertion'
import { createRotation, type RotationGestures } from './blocks/rotation'
import { createBlockGestures, type BlockGestures } from './blocks/canvasGestures'
import { createCreation, type CreationGestures } from './blocks/creationGestures'
import { createTableAction, type TableEditorRegistration } from './blocks/tableAction'
import { createTableEditing, type TableViewReports } from './blocks/tableEditingMembers'
import { createAreaGestures, type AreaGestures } from './blocks/areaGestures'
import { createSectionMembers } from './sections/sectionMembers'
import { createLoadSave } from './io/loadSaveMembers'
import type { PrintRenderer } from './io/printInParts'
import type { PrintProvider } from '../canvas/printProvider'
import type { EditorLibrary } from './library/libraryMembers'
import { followTabTip } from './library/tabTip'
import { serviceErrorMessage } from './missingService'
import { createFrame, type FrameControl } from './frame/frameMembers'
import type { MenuRequest } from './frame/contextMenu'
import { createClipboard, type ClipboardGestures } from './clipboard/clipboardMembers'
import { createTextStyles, type TextEditingRegistration } from './textStyles/textStyleMembers'
import { createDataFields, type DataFieldControl } from './data/dataFieldMembers'
import { createFillMarks } from './data/fillMarkMembers'
import { createFormFieldInsertion } from './data/formFieldInsertion'
import { createFormFieldSelection } from './data/formFieldSelection'
import { createInsertion, type InsertionDialogs, type InsertionGestures } from './insertion/insertionMembers'
import { createTemplatePages, type TemplatePageControl } from './templates/templatePageMembers'
import { createProcessList, type ProcessListControl } from './templates/processListMembers'
import { createProductProps, type ProductPropsControl } from './dataEditors/productPropsMembers'
import { createPlacePoints, type PlacePoint, type PlacePointGestures } from './data/placePoints'
import { withPlaceClips } from './data/placeAreas'
import { createEditorFieldScope, type EditorFieldScope } from './data/editorFieldScope'
import { countLiveEditor } from './liveEditors'
import { watchLife } from '../shell/lifeProbe'
import { bindSource, resolveBound } from '../binding'

/** The properties the shell gives an editor. */
export interface QuonEditorProps {
  embedded?: boolean
  templatePath?: string
  docId?: string
  docTitle?: string
  initialDoc?: DocumentRecord | null
  /** The print provider the editor's canvas renders its pages for printing with. */
  printSvg?: PrintProvider
  /**
   * False while the shell keeps the editor but does not show it (another tab is in front): the
   * editor is then deactivated. Absent or true: active while mounted.
   */
  active?: boolean
  /**
   * The document holds changes not yet saved (an earlier editor of the tab was discarded with them,
   * or the tab came from another window): this editor starts dirty, so its save is what clears the
   * tab's unsaved mark.
   */
  resumeDirty?: boolean
}

/** The gestures the canvas reports to the editor (not members of the context). */
export type EditorGestures = GroupGestures &
  RotationGestures &
  BlockGestures &
  CreationGestures &
  TableEditorRegistration &
  TableViewReports &
  ClipboardGestures &
  TextEditingRegistration &
  AreaGestures &
  InsertionGestures &
  PlacePointGestures & {
    /** The canvas's menu event: opens the page context menu. */
    openContextMenu(request: MenuRequest): void
    /** Where the next new content goes, shown as the place caret. */
    readonly placePoint: Readonly<Ref<PlacePoint | null>>
    /** An option box pressed on the page: the option of that choice field toggled. */
    toggleOption(ref: string, option: string): void
    /** The print provider the canvas is given. */
    readonly printProvider: PrintProvider | undefined
    /** The canvas's print rendering (null when the canvas goes). */
    setPrintRenderer(render: PrintRenderer | null): void
  }

export interface QuonEditorEvents {
  dirtyChange(dirty: boolean): void
  close(): void
}

/** Where the empty page's "返回列表" leads in a web system. */
export const DOC_LIST_ROUTE = '/craft/quon-docs'

export interface QuonEditorInstance {
  readonly context: QuonEditorContext
  readonly templateName: string
  /** The dialog registry as read when the editor was created. */
  readonly dialogs: DialogRegistry
  readonly loading: Ref<boolean>
  readonly active: Ref<boolean>
  /** A print is running. */
  readonly printing: Ref<boolean>
  /** The dialog states of save as, shared data and archive. */
  readonly library: EditorLibrary
  readonly gestures: EditorGestures
  /** The editing state the editor's modules share (selection, undo history, current page, edited area). */
  readonly core: EditorCore
  /** The frame's view state and what the canvas reports to it. */
  readonly frame: FrameControl
  /** The data fields, with the picker the editor shows. */
  readonly dataFields: DataFieldControl
  /** The editor's own fields, bindings and empty-function text, which its layout and views resolve with. */
  readonly fieldScope: EditorFieldScope
  /** The insertion dialogs the editor shows and what they report. */
  readonly insertion: InsertionDialogs
  /** The template-page chooser and the process list editor the editor shows. */
  readonly templates: { pages: TemplatePageControl; processList: ProcessListControl }
  /** The product properties dialog. */
  readonly productProps: ProductPropsControl
  /** Loads the document once; later calls do nothing. */
  load(): Promise<void>
  /** The editor's tab is shown: it takes the window's field index, bind registry and field services over. */
  activate(): void
  /** The editor's tab is hidden: it closes its transient editing state and gives the window's publications up. */
  deactivate(): void
  /** The editor ends: it stops its watchers and withdraws what it published. */
  dispose(): void
  /**
   * After dispose, once its view has gone: the editor lets go of its document, layout, undo
   * history, indexes and the canvas's print rendering, so that while it waits for collection it
   * holds little. A save in flight keeps the document it writes and completes.
   */
  release(): void
  /** Leaves the editor from its empty page. */
  leave(): void
  /** What the shell reads. */
  isDirty(): boolean
  currentDoc(): DocumentRecord | null
}

export interface EditorHooks {
  /** Pagination; the editor runs it with its own data fields and bindings in force. */
  layout: (doc: DocumentRecord) => PaginationResult
}

/**
 * The state of one editor: mode, document, dirty flag and the context that
 * publishes them. Lifecycle calls come from the editor component.
 */
export function createQuonEditor(props: QuonEditorProps, events: QuonEditorEvents, hooks: EditorHooks): QuonEditorInstance {
  const isTemplate = isTemplateMode(props.templatePath)
  const templateName = templateNameOf(props.templatePath)
  const dialogs = getDialogRegistry()
  const doc = ref<DocumentRecord | null>(null) as Ref<DocumentRecord | null>
  const dirtyFlag = createDirtyFlag()
  const dirty = dirtyFlag.flag
  const loading = ref(false)
  const active = ref(false)
  let loadStarted = false
  let disposed = false
  const fieldScope = createEditorFieldScope(isTemplate ? '-' : '')
  const stopCount = countLiveEditor()

  // Reading the scope's version makes the pages follow changed field values and bindings, not only
  // edits of the document.
  const scopedLayout = (d: DocumentRecord): PaginationResult => {
    void fieldScope.version.value
    return fieldScope.run(() => hooks.layout(d))
  }
  // In a filled document, blocks are laid out cut to the place areas of their section.
  const layout = (d: DocumentRecord): PaginationResult => {
    const result = scopedLayout(d)
    return { ...result, pages: withPlaceClips(d, result.pages, isTemplate) }
  }
  const pagination = createPaginationMembers(doc, (d) => {
    const result = layout(d)
    watchLife('page layout', result)
    return result
  })
  const core = createEditorCore(isTemplate, doc, dirtyFlag, pagination.members.pages)
  const groups = createGroupMembers(core)
  const rotation = createRotation(core)
  const creation = createCreation(core)
  const tables = createTableAction(core)
  const tableEditing = createTableEditing()
  let printRenderer: PrintRenderer | null = null
  const loadSave = createLoadSave(core, {
    templatePath: props.templatePath ?? '',
    templateName,
    docId: () => props.docId ?? '',
    layout,
    printRenderer: () => printRenderer,
    zoom: () => context.scale.value,
  })
  const places = createPlacePoints(core)
  const placeDeps = { placePoint: () => places.placePoint.value, clearPlacePoint: () => places.clear() }
  const blockMembers = createBlockMembers(core, placeDeps)
  const frame = createFrame(core)
  const insertion = createInsertion(core)
  const clipboard = createClipboard(core, {
    ...blockMembers,
    pasteImage: insertion.gestures.pasteImage,
    ...placeDeps,
    cellRangeEditing: () => tableEditing.members.tableEditing.value && tableEditing.members.cellSelection.value !== null,
    pasteCellsInGrid: () => tables.members.tableAction('paste'),
  })
  const textStyles = createTextStyles(core, blockMembers)
  const dataFields = createDataFields(core, { scope: fieldScope, editingPort: textStyles.editingPort, ...placeDeps })
  const templatePages = createTemplatePages(core, scopedLayout)
  const processList = createProcessList(core)
  const productProps = createProductProps(core)
  const formFields = createFormFieldSelection(core, { setAttributeValue: dataFields.setAttributeValue })
  const context: QuonEditorContext = {
    isTemplate,
    doc,
    dirty,
    ...pagination.members,
    ...createSelectionMembers(core, { resolveBound: (block) => (void fieldScope.version.value, fieldScope.run(() => resolveBound(block))) }),
    ...groups.members,
    ...createUndoMembers(core),
    ...blockMembers,
    ...createArrangeMembers(core),
    ...rotation.members,
    ...creation.members,
    ...tables.members,
    ...tableEditing.members,
    ...createSectionMembers(core),
    ...loadSave.members,
    ...frame.members,
    ...clipboard.members,
    ...textStyles.members,
    ...dataFields.members,
    ...createFillMarks(core, { editingPort: textStyles.editingPort }),
    ...formFields.members,
    ...createFormFieldInsertion(core, { editingPort: textStyles.editingPort, ...placeDeps }),
    ...insertion.members,
    ...templatePages.members,
    ...processList.members,
    ...productProps.members,
    ...createShapePathMembers(core),
    ...createBoundBlockInsertion(core, { pickBindSource: dataFields.pickBindSource, bindSource: (key) => fieldScope.run(() => bindSource(key)) }),
  }
  watchLife('editor', context)
  const gestures: EditorGestures = {
    ...groups.gestures,
    ...rotation.gestures,
    ...createBlockGestures(core),
    ...creation.gestures,
    ...tables.registration,
    ...tableEditing.reports,
    ...clipboard.gestures,
    ...textStyles.registration,
    ...createAreaGestures(core),
    ...insertion.gestures,
    openContextMenu: (request) => frame.openContextMenu(request),
    ...places.gestures,
    placePoint: places.placePoint,
    toggleOption: (ref, option) => dataFields.toggleOption(ref, option),
    printProvider: props.printSvg,
    setPrintRenderer(render) {
      printRenderer = render
    },
  }

  // Layout problems (a section clamped to its page limit) are told once each.
  const told = new Set<string>()
  const stopWarnings = watch(pagination.warnings, (warnings) => {
    for (const warning of warnings) {
      if (told.has(warning)) continue
      told.add(warning)
      notify('warning', warning)
    }
  })

  const stopDirty = watch(dirty, (value) => events.dirtyChange(value), { flush: 'sync' })

  const applyTitle = () => {
    const title = typeof props.docTitle === 'string' ? props.docTitle.trim() : ''
    // A title change from the shell is not an edit: the dirty flag stays as it is.
    if (doc.value && title && doc.value.title !== title) doc.value.title = title
  }
  const stopTitle = watch(() => props.docTitle, applyTitle)
  const stopTabTip = followTabTip(doc, { isTemplate, embedded: props.embedded === true, templateName })

  const dispose = () => {
    if (disposed) return
    disposed = true
    dataFields.dispose()
    places.dispose()
    formFields.dispose()
    stopDirty()
    stopTitle()
    stopTabTip()
    stopWarnings()
    frame.dispose()
    active.value = false
    stopCount()
  }

  return {
    context,
    templateName,
    dialogs,
    loading,
    active,
    printing: loadSave.printing,
    library: loadSave.library,
    gestures,
    core,
    frame,
    dataFields,
    fieldScope,
    insertion: insertion.dialogs,
    templates: { pages: templatePages, processList },
    productProps,
    async load() {
      if (loadStarted) return
      loadStarted = true
      loading.value = true
      try {
        const outcome = await obtainDocument(
          {
            isTemplate,
            templatePath: props.templatePath ?? '',
            docId: props.docId ?? '',
            initialDoc: props.initialDoc,
          },
          editorServices(),
        )
        if (outcome.doc) {
          try {
            // The tab closed while its document was read: a closed editor takes nothing over.
            if (disposed) return
            loadSave.adopt(outcome.doc)
            if (doc.value) watchLife('document', doc.value)
            if (props.resumeDirty) dirty.value = true
            applyTitle()
            if (isTypedTemplate(isTemplate, outcome.doc.templateType)) frame.templateLoaded()
          } catch (error) {
            doc.value = null
            notify('error', serviceErrorMessage(error, isTemplate ? '读取模板失败' : '读取工艺规程失败'))
          }
        } else {
          notify('error', outcome.message)
        }
      } finally {
        loading.value = false
      }
    },
    activate() {
      if (disposed || active.value) return
      active.value = true
      dataFields.activate()
    },
    deactivate() {
      if (!active.value) return
      active.value = false
      places.closeTypeHere()
      frame.closeContextMenu()
      dataFields.deactivate()
    },
    dispose,
    release() {
      dispose()
      doc.value = null
      // Computeds keep their last value until read: read once more, they give up the pages.
      void pagination.members.pages.value
      void pagination.members.pageCount.value
      void pagination.warnings.value
      core.history.clear()
      core.clearSelection()
      core.currentPage.value = null
      core.pageToShow.value = null
      core.areaEditing.value = null
      loadSave.release()
      dataFields.release()
      printRenderer = null
      told.clear()
    },
    leave() {
      const navigate = editorServices().navigate
      if (navigate) navigate(DOC_LIST_ROUTE)
      else events.close()
    },
    isDirty: () => dirty.value,
    currentDoc: () => doc.value,
  }
}
