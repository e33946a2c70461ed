import { cellSpanAt, colCount, rowCount, type TableLike } from './tableGrid'

export interface CellBorderWidths {
  t: number
  b: number
  l: number
  r: number
}

function innerWidth(table: TableLike): number {
  return Math.max(0, table.borderWidth ?? 0)
}

function outerWidth(table: TableLike): number {
  const outer = table.outerBorderWidth ?? 0
  return outer > 0 ? outer : innerWidth(table)
}

/**
 * Border widths of the cell's anchor: an entry in `cellBorders` wins; otherwise a side on the
 * table's edge has the outer width and any other side the inner width.
 */
export function cellBorderWidths(table: TableLike, r: number, c: number): CellBorderWidths {
  const span = cellSpanAt(table, r, c)
  const rows = rowCount(table)
  const cols = colCount(table)
  const onEdge = {
    t: span.r <= 0,
    b: span.r + span.rowSpan >= rows,
    l: span.c <= 0,
    r: span.c + span.colSpan >= cols,
  }
  const widths = {} as CellBorderWidths
  for (const side of ['t', 'b', 'l', 'r'] as const) {
    const entry = table.cellBorders?.[`${span.r}:${span.c}:${side}`]
    widths[side] = typeof entry === 'number' && Number.isFinite(entry)
      ? Math.max(0, entry)
      : onEdge[side] ? outerWidth(table) : innerWidth(table)
  }
  return widths
}

/** Width of the horizontal grid line above row i at column c (0 inside a merge). */
export function rowLineWidth(table: TableLike, i: number, c: number): number {
  const rows = rowCount(table)
  if (rows === 0) return 0
  if (i <= 0) return cellBorderWidths(table, 0, c).t
  if (i >= rows) return cellBorderWidths(table, rows - 1, c).b
  const above = cellSpanAt(table, i - 1, c)
  const below = cellSpanAt(table, i, c)
  if (above.r === below.r && above.c === below.c) return 0
  return Math.max(cellBorderWidths(table, i - 1, c).b, cellBorderWidths(table, i, c).t)
}

/** Width of the vertical grid line left of column j at row r (0 inside a merge). */
export function colLineWidth(table: TableLike, r: number, j: number): number {
  const cols = colCount(table)
  if (cols === 0) return 0
  if (j <= 0) return cellBorderWidths(table, r, 0).l
  if (j >= cols) return cellBorderWidths(table, r, cols - 1).r
  const left = cellSpanAt(table, r, j - 1)
  const right = cellSpanAt(table, r, j)
  if (left.r === right.r && left.c === right.c) return 0
  return Math.max(cellBorderWidths(table, r, j - 1).r, cellBorderWidths(table, r, j).l)
}
