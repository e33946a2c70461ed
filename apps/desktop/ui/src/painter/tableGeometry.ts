import type { LaidOutBlock } from '../layout/pagination/pageRecord'
import { dataRowHeight, gridRowHeights, isDataTable, shownRows, spacerHeights } from '../layout/pagination'
import { cellBorderWidths, SpanIndex, type TableLike } from '../table'

const sum = (values: number[]): number => values.reduce((a, b) => a + b, 0)

/** Where a table's grid lies inside its block, in the block's own pixels. */
export interface TableGeometry {
  /** The table as the grid operations read it, with the rows that are painted. */
  grid: TableLike
  rows: string[][]
  cols: number
  spans: SpanIndex
  /** Width of the one inside-aligned outer frame, or 0 when each outer edge is a grid line. */
  frame: number
  /** Column boundaries: cols + 1 positions. */
  colX: number[]
  /** Row tops: rows + 1 positions; row r spans rowTop[r] .. rowTop[r] + rowH[r], its spacer below to rowTop[r + 1]. */
  rowTop: number[]
  rowH: number[]
  spacer: number[]
}

/** The grid of a laid-out table at a pixel size, or null when it has no rows or columns. */
export function tableGeometry(laid: LaidOutBlock, w: number, h: number, mmpx: (mm: number) => number): TableGeometry | null {
  const t = laid.block
  const slice = laid.tableSlice
  const own = Array.isArray(t.rows) ? t.rows : []
  const colWidths = Array.isArray(t.colWidths) ? t.colWidths : []
  let rows: string[][]
  let cols: number
  if (slice) {
    cols = Math.max(own[0]?.length ?? 0, colWidths.length, 1)
    rows = own.map((row) => Array.from({ length: cols }, (_, c) => (Array.isArray(row) ? row[c] ?? '' : '')))
  } else {
    const data = isDataTable(t)
    rows = shownRows(t)
    if (data) rows = rows.slice(0, own.length)
    cols = rows[0]?.length ?? 0
  }
  if (rows.length === 0 || cols === 0) return null

  const grid: TableLike = { ...t, rows }
  const spans = SpanIndex.of(grid)
  const edges = [
    cellBorderWidths(grid, 0, 0).l,
    cellBorderWidths(grid, 0, cols - 1).r,
    cellBorderWidths(grid, 0, 0).t,
    cellBorderWidths(grid, rows.length - 1, 0).b,
  ]
  const uniform = edges[0] > 0 && edges.every((e) => e === edges[0])
  const frame = uniform ? mmpx(edges[0]) : 0
  const innerW = Math.max(0, w - 2 * frame)
  const innerH = Math.max(0, h - 2 * frame)

  const ownWidths = colWidths.length === cols ? colWidths.map((v) => Math.max(0, Number(v) || 0)) : null
  const base = ownWidths && sum(ownWidths) > 0 ? ownWidths : Array<number>(cols).fill(1)
  const baseSum = sum(base)
  const colX = [frame]
  for (const width of base) colX.push(colX[colX.length - 1] + (width / baseSum) * innerW)

  let heights: number[]
  if (slice) heights = rows.map((_, r) => slice.gridHeights[r] ?? slice.gridHeights[slice.gridHeights.length - 1] ?? 5)
  else if (isDataTable(t)) heights = rows.map(() => dataRowHeight(t))
  else heights = gridRowHeights(t, laid.h)
  const spacers = slice ? rows.map(() => 0) : spacerHeights(t).slice(0, rows.length)
  while (spacers.length < rows.length) spacers.push(0)
  // A spacer sits only below a row that no merge spans past.
  for (const m of t.merges ?? []) for (let r = m.r; r < m.r + m.rowSpan - 1 && r < rows.length; r++) spacers[r] = 0
  const total = sum(heights) + sum(spacers)
  if (!(total > 0)) return null
  const k = innerH / total
  const rowH = heights.map((v) => v * k)
  const spacer = spacers.map((v) => v * k)
  const rowTop = [frame]
  for (let r = 0; r < rows.length; r++) rowTop.push(rowTop[r] + rowH[r] + spacer[r])
  return { grid, rows, cols, spans, frame, colX, rowTop, rowH, spacer }
}
