// The pointer on the cells: a press selects (and may drag out a range, see the cell selection
// gesture), and the context menu opens on the selection, taking the pressed cell when it lies
// outside it.
import { spanSelection, type CellSpan } from '../../../table'
import { cellSelecting, type CellSelecting } from '../../gestures/cellSelecting'
import type { CellSelectionState } from './useCellSelection'
import type { TableViewEmit, TableViewModel } from './tableViewModel'

export function useCellPointer(model: TableViewModel, emit: TableViewEmit, cells: CellSelectionState, lineChosen: (on: null) => void) {
  let gesture: CellSelecting | null = null

  function onCellPress(span: CellSpan, event: PointerEvent) {
    if (event.button !== 0 || !cells.pressable(span)) return
    event.stopPropagation()
    lineChosen(null)
    const inText = !!(event.target as Element | null)?.closest?.('.table-cell-text')
    const press = { span, inText, shift: event.shiftKey, modifier: event.shiftKey || event.ctrlKey || event.metaKey }
    gesture = cellSelecting(press, cells.selection.value, {
      select: cells.setSelection,
      dropTextSelection: () => window.getSelection()?.removeAllRanges(),
      allowed: cells.allowedRange,
    })
    model.gestures.start('cells', gesture, event)
  }

  function onCellOver(span: CellSpan) {
    if (gesture && model.gestures.active('cells')) gesture.over(span)
  }

  /** A range of cells is being dragged out. */
  const rangeDragging = () => !!gesture && model.gestures.active('cells') && gesture.dragging()

  function onCellMenu(span: CellSpan, event: MouseEvent) {
    if (!cells.pressable(span)) return
    event.preventDefault()
    event.stopPropagation()
    const s = cells.normalSel.value
    if (!s || span.r < s.r1 || span.r > s.r2 || span.c < s.c1 || span.c > s.c2) cells.setSelection(spanSelection(span))
    emit('cell-menu', { x: event.clientX, y: event.clientY, range: cells.normalSel.value! })
  }

  return { onCellPress, onCellOver, onCellMenu, rangeDragging }
}
