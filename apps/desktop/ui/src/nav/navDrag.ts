// What the outline and the thumbnail panes share: dragging sections and pages with a drop mark, and
// keeping the active page's row in the vertical centre of the list.
import { nextTick, ref, watch, type Ref } from 'vue'
import type { QuonEditorContext } from '../editor/quonEditorContext'
import { isDraggable } from './navRules'
import { dropOperation, type Dragged, type DropTarget } from './outlineDrop'
import { runDrop } from './runDrop'

export function createNavDrag(editor: QuonEditorContext, template: boolean) {
  const dragged = ref<Dragged | null>(null)
  const indicator = ref<DropTarget | null>(null)

  function dragStart(e: DragEvent, what: Dragged) {
    if (what.kind === 'section' && !isDraggable(editor.doc.value!.pages[what.section], editor.doc.value, template)) return e.preventDefault()
    dragged.value = what
    e.dataTransfer?.setData('text/plain', what.kind)
    if (e.dataTransfer) e.dataTransfer.effectAllowed = 'move'
  }
  function dragEnd() {
    dragged.value = null
    indicator.value = null
  }
  function drop(e: DragEvent) {
    e.preventDefault()
    const from = dragged.value
    const to = indicator.value
    dragEnd()
    if (from && to) runDrop(editor, dropOperation(from, to))
  }
  const markOf = (kind: 'section' | 'page', section: number, seq = -1) => {
    const t = indicator.value
    if (!t || t.kind !== kind || t.section !== section || (t.kind === 'page' && t.seq !== seq)) return ''
    return t.where === 'before' ? 'is-drop-before' : 'is-drop-after'
  }
  return { dragged, indicator, dragStart, dragEnd, drop, markOf }
}

/** Scrolls the list so that the element matching `activeSelector` sits in its vertical centre whenever the active page changes. */
export function keepActiveCentred(list: Ref<HTMLElement | null>, activeSelector: string, activePageNo: () => number) {
  watch(activePageNo, () =>
    void nextTick(() => {
      const el = list.value
      const row = el?.querySelector<HTMLElement>(activeSelector)
      if (!el || !row) return
      const delta = row.offsetTop + row.offsetHeight / 2 - (el.scrollTop + el.clientHeight / 2)
      if (Math.abs(delta) >= 1) el.scrollTop += delta
    }),
  )
}
