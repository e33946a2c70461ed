// Snapping a dragged box to the page body and to its neighbours on the same row of pages, with the
// guide line that shows what it snapped to.
import type { PageRecord } from '../../layout/pagination/pageRecord'
import { entryBox, type FlowEntry, type MmBox } from './flowEntries'

export const SNAP_MM = 1.5

export interface AxisSnap {
  /** Shift to apply to the box along the axis. */
  shift: number
  /** Where the guide is drawn, or null when nothing is near enough. */
  guide: number | null
}

/**
 * Compares the box's three edges (start, centre, end) with every candidate; the nearest pair within
 * `limit` wins (a later pair on ties when `laterWins`).
 */
export function snapAxis(start: number, size: number, candidates: readonly number[], limit = SNAP_MM, laterWins = false): AxisSnap {
  const own = [start, start + size / 2, start + size]
  let best: AxisSnap = { shift: 0, guide: null }
  let bestD = Infinity
  for (const c of candidates) {
    for (const o of own) {
      const d = Math.abs(c - o)
      if (d > limit + 1e-9) continue
      if (d < bestD || (laterWins && d === bestD)) {
        bestD = d
        best = { shift: c - o, guide: c }
      }
    }
  }
  return best
}

/** The page body's edges and centre, and those of other entries on pages of the same row. */
export function bodyCandidates(
  entries: readonly FlowEntry[],
  page: { page: PageRecord; topMm: number; leftMm: number },
  excluded: ReadonlySet<string>,
): { xs: number[]; ys: number[] } {
  const p = page.page
  const left = page.leftMm + p.marginLeft
  const right = page.leftMm + p.w - p.marginRight
  const top = page.topMm + p.marginTop
  const bottom = page.topMm + p.h - p.marginBottom
  const xs = [left, (left + right) / 2, right]
  const ys = [top, (top + bottom) / 2, bottom]
  for (const e of entries) {
    if (excluded.has(e.lb.block.id) || e.lb.block.kind === 'group' || e.lb.block.headerFooterArea) continue
    if (Math.abs(e.topMm - page.topMm) > 1e-6) continue
    const b = entryBox(e)
    xs.push(b.x, b.x + b.w / 2, b.x + b.w)
    ys.push(b.y, b.y + b.h / 2, b.y + b.h)
  }
  return { xs, ys }
}

export interface SnappedMove {
  dx: number
  dy: number
  guidesX: number[]
  guidesY: number[]
}

/** A body block dragged by (dx, dy) from its box at the press, snapped on both axes. */
export function snapBodyMove(box: MmBox, dx: number, dy: number, candidates: { xs: number[]; ys: number[] }): SnappedMove {
  const sx = snapAxis(box.x + dx, box.w, candidates.xs)
  const sy = snapAxis(box.y + dy, box.h, candidates.ys)
  return {
    dx: dx + sx.shift,
    dy: dy + sy.shift,
    guidesX: sx.guide === null ? [] : [sx.guide],
    guidesY: sy.guide === null ? [] : [sy.guide],
  }
}
