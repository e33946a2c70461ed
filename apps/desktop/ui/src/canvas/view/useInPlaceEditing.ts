// In-place editing: one laid-out text block or table open for typing on the page, its frame's
// patches and Enter, and what ends it (a press elsewhere, Escape, the block going away, header
// and footer mode).
import { computed, onBeforeUnmount, onMounted, ref, watch, type Ref } from 'vue'
import type { BlockRecord } from '../../model/types'
import { editableInPlace } from '../interaction/clicks'
import type { CanvasModel } from './useCanvasModel'
import type { CanvasProps, DocCanvasEmit } from './docCanvasTypes'

/** What the canvas asks of the open block's frame (a QuonBlock). */
export interface EditorFrame {
  refill(force?: boolean): void
  focus(at: null): void
  leave(): void
  insertTextAtCaret(text: string): void
  tableAction(action: string): boolean
}

/** Presses outside the editing overlay and outside the editor's panels and pop-ups end editing. */
const KEEP_EDITING = '.quon-edit-layer, .quon-resize-layer, .quon-ribbon, .ribbon, .ce-ribbon, .property-pane, .quon-props, .el-popper, .el-overlay, .el-message-box, .el-color-picker__panel, .el-dropdown-menu, [role="dialog"], [role="menu"]'

export function useInPlaceEditing(model: CanvasModel, props: CanvasProps, emit: DocCanvasEmit, scroller: Ref<HTMLElement | null>, editorFrame: { readonly value: EditorFrame | null }) {
  const editing = ref<{ section: number; id: string } | null>(null)
  const caretPoint = ref<{ x: number; y: number } | null>(null)
  const editedEntry = computed(() => model.entryOf(editing.value?.id))
  const editedBlock = computed(() => (editing.value ? model.modelBlock(editing.value.id) : null))

  /** Opens in-place editing of a laid-out block; ignored for blocks that cannot be typed into. */
  function startEdit(id: string, caret: { x: number; y: number } | null = null) {
    if (props.readonly) return
    const entry = model.entryOf(id)
    const block = model.modelBlock(id)
    if (!entry || !block || !editableInPlace(block)) return
    if (editing.value?.id === id) {
      // Opened again while open (its text was moved on by Enter): show the stored text now.
      editorFrame.value?.refill(true)
      editorFrame.value?.focus(null)
      return
    }
    endEdit()
    editing.value = { section: entry.section, id }
    caretPoint.value = caret
    emit('editing-change', id)
  }

  function endEdit() {
    const current = editing.value
    if (!current) return
    editorFrame.value?.leave()
    editing.value = null
    caretPoint.value = null
    emit('edit-end', current.section, current.id)
    emit('cell-selection', null)
    emit('editing-change', null)
  }

  // A block that pagination no longer lays out (removed, undone) cannot stay open.
  watch(model.entries, () => {
    if (editing.value && !editedEntry.value) endEdit()
  })
  watch(
    () => props.headerFooterEditing,
    (mode) => {
      if (mode) endEdit()
    },
  )

  function framePatch(patch: Partial<BlockRecord>) {
    const current = editing.value
    if (current) emit('patch', current.section, current.id, patch)
  }

  function frameEnter(html: string) {
    const current = editing.value
    if (current) emit('paragraph-enter', current.section, current.id, html)
  }

  function insertHeaderFooterToken(text: string) {
    const block = editedBlock.value
    if (block && props.headerFooterEditing && block.headerFooterArea === props.headerFooterEditing) editorFrame.value?.insertTextAtCaret(text)
  }

  function onWindowPointerDown(event: PointerEvent) {
    if (!editing.value) return
    const target = event.target as Element | null
    if (target?.closest?.(KEEP_EDITING)) return
    // Presses on the pages are handled by the hit layer itself.
    if (target?.closest?.('.quon-hit-layer')) return
    endEdit()
  }

  function onKey(event: KeyboardEvent) {
    if (event.key !== 'Escape' || !scroller.value?.isConnected || scroller.value.offsetParent === null) return
    if (props.pendingShape) emit('cancel-shape')
    else if (editing.value) endEdit()
    else if ((props.activeGroupPath ?? []).length > 0) emit('exit-group')
  }

  onMounted(() => {
    window.addEventListener('keydown', onKey)
    window.addEventListener('pointerdown', onWindowPointerDown, true)
  })
  onBeforeUnmount(() => {
    window.removeEventListener('keydown', onKey)
    window.removeEventListener('pointerdown', onWindowPointerDown, true)
  })

  return { editing, caretPoint, editedEntry, editedBlock, startEdit, endEdit, framePatch, frameEnter, insertHeaderFooterToken }
}

export type InPlaceEditing = ReturnType<typeof useInPlaceEditing>
