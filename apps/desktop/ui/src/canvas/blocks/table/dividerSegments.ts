// The styled grid lines of a table, one segment per row (vertical lines) or column (horizontal
// ones), skipping segments that a merge covers.
import type { BlockRecord } from '../../../model/types'
import { colCount, dividerStyleAt, rowCount } from '../../../table'
import type { TableViewLayout } from './tableViewLayout'

export interface DividerSegment {
  orient: 'h' | 'v'
  /** mm from the grid's top-left corner: the line's position, and the segment's start and length along it. */
  at: number
  start: number
  length: number
  width: number
  color: string
  style: string
}

const crossedAt = (t: BlockRecord, orient: 'h' | 'v', n: number, p: number) =>
  (t.merges ?? []).some((m) => (orient === 'v' ? m.c < n && n < m.c + m.colSpan && p >= m.r && p < m.r + m.rowSpan : m.r < n && n < m.r + m.rowSpan && p >= m.c && p < m.c + m.colSpan))

export function dividerSegments(t: BlockRecord, layout: TableViewLayout): DividerSegment[] {
  if (!t.dividerStyles || Object.keys(t.dividerStyles).length === 0) return []
  const out: DividerSegment[] = []
  const rows = rowCount(t)
  const cols = colCount(t)
  for (const orient of ['v', 'h'] as const) {
    const lines = orient === 'v' ? cols : rows
    const across = orient === 'v' ? rows : cols
    for (let n = 1; n < lines; n++) {
      for (let p = 0; p < across; p++) {
        const divider = dividerStyleAt(t, orient, n, p, p)
        if (!divider || crossedAt(t, orient, n, p)) continue
        const width = Math.max(0.05, divider.width ?? (t.borderWidth || t.outerBorderWidth || 0.26))
        const at = orient === 'v' ? layout.colX[n] : layout.rowY[n] - layout.spacers[n - 1]
        const start = orient === 'v' ? layout.rowY[p] : layout.colX[p]
        const length = orient === 'v' ? layout.rowHeights[p] : layout.colWidths[p]
        out.push({ orient, at, start, length, width, color: divider.color || t.borderColor || '#333', style: divider.style || 'solid' })
      }
    }
  }
  return out
}
