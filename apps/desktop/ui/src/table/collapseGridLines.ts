import { shiftCellMap } from './cellMaps'
import { colCount, rowCount, SpanIndex, type Axis, type TableLike } from './tableGrid'
import { CELL_MAP_KEYS, patchOf, type TablePatch } from './tablePatch'

export interface CollapseResult {
  patch: TablePatch
  /** Old row index → new row index, −1 for a removed row. */
  rowIndex: number[]
  colIndex: number[]
}

/** Whether the boundary after band j (along the axis) lies inside a merge at every position across. */
function unusedBoundary(patch: TablePatch, axis: Axis, j: number): boolean {
  const rows = patch.rows.length
  const cols = patch.rows[0]?.length ?? 0
  const index = new SpanIndex(rows, cols, patch.merges)
  const across = axis === 'col' ? rows : cols
  for (let p = 0; p < across; p++) {
    const before = axis === 'col' ? index.get(p, j) : index.get(j, p)
    const after = axis === 'col' ? index.get(p, j + 1) : index.get(j + 1, p)
    if (before !== after) return false
  }
  return true
}

/** Joins band j + 1 into band j: sizes add up, merges shrink, the removed band's entries go. */
function joinBands(patch: TablePatch, axis: Axis, j: number): void {
  patch.merges = patch.merges
    .map((m) => {
      const first = axis === 'col' ? m.c : m.r
      const length = axis === 'col' ? m.colSpan : m.rowSpan
      // Every merge reaching band j + 1 also covers band j, or the boundary would be in use.
      if (first <= j && first + length - 1 >= j + 1) return axis === 'col' ? { ...m, colSpan: m.colSpan - 1 } : { ...m, rowSpan: m.rowSpan - 1 }
      if (first > j + 1) return axis === 'col' ? { ...m, c: m.c - 1 } : { ...m, r: m.r - 1 }
      return m
    })
    .filter((m) => m.rowSpan > 1 || m.colSpan > 1)
  if (axis === 'col') {
    patch.rows = patch.rows.map((row) => row.filter((_, c) => c !== j + 1))
    if (patch.colWidths.length > j + 1) {
      patch.colWidths[j] = (patch.colWidths[j] ?? 0) + patch.colWidths[j + 1]
      patch.colWidths.splice(j + 1, 1)
    }
  } else {
    patch.rows.splice(j + 1, 1)
    if (patch.rowHeights && patch.rowHeights.length > j + 1) {
      patch.rowHeights[j] += patch.rowHeights[j + 1]
      patch.rowHeights.splice(j + 1, 1)
    }
  }
  for (const key of CELL_MAP_KEYS) {
    ;(patch as unknown as Record<string, unknown>)[key] = shiftCellMap(patch[key] as Record<string, unknown> | null, axis, j + 1, 1, 'delete')
  }
}

function collapseAxis(patch: TablePatch, axis: Axis, indexMap: number[]): boolean {
  let changed = false
  for (let j = (axis === 'col' ? patch.rows[0]?.length ?? 0 : patch.rows.length) - 2; j >= 0; j--) {
    if (!unusedBoundary(patch, axis, j)) continue
    joinBands(patch, axis, j)
    changed = true
    // Old indices that pointed past j now point one lower; the joined band is removed.
    for (let old = 0; old < indexMap.length; old++) {
      if (indexMap[old] === j + 1) indexMap[old] = -1
      else if (indexMap[old] > j + 1) indexMap[old]--
    }
  }
  return changed
}

/**
 * Removes grid lines that no cell uses (lines that lie inside a merge along their whole length),
 * columns from the right, then rows from the bottom. Undefined when there is none.
 */
export function collapseGridLines(table: TableLike): CollapseResult | undefined {
  const patch = patchOf(table)
  const colIndex = Array.from({ length: colCount(table) }, (_, i) => i)
  const rowIndex = Array.from({ length: rowCount(table) }, (_, i) => i)
  const cols = collapseAxis(patch, 'col', colIndex)
  const rows = collapseAxis(patch, 'row', rowIndex)
  if (!cols && !rows) return undefined
  if (patch.rowHeights) patch.h = patch.rowHeights.reduce((total, v) => total + v, 0)
  return { patch, rowIndex, colIndex }
}
