import type { DividerStyle } from '../model'
import { collapseGridLines } from './collapseGridLines'
import { mergeBorderlessCells } from './mergeBorderlessCells'
import { patchAsTable, type TablePatch } from './tablePatch'
import { colCount, rowCount, type CellSelection, type TableLike } from './tableGrid'

const DIVIDER_KEY = /^([hv]):(\d+)(?::(\d+)-(\d+))?$/

export interface NormalisedGrid {
  patch: TablePatch & { dividerStyles: Record<string, DividerStyle> | null }
  /** Old row and column index → new one, −1 for a removed one. */
  rowIndex: number[]
  colIndex: number[]
}

/** The surviving band an old band now belongs to: its own index, else the nearest kept one before it. */
function survivor(map: readonly number[], old: number): number {
  for (let j = Math.min(old, map.length - 1); j >= 0; j--) if (map[j] >= 0) return map[j]
  return 0
}

/** Divider styles re-keyed through the index maps; styles of vanished lines are dropped. */
export function reindexDividerStyles(
  styles: Readonly<Record<string, DividerStyle>> | null | undefined, rowIndex: readonly number[], colIndex: readonly number[],
): Record<string, DividerStyle> | null {
  const out: Record<string, DividerStyle> = {}
  for (const [key, style] of Object.entries(styles ?? {})) {
    const m = DIVIDER_KEY.exec(key)
    if (!m) continue
    const along = m[1] === 'v' ? colIndex : rowIndex
    const across = m[1] === 'v' ? rowIndex : colIndex
    const line = Number(m[2])
    if (line + 1 >= along.length || along[line + 1] < 0) continue
    const range = m[3] === undefined ? '' : `:${survivor(across, Number(m[3]))}-${survivor(across, Number(m[4]))}`
    out[`${m[1]}:${survivor(along, line)}${range}`] = style
  }
  return Object.keys(out).length ? out : null
}

/**
 * Removes grid lines no cell uses and joins empty borderless neighbours, as after a line drag or
 * when a table is left. Undefined when the grid is already tidy.
 */
export function normaliseGrid(table: TableLike): NormalisedGrid | undefined {
  const collapsed = collapseGridLines(table)
  const afterCollapse = collapsed ? patchAsTable(table, collapsed.patch) : table
  const joined = mergeBorderlessCells(afterCollapse)
  if (!collapsed && !joined) return undefined
  const rowIndex = collapsed?.rowIndex ?? Array.from({ length: rowCount(table) }, (_, i) => i)
  const colIndex = collapsed?.colIndex ?? Array.from({ length: colCount(table) }, (_, i) => i)
  const patch = joined ?? collapsed!.patch
  return { patch: { ...patch, dividerStyles: reindexDividerStyles(table.dividerStyles, rowIndex, colIndex) }, rowIndex, colIndex }
}

/** A selection's corners mapped through the index maps; null when none of them survives. */
export function mapSelection(sel: CellSelection, rowIndex: readonly number[], colIndex: readonly number[]): CellSelection | null {
  const pick = (map: readonly number[], a: number, b: number): [number, number] | null => {
    const kept: number[] = []
    for (let i = Math.min(a, b); i <= Math.max(a, b); i++) if (map[i] !== undefined && map[i] >= 0) kept.push(map[i])
    return kept.length ? [Math.min(...kept), Math.max(...kept)] : null
  }
  const rows = pick(rowIndex, sel.r1, sel.r2)
  const cols = pick(colIndex, sel.c1, sel.c2)
  return rows && cols ? { r1: rows[0], r2: rows[1], c1: cols[0], c2: cols[1] } : null
}
