import { round, sum } from './tableGrid'

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v))

export interface PlainLineDrag {
  /** "v": a column line (sizes are column widths); "h": a row line (row heights). */
  orient: 'v' | 'h'
  sizes: readonly number[]
  /** The line between band `index` and `index` + 1. */
  index: number
  /** Travel of the pointer along the axis, mm. */
  delta: number
  /** Which half of the line the grip was pressed on: before its middle the second band gives way. */
  side: 'before' | 'after'
  /** Row heights are scaled to the table height afterwards. */
  tableHeight?: number
}

/**
 * A line outside the selection moved: only its two neighbours share their combined size (columns
 * at least 6 mm, rows 0.1 mm). The new sizes, or undefined when the pair is too small to move.
 */
export function dragPlainLine(d: PlainLineDrag): number[] | undefined {
  const { sizes, index } = d
  if (index < 0 || index >= sizes.length - 1) return undefined
  const min = d.orient === 'v' ? 6 : 0.1
  const pair = sizes[index] + sizes[index + 1]
  if (pair < 2 * min) return undefined
  const next = [...sizes]
  if (d.side === 'before') {
    next[index + 1] = clamp(sizes[index + 1] - d.delta, min, pair - min)
    next[index] = pair - next[index + 1]
  } else {
    next[index] = clamp(sizes[index] + d.delta, min, pair - min)
    next[index + 1] = pair - next[index]
  }
  if (d.orient === 'v') return next.map((w) => round(w, 2))
  const total = d.tableHeight && d.tableHeight > 0 ? d.tableHeight : sum(next)
  const s = sum(next)
  return next.map((h) => round((h * total) / s, 1))
}

/**
 * A line dragged inside the selection snaps to any other line within 1.2 mm; `others` are the
 * positions of the lines it may snap to. Returns the snapped position.
 */
export function snapLinePosition(position: number, others: readonly number[], distance = 1.2): number {
  let best = position
  let gap = distance
  for (const p of others) {
    const g = Math.abs(p - position)
    if (g <= gap) {
      gap = g
      best = p
    }
  }
  return best
}
