// Every laid-out block of every page with its page's corner in document-area millimetres: what the
// canvas hit-tests, snaps against and lays its overlays over.
import type { LaidOutBlock, PageRecord } from '../../layout/pagination/pageRecord'
import type { BlockRecord, DocumentRecord, HeaderFooterArea } from '../../model/types'
import { ancestorChain } from '../../editor/blocks/blockTree'
import type { PageMetric } from '../pageArrangement'

export interface FlowEntry {
  lb: LaidOutBlock
  page: PageRecord
  topMm: number
  leftMm: number
  section: number
}

export interface MmPoint {
  x: number
  y: number
}

export interface MmBox {
  x: number
  y: number
  w: number
  h: number
}

interface PageEntries {
  topMm: number
  leftMm: number
  entries: FlowEntry[]
}

// A laid-out page never changes, so its entries are made once per place it takes: a key press that
// lays out one page again makes the entries of that page, not of every page.
const entriesOfPage = new WeakMap<PageRecord, PageEntries>()

/** The page's entries, body blocks first; the same array while the page keeps its place. */
export function pageEntries(m: PageMetric<PageRecord>): FlowEntry[] {
  const known = entriesOfPage.get(m.page)
  if (known && known.topMm === m.topMm && known.leftMm === m.leftMm) return known.entries
  const entries = [...m.page.blocks, ...m.page.headerFooterBlocks].map((lb) => ({ lb, page: m.page, topMm: m.topMm, leftMm: m.leftMm, section: m.page.section }))
  entriesOfPage.set(m.page, { topMm: m.topMm, leftMm: m.leftMm, entries })
  return entries
}

/** Body blocks first, then header and footer blocks, page after page. */
export function flowEntries(metrics: readonly PageMetric<PageRecord>[]): FlowEntry[] {
  const out: FlowEntry[] = []
  for (const m of metrics) for (const entry of pageEntries(m)) out.push(entry)
  return out
}

/** The entry's box in document-area millimetres. */
export const entryBox = (e: FlowEntry): MmBox => ({ x: e.leftMm + e.lb.x, y: e.topMm + e.lb.y, w: e.lb.w, h: e.lb.h })

export const isLocked = (b: BlockRecord): boolean => b.locked === true
export const isGroupBlock = (b: BlockRecord): boolean => b.kind === 'group'
export const areaOf = (b: BlockRecord): HeaderFooterArea | null =>
  b.headerFooterArea === 'header' || b.headerFooterArea === 'footer' ? b.headerFooterArea : null

/** Ids of the groups holding the entry's block, outermost first. */
export function chainOf(doc: DocumentRecord | null, e: FlowEntry): string[] {
  const section = doc?.pages[e.section]
  if (!section) return []
  const model = section.blocks.find((b) => b.id === e.lb.block.id) ?? e.lb.block
  return ancestorChain(section, model)
}

export const startsWith = (chain: readonly string[], path: readonly string[]): boolean =>
  path.every((id, i) => chain[i] === id)

/** The block's clockwise rotation in degrees, 0 when below 0.0001. */
export function rotationOf(b: BlockRecord): number {
  const raw = typeof b.rotation === 'number' && Number.isFinite(b.rotation) ? b.rotation % 360 : 0
  return Math.abs(raw) < 0.0001 ? 0 : raw
}

/** The page whose rectangle holds the point, or null. */
export function metricAt<P extends PageRecord>(metrics: readonly PageMetric<P>[], p: MmPoint): PageMetric<P> | null {
  for (const m of metrics) {
    if (p.x >= m.leftMm && p.x <= m.leftMm + m.page.w && p.y >= m.topMm && p.y <= m.topMm + m.page.h) return m
  }
  return null
}

/** The page containing the point, else the nearest by straight-line distance to its rectangle. */
export function nearestMetric<P extends PageRecord>(metrics: readonly PageMetric<P>[], p: MmPoint): PageMetric<P> | null {
  let best: PageMetric<P> | null = null
  let bestD = Infinity
  for (const m of metrics) {
    const dx = Math.max(m.leftMm - p.x, 0, p.x - (m.leftMm + m.page.w))
    const dy = Math.max(m.topMm - p.y, 0, p.y - (m.topMm + m.page.h))
    const d = Math.hypot(dx, dy)
    if (d < bestD) {
      bestD = d
      best = m
    }
  }
  return best
}
