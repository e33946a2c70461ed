// The editor's data fields: the trees of its own and the other documents,
// kept as the editor's own field index and bind entries and published to the
// window's while the editor is active; the attribute value setter and the
// picker that the editor owns; inserting chips at the caret; replacing
// attribute lists.
import { shallowRef, watch, type Ref, type ShallowRef } from 'vue'
import type { BindIndex } from '../../binding/bindRegistry'
import { docAttrDefs, loadDocAttrDefs } from '../../docattrs/docAttrStore'
import { buildFieldTree, type FieldNode } from '../../fieldtree'
import { dataChipHtml } from '../../fields/chips'
import type { DataField, FieldIndex } from '../../fields/dataField'
import type { DataFieldPickScope } from '../../fields/fieldServices'
import { chosenOptions, hasOptions, optionBoxText } from '../../fields/optionBoxes'
import { closeFormPopup } from '../../fields/entry/popupState'
import { fieldValue } from '../../fields/valueFunctions'
import type { AttributeValue, DocumentRecord } from '../../model/types'
import { notify } from '../notify'
import { editorServices } from '../serviceAdapter'
import { change, type EditorCore } from '../selection/editorCore'
import { findBlock } from '../blocks/blockTree'
import { areaY, nextFreeY, round1, sectionFrame } from '../blocks/sectionGeometry'
import { completePageIdentities } from '../sections/pageIdentity'
import { selectBlocks } from '../selection/selectBlocks'
import { createBlock } from '../../model/createBlock'
import type { TextEditingPort } from '../textStyles/textTargets'
import { planAttributeValue } from './attributeOwner'
import { buildFieldSegments, samePrints, type FieldSegments } from './fieldSegments'
import type { PlacePoint } from './placePoints'
import { clamp } from '../../model/coerce'
import type { EditorFieldStore } from './editorFieldScope'
import { createWindowPublication } from './windowPublication'
import { documentRevision, sectionRevision } from '../members/sectionLayouts'

export type ObjectDataTarget = { type: 'doc' } | { type: 'section'; index: number } | { type: 'page'; section: number; seq: number } | { type: 'block' }

export interface DataFieldMembers {
  /** The fields of this document and the other documents, by reference and by label. */
  readonly dataFields: Readonly<ShallowRef<ReadonlyMap<string, DataField>>>
  readonly otherDocs: Readonly<Ref<DocumentRecord[]>>
  setObjectData(target: ObjectDataTarget, props: AttributeValue[]): void
  setObjectDataAddable(target: ObjectDataTarget, flag: boolean): void
  insertDataField(): Promise<void>
  insertReference(): Promise<void>
}

/** An open picker: where it was asked from, and how it answers. */
export interface PickerRequest {
  scope: DataFieldPickScope
  resolve(field: DataField | null): void
}

/** An open block picker: the kind of block wanted, the block being bound, and how it answers. */
export interface BlockPickerRequest {
  kind: string
  selfId: string | null
  resolve(pick: { key: string; path: string } | null): void
}

export interface DataFieldControl {
  members: DataFieldMembers
  /** The open picker, which the editor shows; null while none is open. */
  picker: Readonly<ShallowRef<PickerRequest | null>>
  /** The open block picker (the picker in block mode); null while none is open. */
  blockPicker: Readonly<ShallowRef<BlockPickerRequest | null>>
  /**
   * Asks the user for a block of a kind to bind to; resolves with its bind key
   * and path, or null when the picker is closed without one.
   */
  pickBindSource(kind: string, selfId?: string | null): Promise<{ key: string; path: string } | null>
  /** Mount work: the other documents and the global attribute definitions. */
  mount(): Promise<void>
  /** Rebuilds the fields and takes the window's field index, bind registry and services over. */
  activate(): void
  /** Closes the pickers and popups and gives the window's publications up. */
  deactivate(): void
  dispose(): void
  /** After dispose, once the editor's view has gone: lets go of the indexes built from the document. */
  release(): void
  /** Stores a value for a "self::" field; tells whether it could be set. */
  setAttributeValue(ref: string, value: string): boolean
  /** The canvas's option toggle: one option of a choice field of this document chosen or dropped. */
  toggleOption(ref: string, option: string): void
}

/**
 * The value after toggling an option: a multiple choice adds or removes it, a
 * single choice takes it, or drops it when it was the chosen one.
 */
export function toggledChoice(value: string, option: string, multiple: boolean): string {
  const chosen = chosenOptions(value)
  if (multiple) return (chosen.includes(option) ? chosen.filter((o) => o !== option) : [...chosen, option]).join(',')
  return chosen.length === 1 && chosen[0] === option ? '' : option
}

export const NO_CARET_WARNING = '请先把光标放进文字块或表格单元格再插入数据'

/** A chip for a picked field: its reference, the option boxes' text or its value under its function. */
function chipOf(field: DataField): string {
  const key = field.ref || field.label || ''
  const fn = typeof field.fn === 'string' ? field.fn : ''
  const shown = hasOptions(field) ? optionBoxText(field) : fieldValue(field, fn)
  return dataChipHtml(key, shown, '', fn)
}

export interface DataFieldDeps {
  /** Where the editor keeps its own fields and bindings for its layout and views. */
  scope: EditorFieldStore
  editingPort(): TextEditingPort | null
  /** Where the last accepted press on the paper was, if anywhere. */
  placePoint?(): PlacePoint | null
  clearPlacePoint?(): void
}

export function createDataFields(core: EditorCore, deps: DataFieldDeps): DataFieldControl {
  const dataFields = shallowRef<ReadonlyMap<string, DataField>>(new Map())
  const otherDocs = shallowRef<DocumentRecord[]>([])
  const picker = shallowRef<PickerRequest | null>(null)
  const blockPicker = shallowRef<BlockPickerRequest | null>(null)
  const otherTrees = new WeakMap<DocumentRecord, FieldNode>()
  let active = false
  let released = false
  // What was last built, held by the scope and published from the same index and entries; the
  // scope's version advances only when it changes, so that building the same fields again lays
  // nothing out again. Built segment by segment, so an edit builds the segment of its own section.
  let fieldIndex: FieldIndex = new Map()
  let bindIndex: BindIndex = new Map()
  let built: FieldSegments | null = null
  const services = {
    pickDataField: (request?: DataFieldPickScope) => pickDataField(request),
    setAttributeValue: (ref: string, value: string) => setAttributeValue(ref, value),
  }
  deps.scope.serve(services)
  const publication = createWindowPublication(services)

  const treeOfOther = (doc: DocumentRecord): FieldNode => {
    let tree = otherTrees.get(doc)
    if (!tree) {
      const key = String(doc.id ?? '')
      tree = buildFieldTree(doc, key, (doc.title || '').trim() || key, { defs: docAttrDefs.value })
      otherTrees.set(doc, tree)
    }
    return tree
  }

  /** Builds the trees; changed fields or bindings advance the version and reach the window while it is held. */
  const rebuild = () => {
    if (!active) return
    const doc = core.doc.value
    const roots: FieldNode[] = []
    if (doc) {
      roots.push(buildFieldTree(doc, 'self', '本文档', { defs: docAttrDefs.value, pages: core.pages.value, sectionRevision }))
      for (const other of otherDocs.value) if (other && other.id) roots.push(treeOfOther(other))
    }
    const previous = built
    built = buildFieldSegments(roots, previous)
    fieldIndex = built.fields
    bindIndex = built.bindings
    dataFields.value = fieldIndex
    let changed = false
    if (!samePrints(previous?.fieldPrints ?? null, built.fieldPrints)) {
      publication.fields(fieldIndex)
      changed = true
    }
    if (!samePrints(previous?.bindPrints ?? null, built.bindPrints)) {
      publication.bindables(bindIndex)
      changed = true
    }
    deps.scope.hold(fieldIndex, bindIndex, changed)
  }
  // Attribute values are not read by the layout, so the document itself is followed beside its pages
  // (by its revision: a change in one section reads that section, not the whole document).
  const stopWatch = watch([() => core.pages.value, otherDocs, docAttrDefs, () => (core.doc.value ? documentRevision(core.doc.value) : '')], rebuild)

  const setAttributeValue = (ref: string, value: string): boolean => {
    const doc = core.doc.value
    if (!doc) return false
    const plan = planAttributeValue(doc, ref, dataFields.value.get(ref), value)
    if (plan.kind === 'refused') return false
    if (plan.kind === 'change') change(core, () => plan.apply(doc))
    return true
  }

  const pickDataField = (scope: DataFieldPickScope = {}): Promise<DataField | null> => {
    picker.value?.resolve(null)
    return new Promise((resolve) => {
      const request: PickerRequest = {
        scope,
        resolve(field) {
          if (picker.value === request) picker.value = null
          resolve(field)
        },
      }
      picker.value = request
    })
  }

  const pickBindSource = (kind: string, selfId: string | null = null): Promise<{ key: string; path: string } | null> => {
    blockPicker.value?.resolve(null)
    return new Promise((resolve) => {
      const request: BlockPickerRequest = {
        kind,
        selfId,
        resolve(pick) {
          if (blockPicker.value === request) blockPicker.value = null
          resolve(pick)
        },
      }
      blockPicker.value = request
    })
  }


  const members: DataFieldMembers = {
    dataFields,
    otherDocs,
    setObjectData(target, props) {
      const doc = core.doc.value
      if (!doc) return
      const list = (props ?? []).map((p) => ({ ...p }))
      if (target.type === 'doc') return change(core, () => (doc.props = list))
      if (target.type === 'section') {
        const section = doc.pages[target.index]
        if (section) change(core, () => (section.props = list))
        return
      }
      if (target.type === 'page') {
        const section = doc.pages[target.section]
        if (!section || target.seq < 0) return
        change(core, () => {
          if (!Array.isArray(section.pageProps)) section.pageProps = []
          while (section.pageProps.length <= target.seq) section.pageProps.push([])
          section.pageProps[target.seq] = list
        })
        return
      }
      const found = findBlock(doc, core.primary.value?.id ?? '')
      if (found) change(core, () => ((found.block as { props?: AttributeValue[] }).props = list))
    },
    setObjectDataAddable(target, flag) {
      const doc = core.doc.value
      if (!doc) return
      if (target.type === 'doc') return change(core, () => (doc.dataAddable = flag))
      if (target.type === 'section' || target.type === 'page') {
        const index = target.type === 'section' ? target.index : target.section
        const section = doc.pages[index]
        if (!section) return
        if (target.type === 'section') return change(core, () => (section.dataAddable = flag))
        change(core, () => {
          completePageIdentities(doc, core.pages.value)
          const id = section.pageIds?.[target.seq]
          if (id) section.pageDataAddable = { ...(section.pageDataAddable ?? {}), [id]: flag }
        })
        return
      }
      const found = findBlock(doc, core.primary.value?.id ?? '')
      if (found) change(core, () => ((found.block as { dataAddable?: boolean }).dataAddable = flag))
    },
    async insertReference() {
      const port = deps.editingPort()
      const caret = port?.keepCaret?.()
      const page = core.currentPage.value
      const field = await pickDataField(page ? { sectionIndex: page.section, pageIndex: page.seq } : {})
      if (!field) return
      const html = chipOf(field)
      if (port?.insertHtml && deps.editingPort() === port && port.insertHtml(html, caret)) {
        core.dirty.value = true
        return
      }
      const doc = core.doc.value
      const area = core.areaEditing.value?.area ?? null
      const point = area ? null : deps.placePoint?.() ?? null
      const sectionIndex = point?.section ?? core.activeSection.value
      const section = doc?.pages[sectionIndex]
      if (!doc || !section) return
      const frame = sectionFrame(doc, section)
      const block = createBlock('text', {
        x: area ? 0 : point ? round1(clamp(point.x, 0, frame.paperW - 12)) : frame.margins.left,
        y: area ? areaY(area, frame.margins, 8) : point ? round1(point.y) : nextFreeY(doc, section),
        w: 0, h: 8, text: `<p>${html}</p>`, fontSize: 10.5, align: 'left', valign: 'top', layout: 'float', locked: false,
        ...(area ? { headerFooterArea: area } : {}),
      })
      change(core, () => section.blocks.push(block))
      selectBlocks(core, { section: sectionIndex, id: block.id }, [])
      deps.clearPlacePoint?.()
    },
    async insertDataField() {
      const port = deps.editingPort()
      if (!port?.insertHtml) {
        notify('warning', NO_CARET_WARNING)
        return
      }
      const caret = port.keepCaret?.()
      const page = core.currentPage.value
      const field = await pickDataField(page ? { sectionIndex: page.section, pageIndex: page.seq } : {})
      if (!field) return
      if (port.insertHtml(chipOf(field), caret)) core.dirty.value = true
    },
  }

  return {
    members,
    picker,
    blockPicker,
    pickBindSource,
    setAttributeValue,
    toggleOption(ref, option) {
      const field = dataFields.value.get(ref)
      if (!ref.startsWith('self::') || !hasOptions(field) || !field.options.includes(option)) return
      setAttributeValue(ref, toggledChoice(String(field.value ?? ''), option, field.multiple === true))
    },
    async mount() {
      const list = editorServices().listDocs
      const loads: Promise<unknown>[] = [loadDocAttrDefs()]
      if (list) {
        loads.push(
          Promise.resolve()
            .then(() => list())
            .then(
              (docs) => (otherDocs.value = Array.isArray(docs) && !released ? docs : []),
              () => (otherDocs.value = []),
            ),
        )
      }
      await Promise.all(loads)
    },
    activate() {
      active = true
      rebuild()
      publication.take(fieldIndex, bindIndex, deps.scope.emptyFunctionText)
    },
    deactivate() {
      active = false
      picker.value?.resolve(null)
      blockPicker.value?.resolve(null)
      closeFormPopup()
      publication.withdraw()
    },
    dispose() {
      stopWatch()
      active = false
      picker.value?.resolve(null)
      blockPicker.value?.resolve(null)
      publication.withdraw()
    },
    release() {
      released = true
      // Built from the document, the indexes are about as large as its text: a closed editor
      // keeps none of them, nor the other documents it read.
      built = null
      fieldIndex = new Map()
      bindIndex = new Map()
      dataFields.value = fieldIndex
      otherDocs.value = []
      deps.scope.hold(fieldIndex, bindIndex, false)
    },
  }
}
