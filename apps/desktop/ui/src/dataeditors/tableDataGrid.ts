// The grid of the table data editor: its columns, the empty row kept at the end, moving
// between cells with the arrow keys, and rebuilding the rows when columns are managed.
import { headersFromData, rowsFromData, type DataGrid } from '../table/tableData'

/** The columns: fixed ones, else the data's, else the defaults, else one "列1". */
export function gridHeaders(data: string, fixed?: readonly string[] | null, defaults?: readonly string[] | null): string[] {
  if (fixed && fixed.length > 0) return [...fixed]
  const fromData = headersFromData(data)
  if (fromData.length > 0) return fromData
  if (defaults && defaults.length > 0) return [...defaults]
  return ['列1']
}

/** The grid the dialog opens with: the data's rows for the columns, or one empty row. */
export function openingGrid(data: string, fixed?: readonly string[] | null, defaults?: readonly string[] | null): DataGrid {
  const headers = gridHeaders(data, fixed, defaults)
  const rows = rowsFromData(data, headers)
  return { headers, rows: rows.length > 0 ? rows : [emptyRow(headers.length)] }
}

export const emptyRow = (width: number): string[] => new Array<string>(Math.max(1, width)).fill('')
const blank = (cell: string | undefined) => (cell ?? '').trim() === ''

/** Appends an empty row while the last one holds anything; tells whether it did. */
export function keepTrailingEmptyRow(grid: DataGrid): boolean {
  const last = grid.rows[grid.rows.length - 1]
  if (last && last.every(blank)) return false
  grid.rows.push(emptyRow(grid.headers.length))
  return true
}

export interface CellPlace {
  r: number
  c: number
}

export interface CaretMove {
  to: CellPlace
  /** Caret offset in the target cell. */
  caret: number
}

/**
 * Where an arrow key moves from a cell, or null when the grid leaves the key to the input:
 * up and down keep the offset (limited to the target's length); left at the start and right at
 * the end cross into the neighbouring cell, wrapping between rows.
 */
export function arrowMove(grid: DataGrid, at: CellPlace, key: string, caret: { start: number; end: number }): CaretMove | null {
  const width = grid.headers.length
  const cell = (p: CellPlace) => grid.rows[p.r]?.[p.c] ?? ''
  if (key === 'ArrowUp' || key === 'ArrowDown') {
    const r = at.r + (key === 'ArrowUp' ? -1 : 1)
    if (r < 0 || r >= grid.rows.length) return null
    const to = { r, c: at.c }
    return { to, caret: Math.min(caret.start, cell(to).length) }
  }
  if (caret.start !== caret.end) return null
  if (key === 'ArrowLeft' && caret.start === 0) {
    const to = at.c > 0 ? { r: at.r, c: at.c - 1 } : at.r > 0 ? { r: at.r - 1, c: width - 1 } : null
    return to ? { to, caret: cell(to).length } : null
  }
  if (key === 'ArrowRight' && caret.start === cell(at).length) {
    const to = at.c < width - 1 ? { r: at.r, c: at.c + 1 } : at.r < grid.rows.length - 1 ? { r: at.r + 1, c: 0 } : null
    return to ? { to, caret: 0 } : null
  }
  return null
}

/** One line of the column manager: the new name and the column it came from (null for a new one). */
export interface ColumnLine {
  name: string
  from: number | null
}

/** The grid after the column manager: named lines in order, each taking the cells of its source. */
export function applyColumns(grid: DataGrid, lines: readonly ColumnLine[]): DataGrid {
  const kept = lines.filter((l) => l.name.trim() !== '')
  const columns: ColumnLine[] = kept.length > 0 ? kept : [{ name: '列1', from: null }]
  return {
    headers: columns.map((l) => l.name.trim()),
    rows: grid.rows.map((row) => columns.map((l) => (l.from === null ? '' : row[l.from] ?? ''))),
  }
}
