// What a finished drag of blocks asks the editor for: a patch, a move to another section, or
// several moves at once.
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { BlockRecord } from '../../model/types'
import { roundTo } from '../../model/coerce'
import type { PageMetric } from '../pageArrangement'
import { entryBox, metricAt, type FlowEntry } from './flowEntries'
import { snapAxis, type SnappedMove } from './snapping'

export interface CoMover {
  section: number
  block: string
  x: number
  y: number
}

export type MoveOutcome =
  | { kind: 'patch'; section: number; block: string; patch: Partial<BlockRecord> }
  | { kind: 'move-section'; from: number; block: string; to: number; x: number; y: number }
  | { kind: 'move-many'; moves: CoMover[] }

const r1 = (v: number) => roundTo(v, 1)

/**
 * A model y for a block whose top lies `localTop` below the top of page `seq` of its section:
 * floating blocks count whole page heights, flowing ones only the body heights the flow fills.
 */
export function sectionY(page: PageRecord, localTop: number, float: boolean): number {
  const perPage = float ? page.h : page.h - page.marginTop - page.marginBottom
  return page.seq * perPage + localTop
}

/** The page holding the box's new centre, else the page whose top or bottom edge is nearest to it. */
export function dropPage(metrics: readonly PageMetric<PageRecord>[], cx: number, cy: number): PageMetric<PageRecord> | null {
  const inside = metricAt(metrics, { x: cx, y: cy })
  if (inside) return inside
  let best: PageMetric<PageRecord> | null = null
  let bestD = Infinity
  for (const m of metrics) {
    const d = Math.min(Math.abs(m.topMm - cy), Math.abs(m.topMm + m.page.h - cy))
    if (d < bestD) {
      bestD = d
      best = m
    }
  }
  return best
}

/** One body block released after a move by (dx, dy) mm. */
export function bodyRelease(metrics: readonly PageMetric<PageRecord>[], entry: FlowEntry, dx: number, dy: number): MoveOutcome {
  const b = entry.lb.block
  const box = entryBox(entry)
  const float = b.layout === 'float'
  const target = dropPage(metrics, box.x + dx + box.w / 2, box.y + dy + box.h / 2)
  if (target && target.page.section !== entry.section) {
    const top = box.y + dy - target.topMm
    return {
      kind: 'move-section',
      from: entry.section,
      block: b.id,
      to: target.page.section,
      x: r1(box.x + dx - target.leftMm),
      y: r1(sectionY(target.page, top, float)),
    }
  }
  const y = float ? entry.page.seq * entry.page.h + entry.lb.y + dy : Math.max(0, (b.y ?? 0) + dy)
  return { kind: 'patch', section: entry.section, block: b.id, patch: { x: r1((b.x ?? 0) + dx), y: r1(y) } }
}

/** Several blocks moved together: each keeps its offset from the others. */
export function manyRelease(members: readonly CoMover[], dx: number, dy: number): MoveOutcome {
  return { kind: 'move-many', moves: members.map((m) => ({ ...m, x: r1(m.x + dx), y: r1(m.y + dy) })) }
}

const HF_SNAP_MM = 1.51

/**
 * A header or footer block dragged by (dx, dy): confined to its band and horizontally to the
 * paper, snapped to the band's and body's edges and to blocks of the same area on its page.
 * Returns the new model position (x from the body's left edge, y from the body's edge next to the
 * band) with the guides in document-area mm.
 */
export function headerFooterMove(entries: readonly FlowEntry[], entry: FlowEntry, dx: number, dy: number): { x: number; y: number } & Omit<SnappedMove, 'dx' | 'dy'> {
  const b = entry.lb.block
  const page = entry.page
  const header = b.headerFooterArea === 'header'
  const bodyLeft = page.marginLeft
  const edgeY = header ? page.marginTop : page.h - page.marginBottom
  const w = entry.lb.w
  const h = entry.lb.h
  const bodyW = page.w - page.marginLeft - page.marginRight
  const xs = [-page.marginLeft, 0, bodyW / 2, bodyW, page.w - page.marginLeft]
  const ys = header ? [-page.marginTop, 0, -page.marginTop / 2] : [0, page.marginBottom, page.marginBottom / 2]
  for (const e of entries) {
    if (e === entry || e.page !== page || e.lb.block.headerFooterArea !== b.headerFooterArea || e.lb.block.id === b.id) continue
    xs.push(e.lb.x - bodyLeft, e.lb.x - bodyLeft + e.lb.w / 2, e.lb.x - bodyLeft + e.lb.w)
    ys.push(e.lb.y - edgeY, e.lb.y - edgeY + e.lb.h / 2, e.lb.y - edgeY + e.lb.h)
  }
  const rawX = entry.lb.x - bodyLeft + dx
  const rawY = entry.lb.y - edgeY + dy
  const sx = snapAxis(rawX, w, xs, HF_SNAP_MM, true)
  const sy = snapAxis(rawY, h, ys, HF_SNAP_MM, true)
  const snappedX = rawX + sx.shift
  const snappedY = rawY + sy.shift
  const x = Math.min(Math.max(snappedX, -page.marginLeft), Math.max(0, page.w - page.marginLeft - w))
  const [lowY, highY] = header ? [-page.marginTop, -h] : [0, page.marginBottom - h]
  const y = Math.min(Math.max(snappedY, lowY), Math.max(lowY, highY))
  const guidesX = sx.guide !== null && Math.abs(x - snappedX) <= 0.01 ? [entry.leftMm + bodyLeft + sx.guide] : []
  const guidesY = sy.guide !== null && Math.abs(y - snappedY) <= 0.01 ? [entry.topMm + edgeY + sy.guide] : []
  return { x: r1(x), y: r1(y), guidesX, guidesY }
}
