import { ref, type ComputedRef, type Ref } from 'vue'
import type { DocumentRecord } from '../../model/types'
import type { PageRecord } from '../../layout/pagination/pageRecord'
import { createUndoHistory, type UndoHistory } from '../undo/undoHistory'
import type { DirtyFlag } from './dirtyFlag'

/** A block named by its section index and id. */
export interface BlockAddress {
  section: number
  id: string
}

/** What the property panel shows when no block is selected. */
export type PropsTarget =
  | { type: 'doc' }
  | { type: 'section'; index: number }
  | { type: 'page'; section: number; seq: number }

/** The header or footer area being edited, with its section (set by the editor frame). */
export interface AreaEditing {
  area: 'header' | 'footer'
  section: number | null
}

/**
 * The state every editing module of one editor shares: the document, the
 * laid-out pages, selection, undo history and the dirty flag.
 */
export interface EditorCore {
  readonly isTemplate: boolean
  readonly doc: Ref<DocumentRecord | null>
  readonly dirty: Ref<boolean>
  /** How many times the document has been marked dirty so far (see `DirtyFlag.marks`). */
  readonly dirtyMarks: () => number
  readonly pages: ComputedRef<PageRecord[]>
  readonly history: UndoHistory
  readonly primary: Ref<BlockAddress | null>
  readonly additional: Ref<string[]>
  readonly activeGroupPath: Ref<string[]>
  readonly activeSection: Ref<number>
  /** The page shown as current: section index and 0-based page of it. */
  readonly currentPage: Ref<{ section: number; seq: number } | null>
  /** A page an operation asks the canvas to scroll to (a new object for every request). */
  readonly pageToShow: Ref<{ section: number; seq: number } | null>
  readonly propsTarget: Ref<PropsTarget>
  readonly areaEditing: Ref<AreaEditing | null>
  /** Called whenever the selection must be dropped (undo, structural changes). */
  clearSelection(): void
}

export function createEditorCore(
  isTemplate: boolean,
  doc: Ref<DocumentRecord | null>,
  dirtyFlag: DirtyFlag,
  pages: ComputedRef<PageRecord[]>,
): EditorCore {
  const dirty = dirtyFlag.flag
  const primary = ref<BlockAddress | null>(null)
  const additional = ref<string[]>([])
  const activeGroupPath = ref<string[]>([])
  const clearSelection = () => {
    primary.value = null
    additional.value = []
    activeGroupPath.value = []
  }
  const history = createUndoHistory(doc, () => {
    clearSelection()
    dirty.value = true
  })
  return {
    isTemplate,
    doc,
    dirty,
    dirtyMarks: dirtyFlag.marks,
    pages,
    history,
    primary,
    additional,
    activeGroupPath,
    activeSection: ref(0),
    currentPage: ref(null),
    pageToShow: ref(null),
    propsTarget: ref<PropsTarget>({ type: 'doc' }),
    areaEditing: ref<AreaEditing | null>(null),
    clearSelection,
  }
}

/** Records one undo step, runs the change and marks the document dirty. */
export function change(core: EditorCore, apply: () => void): void {
  core.history.record()
  apply()
  core.dirty.value = true
}

/** Ids of the selected blocks, the primary one first. */
export function selectedIdsOf(core: EditorCore): string[] {
  const primary = core.primary.value?.id
  if (!primary) return [...core.additional.value]
  return [primary, ...core.additional.value.filter((id) => id !== primary)]
}
