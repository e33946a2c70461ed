// The grips of a block open for typing: a side grip proposes a new left or right edge, the bottom
// grip a new height. The proposed edge snaps to the body and to neighbours, stays inside the body,
// and is applied once, when the grip is released.
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { BlockRecord } from '../../model/types'
import { roundTo } from '../../model/coerce'
import type { PageMetric } from '../pageArrangement'
import { entryBox, type FlowEntry, type MmBox } from '../interaction/flowEntries'
import { bodyCandidates, snapAxis, SNAP_MM } from '../interaction/snapping'

export interface GripProposal {
  patch: Partial<BlockRecord>
  /** The box it shows, in document-area mm. */
  box: MmBox
  guidesX: number[]
  guidesY: number[]
}

const guides = (g: number | null) => (g === null ? [] : [g])

/** A side grip: `x` and `w` are the frame's proposed left and width, in page mm. */
export function widthGrip(entries: readonly FlowEntry[], metrics: readonly PageMetric<PageRecord>[], entry: FlowEntry, value: { side: 'left' | 'right'; x: number; w: number }): GripProposal | null {
  const metric = metrics.find((m) => m.page === entry.page)
  if (!metric) return null
  const page = entry.page
  const cand = bodyCandidates(entries, metric, new Set([entry.lb.block.id]))
  const left0 = entry.leftMm + entry.lb.x
  const right0 = left0 + entry.lb.w
  if (value.side === 'right') {
    const s = snapAxis(entry.leftMm + value.x + value.w, 0, cand.xs, SNAP_MM)
    let right = entry.leftMm + value.x + value.w + s.shift
    let guide = s.guide
    const limit = metric.leftMm + page.w - page.marginRight
    if (right > limit) {
      right = limit
      guide = null
    }
    const w = roundTo(Math.max(10, right - left0), 1)
    return { patch: { w }, box: { ...entryBox(entry), w }, guidesX: guides(guide), guidesY: [] }
  }
  const s = snapAxis(entry.leftMm + value.x, 0, cand.xs, SNAP_MM)
  let left = entry.leftMm + value.x + s.shift
  let guide = s.guide
  const limit = metric.leftMm + page.marginLeft
  if (left < limit) {
    left = limit
    guide = null
  }
  const w = roundTo(Math.max(10, right0 - left), 1)
  return { patch: { x: roundTo(Math.max(0, left - metric.leftMm), 1), w }, box: { ...entryBox(entry), x: right0 - w, w }, guidesX: guides(guide), guidesY: [] }
}

/** The bottom grip: `h` is the frame's proposed height. */
export function heightGrip(entries: readonly FlowEntry[], metrics: readonly PageMetric<PageRecord>[], entry: FlowEntry, value: { h: number }): GripProposal | null {
  const metric = metrics.find((m) => m.page === entry.page)
  if (!metric) return null
  const top = entry.topMm + entry.lb.y
  const cand = bodyCandidates(entries, metric, new Set([entry.lb.block.id]))
  const s = snapAxis(top + value.h, 0, cand.ys, SNAP_MM)
  let bottom = top + value.h + s.shift
  let guide = s.guide
  const limit = metric.topMm + entry.page.h - entry.page.marginBottom
  if (bottom > limit) {
    bottom = limit
    guide = null
  }
  const h = roundTo(Math.max(4, bottom - top), 1)
  return { patch: { h, fixedHeight: true }, box: { ...entryBox(entry), h }, guidesX: [], guidesY: guides(guide) }
}
