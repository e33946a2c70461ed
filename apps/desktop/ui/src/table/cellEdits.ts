import type { TableMerge } from '../model'
import { richPlainText } from '../richtext'
import { joinCellContents } from './cellHtml'
import { insertCellMapCopy, parseCellKey, shiftCellMap } from './cellMaps'
import { mergesInside, mergesOverlapping } from './cellRange'
import { mergesAfterInsert } from './merges'
import { normaliseColWidths, type StructureTable } from './rowColumnEdits'
import { colCount, normaliseSelection, round, rowCount, sum, type CellSelection } from './tableGrid'

export interface MergeResult {
  patch: { rows: string[][]; merges: TableMerge[]; cellNames: Record<string, string> | null; cellFlow: Record<string, true> | null }
  selection: CellSelection
}

function dropInside<T>(map: Record<string, T> | null | undefined, s: CellSelection): Record<string, T> | null {
  const out: Record<string, T> = {}
  for (const [key, value] of Object.entries(map ?? {})) {
    const k = parseCellKey(key)
    const within = k && k.r >= s.r1 && k.r <= s.r2 && k.c >= s.c1 && k.c <= s.c2
    if (!within || (k.r === s.r1 && k.c === s.c1)) out[key] = value
  }
  return Object.keys(out).length ? out : null
}

/**
 * Merges the selected cells into one. Their non-blank contents are joined with line breaks in the
 * top-left cell; plain texts are escaped first, so that a "<" typed into a cell stays a character.
 * Undefined for a single cell or a selection that cuts through a merge.
 */
export function mergeCells(t: StructureTable, selection: CellSelection): MergeResult | undefined {
  const s = normaliseSelection(selection)
  if ((s.r1 === s.r2 && s.c1 === s.c2) || !mergesInside(t.merges, s)) return undefined
  if (s.r1 < 0 || s.c1 < 0 || s.r2 >= rowCount(t) || s.c2 >= colCount(t)) return undefined
  const rows = (t.rows ?? []).map((row) => [...row])
  const contents: string[] = []
  for (let r = s.r1; r <= s.r2; r++) {
    for (let c = s.c1; c <= s.c2; c++) {
      const cell = rows[r][c] ?? ''
      if (richPlainText(cell).trim() !== '') contents.push(cell)
      rows[r][c] = ''
    }
  }
  rows[s.r1][s.c1] = contents.length ? joinCellContents(contents) : ''
  const merges = (t.merges ?? []).filter((m) => mergesOverlapping([m], s).length === 0).map((m) => ({ ...m }))
  merges.push({ r: s.r1, c: s.c1, rowSpan: s.r2 - s.r1 + 1, colSpan: s.c2 - s.c1 + 1 })
  return {
    patch: { rows, merges, cellNames: dropInside(t.cellNames, s), cellFlow: dropInside(t.cellFlow, s) },
    selection: { r1: s.r1, c1: s.c1, r2: s.r1, c2: s.c1 },
  }
}

/** Removes every merge touching the selection; texts stay in the former owners. */
export function splitCells(t: StructureTable, selection: CellSelection): { merges: TableMerge[] } | undefined {
  const hit = mergesOverlapping(t.merges, selection)
  if (hit.length === 0) return undefined
  return { merges: (t.merges ?? []).filter((m) => !hit.includes(m)).map((m) => ({ ...m })) }
}

export interface PasteResult {
  patch: Record<string, unknown> & { rows: string[][] }
  selection: CellSelection
}

/** Rows padded to `cols` cells. */
const padded = (rows: string[][], cols: number) => rows.map((row) => [...row, ...Array<string>(Math.max(0, cols - row.length)).fill('')])

/** Column widths for a table grown to `cols` columns: new ones get (table width or 120) / old count. */
function grownWidths(t: StructureTable, cols: number): number[] {
  const old = colCount(t)
  const widths = normaliseColWidths(t.colWidths, old, undefined)
  const each = (t.w && t.w > 0 ? t.w : 120) / Math.max(1, old)
  while (widths.length < cols) widths.push(each)
  return normaliseColWidths(widths, cols, t.w)
}

/**
 * Writes copied cells from the selection's top-left cell, growing the table to hold them all
 * (rows appended, columns added); the selection becomes the pasted block.
 */
export function pasteCells(t: StructureTable, copied: readonly (readonly string[])[], selection: CellSelection | null): PasteResult | undefined {
  const height = copied.length
  const width = Math.max(0, ...copied.map((row) => row.length))
  if (height === 0 || width === 0) return undefined
  const s = normaliseSelection(selection ?? { r1: 0, c1: 0, r2: 0, c2: 0 })
  const cols = Math.max(colCount(t), s.c1 + width)
  const rows = padded((t.rows ?? []).map((row) => [...row]), cols)
  while (rows.length < s.r1 + height) rows.push(Array<string>(cols).fill(''))
  copied.forEach((row, i) => row.forEach((cell, j) => (rows[s.r1 + i][s.c1 + j] = cell)))
  return {
    patch: { rows, colWidths: grownWidths(t, cols) },
    selection: { r1: s.r1, c1: s.c1, r2: s.r1 + height - 1, c2: s.c1 + width - 1 },
  }
}

/**
 * Fill-mode paste: only editable cells not covered by a merge are written, where they differ.
 * Undefined when nothing changed.
 */
export function pasteIntoFillCells(
  t: StructureTable, copied: readonly (readonly string[])[], selection: CellSelection, editable: (r: number, c: number) => boolean,
): PasteResult | undefined {
  const s = normaliseSelection(selection)
  const rows = (t.rows ?? []).map((row) => [...row])
  const covered = (r: number, c: number) => (t.merges ?? []).some((m) => r >= m.r && r < m.r + m.rowSpan && c >= m.c && c < m.c + m.colSpan && !(m.r === r && m.c === c))
  let changed = false
  let r2 = s.r1
  let c2 = s.c1
  copied.forEach((row, i) => row.forEach((cell, j) => {
    const r = s.r1 + i
    const c = s.c1 + j
    if (r >= rows.length || c >= (rows[r]?.length ?? 0)) return
    r2 = Math.max(r2, r)
    c2 = Math.max(c2, c)
    if (!editable(r, c) || covered(r, c) || rows[r][c] === cell) return
    rows[r][c] = cell
    changed = true
  }))
  return changed ? { patch: { rows }, selection: { r1: s.r1, c1: s.c1, r2, c2 } } : undefined
}

/**
 * Inserts the copied cells as new rows above the selection's top row; everything below moves
 * down rather than being overwritten.
 */
export function pasteInsertCells(t: StructureTable, copied: readonly (readonly string[])[], selection: CellSelection | null): PasteResult | undefined {
  const k = copied.length
  const width = Math.max(0, ...copied.map((row) => row.length))
  if (k === 0 || width === 0 || rowCount(t) === 0) return undefined
  const s = normaliseSelection(selection ?? { r1: 0, c1: 0, r2: 0, c2: 0 })
  const n = Math.min(s.r1, rowCount(t) - 1)
  const cols = Math.max(colCount(t), s.c1 + width)
  const rows = padded((t.rows ?? []).map((row) => [...row]), cols)
  rows.splice(n, 0, ...copied.map((row) => Array.from({ length: cols }, (_, c) => (c >= s.c1 && c - s.c1 < row.length ? row[c - s.c1] : ''))))
  const patch: PasteResult['patch'] = {
    rows,
    colWidths: grownWidths(t, cols),
    merges: mergesAfterInsert(t.merges, 'row', n, k),
    cellBorders: insertCellMapCopy(t.cellBorders, 'row', n, k),
    cellTextStyles: insertCellMapCopy(t.cellTextStyles, 'row', n, k),
    cellFills: insertCellMapCopy(t.cellFills, 'row', n, k),
    cellNames: shiftCellMap(t.cellNames, 'row', n, k, 'insert'),
    cellFlow: shiftCellMap(t.cellFlow, 'row', n, k, 'insert'),
  }
  if (Array.isArray(t.rowHeights)) {
    const heights = [...t.rowHeights]
    heights.splice(n, 0, ...Array<number>(k).fill(heights[n] ?? heights[heights.length - 1] ?? 5))
    patch.rowHeights = heights
    patch.h = round(sum(heights), 1)
  }
  if (Array.isArray(t.rowSpacers)) {
    const spacers = [...t.rowSpacers]
    spacers.splice(n, 0, ...Array<boolean>(k).fill(false))
    patch.rowSpacers = spacers
  }
  return { patch, selection: { r1: n, c1: s.c1, r2: n + k - 1, c2: s.c1 + width - 1 } }
}
