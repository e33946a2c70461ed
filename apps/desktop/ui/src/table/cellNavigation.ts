import { cellSpanAt, colCount, rowCount, sameSpan, type CellSelection, type CellSpan, type TableLike } from './tableGrid'

export type CellDirection = 'left' | 'right' | 'up' | 'down'

/** The whole rectangle of a cell (its merge, or the cell alone) as a selection. */
export function spanSelection(span: CellSpan): CellSelection {
  return { r1: span.r, c1: span.c, r2: span.r + span.rowSpan - 1, c2: span.c + span.colSpan - 1 }
}

/**
 * The next cell in a direction that may be typed into, starting beyond the current cell's merge;
 * undefined when there is none (the move stays put). A merged target is returned whole, so that
 * the caller selects all of it and never half a merge.
 */
export function nextCell(
  t: TableLike, r: number, c: number, direction: CellDirection, editable: (r: number, c: number) => boolean = () => true,
): CellSpan | undefined {
  const rows = rowCount(t)
  const cols = colCount(t)
  if (r < 0 || c < 0 || r >= rows || c >= cols) return undefined
  const from = cellSpanAt(t, r, c)
  const horizontal = direction === 'left' || direction === 'right'
  const step = direction === 'right' || direction === 'down' ? 1 : -1
  let i = horizontal ? (step > 0 ? from.c + from.colSpan : from.c - 1) : step > 0 ? from.r + from.rowSpan : from.r - 1
  const limit = horizontal ? cols : rows
  for (; i >= 0 && i < limit; i += step) {
    const span = horizontal ? cellSpanAt(t, r, i) : cellSpanAt(t, i, c)
    if (sameSpan(span, from)) continue
    if (editable(span.r, span.c)) return span
  }
  return undefined
}
