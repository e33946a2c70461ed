import type { TableMerge } from '../model'
import type { Axis, Orientation } from './tableGrid'

function start(m: TableMerge, axis: Axis): number {
  return axis === 'row' ? m.r : m.c
}

function span(m: TableMerge, axis: Axis): number {
  return axis === 'row' ? m.rowSpan : m.colSpan
}

function withAxis(m: TableMerge, axis: Axis, first: number, length: number): TableMerge {
  return axis === 'row' ? { ...m, r: first, rowSpan: length } : { ...m, c: first, colSpan: length }
}

/** Merges after k rows or columns are inserted at n: later ones move on, those covering n grow. */
export function mergesAfterInsert(merges: readonly TableMerge[] | null | undefined, axis: Axis, n: number, k: number): TableMerge[] {
  return (merges ?? []).map((m) => {
    const first = start(m, axis)
    const length = span(m, axis)
    if (first >= n) return withAxis(m, axis, first + k, length)
    if (first + length - 1 >= n) return withAxis(m, axis, first, length + k)
    return { ...m }
  })
}

/** Merges after k rows or columns from n are deleted: merges overlapping the range are dropped. */
export function mergesAfterDelete(merges: readonly TableMerge[] | null | undefined, axis: Axis, n: number, k: number): TableMerge[] {
  const out: TableMerge[] = []
  for (const m of merges ?? []) {
    const first = start(m, axis)
    const last = first + span(m, axis) - 1
    if (last < n) out.push({ ...m })
    else if (first > n + k - 1) out.push(withAxis(m, axis, first - k, span(m, axis)))
  }
  return out
}

/** Whether grid line n ("h": between rows n − 1 and n) crosses the merge within cells from…to. */
export function lineCrossesMerge(m: TableMerge, orient: Orientation, n: number, from: number, to: number): boolean {
  const lo = Math.min(from, to)
  const hi = Math.max(from, to)
  if (orient === 'h') return m.r < n && n < m.r + m.rowSpan && m.c <= hi && m.c + m.colSpan - 1 >= lo
  return m.c < n && n < m.c + m.colSpan && m.r <= hi && m.r + m.rowSpan - 1 >= lo
}

function isMerge(m: TableMerge): boolean {
  return m.rowSpan > 1 || m.colSpan > 1
}

/**
 * Merges crossed by grid line n within from…to are cut into the parts before and after the line
 * (parts of a single cell are no merges any more). Undefined when the line crosses no merge.
 */
export function splitMergesAtLine(
  merges: readonly TableMerge[] | null | undefined, orient: Orientation, n: number, from: number, to: number,
): TableMerge[] | undefined {
  const list = merges ?? []
  if (!list.some((m) => lineCrossesMerge(m, orient, n, from, to))) return undefined
  const out: TableMerge[] = []
  for (const m of list) {
    if (!lineCrossesMerge(m, orient, n, from, to)) {
      out.push({ ...m })
      continue
    }
    const axis: Axis = orient === 'h' ? 'row' : 'col'
    const first = start(m, axis)
    const before = withAxis(m, axis, first, n - first)
    const after = withAxis(m, axis, n, first + span(m, axis) - n)
    for (const part of [before, after]) if (isMerge(part)) out.push(part)
  }
  return out
}
