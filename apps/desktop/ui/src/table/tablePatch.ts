import type { CellTextStyle, TableMerge } from '../model'
import { copyValue } from './cellMaps'
import { cloneRows, type TableLike } from './tableGrid'

/** The table values a re-gridding operation returns; the caller applies them as one change. */
export interface TablePatch {
  rows: string[][]
  merges: TableMerge[]
  cellBorders: Record<string, number> | null
  cellTextStyles: Record<string, CellTextStyle> | null
  cellFills: Record<string, string> | null
  cellNames: Record<string, string> | null
  cellFlow: Record<string, true> | null
  colWidths: number[]
  /** Present when the table has row heights, together with `h`, their sum. */
  rowHeights?: number[]
  h?: number
}

function copyMap<T>(map: Readonly<Record<string, T>> | null | undefined): Record<string, T> | null {
  return map && Object.keys(map).length ? copyValue(map as Record<string, T>) : null
}

export function emptyToNull<T>(map: Record<string, T> | null | undefined): Record<string, T> | null {
  return map && Object.keys(map).length ? map : null
}

/** A deep copy of the table's grid values, to be changed freely by one operation. */
export function patchOf(table: TableLike): TablePatch {
  const patch: TablePatch = {
    rows: cloneRows(table.rows),
    merges: (table.merges ?? []).map((m) => ({ r: m.r, c: m.c, rowSpan: m.rowSpan, colSpan: m.colSpan })),
    cellBorders: copyMap(table.cellBorders),
    cellTextStyles: copyMap(table.cellTextStyles),
    cellFills: copyMap(table.cellFills),
    cellNames: copyMap(table.cellNames),
    cellFlow: copyMap(table.cellFlow),
    colWidths: [...(table.colWidths ?? [])],
  }
  if (Array.isArray(table.rowHeights)) {
    patch.rowHeights = [...table.rowHeights]
    patch.h = table.h ?? 0
  }
  return patch
}

/** The patch read as a table, so that operations can be chained. */
export function patchAsTable(table: TableLike, patch: TablePatch): TableLike {
  return { ...table, ...patch }
}

/** The per-cell maps of a patch, by name. */
export const CELL_MAP_KEYS = ['cellBorders', 'cellTextStyles', 'cellFills', 'cellNames', 'cellFlow'] as const
