import type { TableMerge } from '../model'
import { normaliseSelection, type CellSelection } from './tableGrid'

const overlaps = (m: TableMerge, s: CellSelection): boolean =>
  m.r <= s.r2 && m.r + m.rowSpan - 1 >= s.r1 && m.c <= s.c2 && m.c + m.colSpan - 1 >= s.c1

const inside = (m: TableMerge, s: CellSelection): boolean =>
  m.r >= s.r1 && m.r + m.rowSpan - 1 <= s.r2 && m.c >= s.c1 && m.c + m.colSpan - 1 <= s.c2

/** The merges that overlap the (normalised) selection. */
export function mergesOverlapping(merges: readonly TableMerge[] | null | undefined, sel: CellSelection): TableMerge[] {
  const s = normaliseSelection(sel)
  return (merges ?? []).filter((m) => overlaps(m, s))
}

/**
 * The selection grown until no merge sticks out of it: a range that cut a merge in two would
 * leave that merge half-selected, and commands would act on half a cell.
 */
export function widenToMerges(merges: readonly TableMerge[] | null | undefined, sel: CellSelection): CellSelection {
  const s = normaliseSelection(sel)
  for (let grown = true; grown; ) {
    grown = false
    for (const m of merges ?? []) {
      if (!overlaps(m, s) || inside(m, s)) continue
      s.r1 = Math.min(s.r1, m.r)
      s.c1 = Math.min(s.c1, m.c)
      s.r2 = Math.max(s.r2, m.r + m.rowSpan - 1)
      s.c2 = Math.max(s.c2, m.c + m.colSpan - 1)
      grown = true
    }
  }
  return s
}

/** Whether every merge touching the selection lies wholly inside it. */
export function mergesInside(merges: readonly TableMerge[] | null | undefined, sel: CellSelection): boolean {
  const s = normaliseSelection(sel)
  return (merges ?? []).every((m) => !overlaps(m, s) || inside(m, s))
}
