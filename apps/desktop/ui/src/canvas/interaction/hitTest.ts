// Geometric hit tests: blocks are not DOM elements on the page, so every pointer decision is made
// against the laid-out boxes.
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { BlockRecord, DocumentRecord, HeaderFooterArea } from '../../model/types'
import { roundTo } from '../../model/coerce'
import type { PageMetric } from '../pageArrangement'
import { areaOf, chainOf, isGroupBlock, isLocked, metricAt, rotationOf, startsWith, type FlowEntry, type MmPoint } from './flowEntries'

export interface HitScope {
  doc: DocumentRecord | null
  /** Header/footer mode: only blocks of this area. */
  headerFooterEditing: HeaderFooterArea | null
  /** With the mode on: only blocks of this section (null = every section). */
  headerFooterSection: number | null
  activeGroupPath: readonly string[]
  /** Stacking order; higher is on top. */
  zOf: (b: BlockRecord) => number
}

export interface HitOptions {
  allowLocked?: boolean
  /** Test against this area instead of the mode's. */
  area?: HeaderFooterArea
}

/** Whether the point lies inside the block's box turned by its rotation about its top-left corner. */
export function insideEntry(e: FlowEntry, p: MmPoint): boolean {
  const ox = e.leftMm + e.lb.x
  const oy = e.topMm + e.lb.y
  const a = (-rotationOf(e.lb.block) * Math.PI) / 180
  const dx = p.x - ox
  const dy = p.y - oy
  const lx = dx * Math.cos(a) - dy * Math.sin(a)
  const ly = dx * Math.sin(a) + dy * Math.cos(a)
  return lx >= 0 && lx <= e.lb.w && ly >= 0 && ly <= e.lb.h
}

function inArea(scope: HitScope, e: FlowEntry, area: HeaderFooterArea | null): boolean {
  const own = areaOf(e.lb.block)
  if (!area) return own === null
  if (own !== area) return false
  return scope.headerFooterSection === null || scope.headerFooterSection === e.section
}

/** The topmost qualifying entry under the point; on equal z the later in page order. */
export function hitTest(entries: readonly FlowEntry[], p: MmPoint, scope: HitScope, options: HitOptions = {}): FlowEntry | null {
  const area = options.area ?? scope.headerFooterEditing
  let best: FlowEntry | null = null
  let bestZ = -Infinity
  for (const e of entries) {
    const b = e.lb.block
    if (isGroupBlock(b)) continue
    if (!inArea(scope, e, area)) continue
    if (scope.activeGroupPath.length > 0 && !startsWith(chainOf(scope.doc, e), scope.activeGroupPath)) continue
    if (isLocked(b) && !options.allowLocked) continue
    if (!insideEntry(e, p)) continue
    const z = scope.zOf(b)
    if (z >= bestZ) {
      best = e
      bestZ = z
    }
  }
  return best
}

/** Non-group descendants of a group that are laid out. */
export function laidOutMembers(doc: DocumentRecord | null, entries: readonly FlowEntry[], groupId: string): FlowEntry[] {
  return entries.filter((e) => !isGroupBlock(e.lb.block) && chainOf(doc, e).includes(groupId))
}

export interface GroupHit {
  entry: FlowEntry
  group: BlockRecord
  section: number
  members: FlowEntry[]
}

/** A hit on a member of a group one level below the entered path: that group is the target. */
export function groupMemberHit(entries: readonly FlowEntry[], p: MmPoint, scope: HitScope): GroupHit | null {
  const entry = hitTest(entries, p, scope, { allowLocked: true })
  if (!entry || !scope.doc) return null
  const chain = chainOf(scope.doc, entry)
  if (!startsWith(chain, scope.activeGroupPath)) return null
  const groupId = chain[scope.activeGroupPath.length]
  if (!groupId) return null
  const section = scope.doc.pages[entry.section]
  const group = section?.blocks.find((b) => b.id === groupId)
  if (!group) return null
  const members = laidOutMembers(scope.doc, entries, groupId)
  if (members.length === 0) return null
  return { entry, group, section: entry.section, members }
}

export interface BodyPoint {
  section: number
  x: number
  y: number
}

/**
 * A point on a page as a position along its section: x from the paper's left edge, y along the
 * section's pages laid end to end (page height per page), which is how floating blocks are placed.
 */
export function bodyPoint(metrics: readonly PageMetric<PageRecord>[], p: MmPoint): BodyPoint | null {
  const m = metricAt(metrics, p)
  if (!m) return null
  return { section: m.page.section, x: roundTo(p.x - m.leftMm, 1), y: roundTo(m.page.seq * m.page.h + p.y - m.topMm, 1) }
}

export interface HeaderFooterPoint {
  section: number
  page: PageRecord
  field: HeaderFooterArea
  x: number
  y: number
}

/** A point in a page's header or footer band, measured from the body's corner next to it. */
export function headerFooterPoint(metrics: readonly PageMetric<PageRecord>[], p: MmPoint): HeaderFooterPoint | null {
  const m = metricAt(metrics, p)
  if (!m) return null
  const page = m.page
  const ly = p.y - m.topMm
  const x = Math.min(Math.max(roundTo(p.x - m.leftMm - page.marginLeft, 1), -page.marginLeft), page.w - page.marginLeft - 1)
  if (ly <= page.marginTop) return { section: page.section, page, field: 'header', x, y: roundTo(ly - page.marginTop, 1) }
  if (ly >= page.h - page.marginBottom) return { section: page.section, page, field: 'footer', x, y: roundTo(ly - (page.h - page.marginBottom), 1) }
  return null
}

/** Whether the point lies on a page between its top and bottom margins. */
export function inBodyArea(metrics: readonly PageMetric<PageRecord>[], p: MmPoint): boolean {
  const m = metricAt(metrics, p)
  if (!m) return false
  const ly = p.y - m.topMm
  return ly > m.page.marginTop && ly < m.page.h - m.page.marginBottom
}
