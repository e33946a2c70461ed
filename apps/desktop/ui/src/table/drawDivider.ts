import { insertCellMapCopy, shiftCellMap } from './cellMaps'
import { lineCrossesMerge, mergesAfterInsert, splitMergesAtLine } from './merges'
import { colCount, rowCount, round, SpanIndex, sum, type Axis, type Orientation, type TableLike } from './tableGrid'
import { patchOf, type TablePatch } from './tablePatch'

export interface DrawDividerOptions {
  orient: Orientation
  /** An existing grid line to draw along (1 … count − 1)… */
  index?: number
  /** …or the row ("h") or column ("v") to split with a new line. */
  band?: number
  from: number
  to: number
  /** Sizes in mm of the band's two parts, before and after the new line. */
  keep?: number
  rest?: number
  /** Current sizes along the axis (row heights for "h", column widths for "v"). */
  sizes?: readonly number[]
}

/**
 * Draws a grid line with the table pen: along an existing line it cuts the merges it crosses
 * within from…to; inside a band it adds a row or column so that a new line shows over from…to
 * only. Undefined when nothing would change.
 */
export function drawDivider(table: TableLike, options: DrawDividerOptions): TablePatch | undefined {
  const { orient } = options
  const rows = rowCount(table)
  const cols = colCount(table)
  if (rows === 0 || cols === 0) return undefined
  const across = orient === 'h' ? cols : rows
  const lo = Math.max(0, Math.min(options.from, options.to))
  const hi = Math.min(across - 1, Math.max(options.from, options.to))
  if (lo > hi) return undefined

  if (options.index !== undefined) {
    const merges = splitMergesAtLine(table.merges, orient, options.index, lo, hi)
    if (!merges) return undefined
    return { ...patchOf(table), merges }
  }
  const band = options.band
  const count = orient === 'h' ? rows : cols
  if (band === undefined || !Number.isInteger(band) || band < 0 || band >= count) return undefined
  return splitBand(table, orient, band, lo, hi, options)
}

function splitBand(table: TableLike, orient: Orientation, band: number, lo: number, hi: number, options: DrawDividerOptions): TablePatch {
  const axis: Axis = orient === 'h' ? 'row' : 'col'
  const line = band + 1
  const patch = patchOf(table)
  if (axis === 'row') patch.rows.splice(line, 0, new Array<string>(colCount(table)).fill(''))
  else patch.rows = patch.rows.map((row) => [...row.slice(0, line), '', ...row.slice(line)])

  const inserted = mergesAfterInsert(patch.merges, axis, line, 1)
  const cut = inserted.filter((m) => lineCrossesMerge(m, orient, line, lo, hi))
  let merges = splitMergesAtLine(inserted, orient, line, lo, hi) ?? inserted
  const across = orient === 'h' ? colCount(table) : rowCount(table)
  const coveredByCut = (p: number) => cut.some((m) => (orient === 'h' ? m.c <= p && p < m.c + m.colSpan : m.r <= p && p < m.r + m.rowSpan))
  // Outside from…to the new line must not show: the band's cell takes in the new cell beside it.
  for (let p = 0; p < across; p++) {
    if (p >= lo && p <= hi) continue
    if (coveredByCut(p)) continue
    const index = new SpanIndex(patch.rows.length, patch.rows[0].length, merges)
    const own = orient === 'h' ? index.get(band, p) : index.get(p, band)
    const end = orient === 'h' ? own.r + own.rowSpan - 1 : own.c + own.colSpan - 1
    if (end >= line) continue
    const first = orient === 'h' ? own.c : own.r
    const last = first + (orient === 'h' ? own.colSpan : own.rowSpan) - 1
    if (first <= hi && last >= lo) continue
    const grown = orient === 'h' ? { ...own, rowSpan: own.rowSpan + 1 } : { ...own, colSpan: own.colSpan + 1 }
    merges = merges.filter((m) => !(m.r === own.r && m.c === own.c)).concat(grown)
  }
  patch.merges = merges
  patch.cellBorders = insertCellMapCopy(patch.cellBorders, axis, line, 1)
  patch.cellTextStyles = insertCellMapCopy(patch.cellTextStyles, axis, line, 1)
  patch.cellFills = insertCellMapCopy(patch.cellFills, axis, line, 1)
  patch.cellNames = shiftCellMap(patch.cellNames, axis, line, 1, 'insert')
  patch.cellFlow = shiftCellMap(patch.cellFlow, axis, line, 1, 'insert')

  const count = orient === 'h' ? rowCount(table) : colCount(table)
  const current = options.sizes && options.sizes.length === count
    ? [...options.sizes]
    : orient === 'h' ? currentRowHeights(table, count) : currentColWidths(table, count)
  const keep = Math.max(1, finite(options.keep, current[band] / 2))
  const rest = Math.max(1, finite(options.rest, current[band] / 2))
  const sizes = [...current.slice(0, band), keep, rest, ...current.slice(band + 1)]
  if (orient === 'h') {
    patch.rowHeights = sizes.map((v) => round(v, 1))
    patch.h = round(sum(patch.rowHeights), 1)
  } else {
    const total = table.w && table.w > 0 ? table.w : sum(sizes)
    const scale = sum(sizes) > 0 ? total / sum(sizes) : 1
    patch.colWidths = sizes.map((v) => round(v * scale, 2))
  }
  return patch
}

function finite(value: number | undefined, fallback: number): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : fallback
}

/** Row heights of the table, or the table height shared equally when it has none. */
export function currentRowHeights(table: TableLike, count: number): number[] {
  if (Array.isArray(table.rowHeights) && table.rowHeights.length === count) return [...table.rowHeights]
  return new Array<number>(count).fill(count ? (table.h ?? 0) / count : 0)
}

/** Column widths of the table, or the table width shared equally when they do not fit. */
export function currentColWidths(table: TableLike, count: number): number[] {
  if (Array.isArray(table.colWidths) && table.colWidths.length === count) return [...table.colWidths]
  return new Array<number>(count).fill(count ? (table.w ?? 0) / count : 0)
}
