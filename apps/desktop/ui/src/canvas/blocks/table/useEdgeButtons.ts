// The buttons at the open table's edges: hovering near a line offers "insert a row (column) here",
// near the left or top edge "select this row (column)", whose drag selects several (see the axis
// selection gesture); the corner button selects every cell. Right-clicking one opens the cell menu
// on what it selects.
import { nextTick, onBeforeUnmount, ref } from 'vue'
import type { BlockRecord } from '../../../model/types'
import { rowColumnEdit } from '../../../table'
import { axisSelecting } from '../../gestures/axisSelecting'
import type { CellContent } from './useCellContent'
import type { CellSelectionState } from './useCellSelection'
import type { TableViewEmit, TableViewModel } from './tableViewModel'

export const EDGE_TITLE = { 'row-insert': '在此插入行', 'col-insert': '在此插入列', 'row-select': '选择行（按住拖动可多选）', 'col-select': '选择列（按住拖动可多选）' } as const
type EdgeKind = keyof typeof EDGE_TITLE

/** A line this close (px) offers an insert button; the left and top strips this wide offer selection. */
const LINE_PX = 6
const STRIP_PX = 14
/**
 * A button's centre lies this far (px) outside the grid's left edge (row buttons) or top edge (column
 * buttons): the 16 px square never covers a cell, so a press inside a cell always reaches the cell,
 * even when a row at a low zoom is no higher than the strip that offers the button.
 */
export const EDGE_OUTSIDE_PX = 10
/** The button stays this long after the pointer leaves the table. */
const LINGER_MS = 600

/** The button the pointer at (x, y) px in the grid calls for and the centre of the button, or null. */
export function edgeButtonAt(L: { rowY: readonly number[]; colX: readonly number[]; rowHeights: readonly number[]; colWidths: readonly number[] }, k: number, rowCount: number, x: number, y: number, data: boolean): { kind: EdgeKind; index: number; x: number; y: number } | null {
  const rowLine = L.rowY.findIndex((v, i) => i > 0 && i < L.rowY.length && Math.abs(v * k - y) <= LINE_PX)
  const colLine = L.colX.findIndex((v, i) => i > 0 && i < L.colX.length && Math.abs(v * k - x) <= LINE_PX)
  if (!data && rowLine > 0) return { kind: 'row-insert', index: rowLine, x: -EDGE_OUTSIDE_PX, y: L.rowY[rowLine] * k }
  if (!data && colLine > 0) return { kind: 'col-insert', index: colLine, x: L.colX[colLine] * k, y: -EDGE_OUTSIDE_PX }
  if (x <= STRIP_PX) {
    const r = Math.max(0, L.rowY.findIndex((v) => v * k > y) - 1)
    const row = Math.min(rowCount - 1, r < 0 ? rowCount - 1 : r)
    return { kind: 'row-select', index: row, x: -EDGE_OUTSIDE_PX, y: (L.rowY[row] + L.rowHeights[row] / 2) * k }
  }
  if (y <= STRIP_PX) {
    const c = Math.max(0, L.colX.findIndex((v) => v * k > x) - 1)
    const col = Math.min(L.colWidths.length - 1, c)
    return { kind: 'col-select', index: col, x: (L.colX[col] + L.colWidths[col] / 2) * k, y: -EDGE_OUTSIDE_PX }
  }
  return null
}

export interface EdgeInputs {
  /** Another pointer gesture or the pen owns the pointer: no buttons. */
  busy: () => boolean
  penArmed: () => boolean
}

export function useEdgeButtons(model: TableViewModel, emit: TableViewEmit, cells: CellSelectionState, content: CellContent, inputs: EdgeInputs) {
  const { props, k } = model
  const edge = ref<{ kind: EdgeKind; index: number; x: number; y: number } | null>(null)
  let edgeTimer: ReturnType<typeof setTimeout> | null = null
  const stopTimer = () => {
    if (edgeTimer) clearTimeout(edgeTimer)
    edgeTimer = null
  }
  onBeforeUnmount(stopTimer)
  const gridRect = () => model.root.value?.querySelector('.table-grid')?.getBoundingClientRect()

  function onGridHover(event: PointerEvent) {
    stopTimer()
    if (inputs.penArmed()) edge.value = null
    if (model.locked.value || inputs.busy() || inputs.penArmed() || (event.target as Element | null)?.closest?.('.table-edge-button')) return
    const grid = gridRect()
    if (!grid) return
    edge.value = edgeButtonAt(model.layout.value, k.value, model.rows.value.length, event.clientX - grid.left, event.clientY - grid.top, model.data.value)
  }

  const keepEdge = stopTimer

  function onGridLeave() {
    stopTimer()
    edgeTimer = setTimeout(() => (edge.value = null), LINGER_MS)
  }

  function onEdgePress(event: PointerEvent) {
    const e = edge.value
    if (!e || event.button !== 0) return
    event.preventDefault()
    event.stopPropagation()
    if (e.kind === 'row-insert' || e.kind === 'col-insert') {
      const patch = e.kind === 'row-insert'
        ? rowColumnEdit(props.block, 'row-above', { r1: e.index, c1: 0, r2: e.index, c2: 0 })
        : rowColumnEdit(props.block, 'col-left', { r1: 0, c1: e.index, r2: 0, c2: e.index })
      cells.setSelection(null)
      edge.value = null
      if (patch) emit('patch', patch as Partial<BlockRecord>)
      void nextTick(() => content.refill(true))
      return
    }
    const kind = e.kind === 'row-select' ? 'row' : 'col'
    model.gestures.start('axis', axisSelecting(e.index, {
      along(m) {
        const grid = gridRect()
        if (!grid) return null
        return kind === 'row' ? (m.clientY - grid.top) / k.value : (m.clientX - grid.left) / k.value
      },
      lines: () => (kind === 'row' ? model.layout.value.rowY : model.layout.value.colX),
      select: (a, b) => cells.selectAxis(kind, a, b),
    }), event)
  }

  function onEdgeMenu(event: MouseEvent, all = false) {
    event.preventDefault()
    event.stopPropagation()
    const e = edge.value
    if (all) cells.selectAll()
    else if (e?.kind === 'row-select') cells.selectAxis('row', e.index, e.index)
    else if (e?.kind === 'col-select') cells.selectAxis('col', e.index, e.index)
    if (cells.normalSel.value) emit('cell-menu', { x: event.clientX, y: event.clientY, range: cells.normalSel.value })
  }

  return { edge, onGridHover, keepEdge, onGridLeave, onEdgePress, onEdgeMenu }
}
