// The grips on a table's inner lines: each line cut where a merge crosses it, and where the
// selection touches it, into the parts above, beside and below the selected rows (columns).
import { colCount, rowCount, type CellSelection, type TableLike } from '../../../table'

export interface LineGrip {
  orient: 'v' | 'h'
  /** The line between band `index` and `index` + 1. */
  index: number
  /** The rows (for "v") or columns (for "h") the segment runs along. */
  from: number
  to: number
  inSelection: boolean
}

function crossed(t: TableLike, orient: 'v' | 'h', line: number, at: number): boolean {
  return (t.merges ?? []).some((m) =>
    orient === 'v'
      ? m.c < line && line < m.c + m.colSpan && at >= m.r && at < m.r + m.rowSpan
      : m.r < line && line < m.r + m.rowSpan && at >= m.c && at < m.c + m.colSpan,
  )
}

/** Every grip of the table; `selection` is the selection widened to merges, or null. */
export function lineGrips(t: TableLike, selection: CellSelection | null): LineGrip[] {
  const out: LineGrip[] = []
  for (const orient of ['v', 'h'] as const) {
    const count = orient === 'v' ? colCount(t) : rowCount(t)
    const across = orient === 'v' ? rowCount(t) : colCount(t)
    for (let line = 1; line < count; line++) {
      const index = line - 1
      const touched = selection && (orient === 'v'
        ? index >= selection.c1 - 1 && index <= selection.c2
        : index >= selection.r1 - 1 && index <= selection.r2)
      const lo = selection ? (orient === 'v' ? selection.r1 : selection.c1) : 0
      const hi = selection ? (orient === 'v' ? selection.r2 : selection.c2) : -1
      let start = -1
      const close = (end: number) => {
        if (start < 0) return
        const cuts = touched ? [start, Math.max(start, lo), Math.min(end, hi + 1), end].filter((v, i, a) => a.indexOf(v) === i && v >= start && v <= end).sort((a, b) => a - b) : [start, end]
        for (let k = 0; k < cuts.length - 1; k++) {
          const from = cuts[k]
          const to = cuts[k + 1] - 1
          if (to < from) continue
          out.push({ orient, index, from, to, inSelection: !!touched && from >= lo && to <= hi })
        }
        start = -1
      }
      for (let at = 0; at < across; at++) {
        if (crossed(t, orient, line, at)) close(at)
        else if (start < 0) start = at
      }
      close(across)
    }
  }
  return out
}
