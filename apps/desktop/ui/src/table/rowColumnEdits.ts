import type { BlockRecord, TableMerge } from '../model'
import { insertCellMapCopy, shiftCellMap } from './cellMaps'
import { mergesAfterDelete, mergesAfterInsert } from './merges'
import { colCount, normaliseSelection, round, rowCount, sum, type Axis, type CellSelection, type TableLike } from './tableGrid'

/** A table as the structure edits read it. */
export type StructureTable = TableLike & Partial<Pick<BlockRecord, 'rowSpacers' | 'rowHeight'>>

export type RowColumnEdit = 'row-above' | 'row-below' | 'row-del' | 'col-left' | 'col-right' | 'col-del'

/** The values a row or column edit changes, applied as one patch. */
export interface StructurePatch {
  rows: string[][]
  colWidths: number[]
  merges: TableMerge[]
  cellBorders: Record<string, number> | null
  cellTextStyles: BlockRecord['cellTextStyles']
  cellFills: Record<string, string> | null
  cellNames: Record<string, string> | null
  cellFlow: Record<string, true> | null
  rowHeights?: number[]
  h?: number
  rowSpacers?: boolean[]
}

/**
 * Column widths fitted to the column count: a list of another length becomes equal shares of
 * the table width (120 mm without one); with a width the list is scaled to sum to it.
 */
export function normaliseColWidths(widths: readonly number[] | null | undefined, count: number, tableWidth: number | undefined): number[] {
  const total = tableWidth && tableWidth > 0 ? tableWidth : 120
  let list = Array.isArray(widths) && widths.length === count ? widths.map((w) => Math.max(0, Number(w) || 0)) : Array<number>(count).fill(total / Math.max(1, count))
  const s = sum(list)
  if (tableWidth && tableWidth > 0 && s > 0) list = list.map((w) => (w * tableWidth) / s)
  return list.map((w) => round(w, 2))
}

function basePatch(t: StructureTable): StructurePatch {
  return {
    rows: (t.rows ?? []).map((row) => [...row]),
    colWidths: [...(t.colWidths ?? [])],
    merges: (t.merges ?? []).map((m) => ({ ...m })),
    cellBorders: t.cellBorders ?? null,
    cellTextStyles: t.cellTextStyles ?? null,
    cellFills: t.cellFills ?? null,
    cellNames: t.cellNames ?? null,
    cellFlow: t.cellFlow ?? null,
  }
}

/** Per-cell maps after k rows or columns are inserted at n: styles copied from the row that was there. */
function mapsAfterInsert(p: StructurePatch, axis: Axis, n: number, k: number): void {
  p.cellBorders = insertCellMapCopy(p.cellBorders, axis, n, k)
  p.cellTextStyles = insertCellMapCopy(p.cellTextStyles, axis, n, k)
  p.cellFills = insertCellMapCopy(p.cellFills, axis, n, k)
  p.cellNames = shiftCellMap(p.cellNames, axis, n, k, 'insert')
  p.cellFlow = shiftCellMap(p.cellFlow, axis, n, k, 'insert')
}

function mapsAfterDelete(p: StructurePatch, axis: Axis, n: number, k: number): void {
  p.cellBorders = shiftCellMap(p.cellBorders, axis, n, k, 'delete')
  p.cellTextStyles = shiftCellMap(p.cellTextStyles, axis, n, k, 'delete')
  p.cellFills = shiftCellMap(p.cellFills, axis, n, k, 'delete')
  p.cellNames = shiftCellMap(p.cellNames, axis, n, k, 'delete')
  p.cellFlow = shiftCellMap(p.cellFlow, axis, n, k, 'delete')
}

/**
 * Inserts k empty rows at n, moving merges, per-cell maps, row heights (copies of the height of
 * the row at n, the last one past the end) and spacer marks along.
 */
export function insertRows(t: StructureTable, n: number, k = 1): StructurePatch {
  const p = basePatch(t)
  const cols = colCount(t)
  p.rows.splice(n, 0, ...Array.from({ length: k }, () => Array<string>(cols).fill('')))
  p.merges = mergesAfterInsert(p.merges, 'row', n, k)
  mapsAfterInsert(p, 'row', n, k)
  if (Array.isArray(t.rowHeights)) {
    const heights = [...t.rowHeights]
    const copy = heights[Math.min(n, heights.length - 1)] ?? 5
    heights.splice(n, 0, ...Array<number>(k).fill(copy))
    p.rowHeights = heights
    p.h = round(sum(heights), 1)
  }
  if (Array.isArray(t.rowSpacers)) {
    const spacers = [...t.rowSpacers]
    spacers.splice(n, 0, ...Array<boolean>(k).fill(false))
    p.rowSpacers = spacers
  }
  p.colWidths = normaliseColWidths(p.colWidths, cols, t.w)
  return p
}

/** Inserts k empty columns at n; each new one as wide as `width`. */
export function insertColumns(t: StructureTable, n: number, width: number, k = 1): StructurePatch {
  const p = basePatch(t)
  p.rows = p.rows.map((row) => {
    const next = [...row]
    next.splice(n, 0, ...Array<string>(k).fill(''))
    return next
  })
  p.merges = mergesAfterInsert(p.merges, 'col', n, k)
  mapsAfterInsert(p, 'col', n, k)
  const widths = normaliseColWidths(t.colWidths, colCount(t), undefined)
  widths.splice(n, 0, ...Array<number>(k).fill(width))
  p.colWidths = normaliseColWidths(widths, widths.length, t.w)
  return p
}

/** Deletes rows n … n + k − 1; undefined when no row would remain. */
export function deleteRows(t: StructureTable, n: number, k: number): StructurePatch | undefined {
  if (k <= 0 || rowCount(t) - k < 1) return undefined
  const p = basePatch(t)
  p.rows.splice(n, k)
  p.merges = mergesAfterDelete(p.merges, 'row', n, k)
  mapsAfterDelete(p, 'row', n, k)
  if (Array.isArray(t.rowHeights)) {
    const heights = [...t.rowHeights]
    heights.splice(n, k)
    p.rowHeights = heights
    p.h = round(sum(heights), 1)
  }
  if (Array.isArray(t.rowSpacers)) {
    const spacers = [...t.rowSpacers]
    spacers.splice(n, k)
    p.rowSpacers = spacers
  }
  p.colWidths = normaliseColWidths(p.colWidths, colCount(t), t.w)
  return p
}

/** Deletes columns n … n + k − 1; undefined when no column would remain. */
export function deleteColumns(t: StructureTable, n: number, k: number): StructurePatch | undefined {
  const cols = colCount(t)
  if (k <= 0 || cols - k < 1) return undefined
  const p = basePatch(t)
  p.rows = p.rows.map((row) => row.filter((_, c) => c < n || c >= n + k))
  p.merges = mergesAfterDelete(p.merges, 'col', n, k)
  mapsAfterDelete(p, 'col', n, k)
  const widths = normaliseColWidths(t.colWidths, cols, undefined).filter((_, c) => c < n || c >= n + k)
  p.colWidths = normaliseColWidths(widths, cols - k, t.w)
  return p
}

/** Runs one row or column command on the selection (cell 0, 0 without one). */
export function rowColumnEdit(t: StructureTable, edit: RowColumnEdit, selection: CellSelection | null): StructurePatch | undefined {
  if (rowCount(t) === 0 || colCount(t) === 0) return undefined
  const s = normaliseSelection(selection ?? { r1: 0, c1: 0, r2: 0, c2: 0 })
  const cols = colCount(t)
  const widths = normaliseColWidths(t.colWidths, cols, t.w)
  const newWidth = widths[s.c1] ?? (t.w && t.w > 0 ? t.w : 120) / cols
  switch (edit) {
    case 'row-above': return insertRows(t, s.r1)
    case 'row-below': return insertRows(t, s.r2 + 1)
    case 'row-del': return deleteRows(t, s.r1, s.r2 - s.r1 + 1)
    case 'col-left': return insertColumns(t, s.c1, newWidth)
    case 'col-right': return insertColumns(t, s.c2 + 1, newWidth)
    case 'col-del': return deleteColumns(t, s.c1, s.c2 - s.c1 + 1)
  }
}
