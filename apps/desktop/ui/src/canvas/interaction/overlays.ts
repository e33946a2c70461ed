// Boxes the canvas lays over the pages: selection frames, the group frame, header and footer
// masks, template fill zones and body corner marks, all in document-area millimetres.
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { BlockRecord, DocumentRecord, HeaderFooterArea } from '../../model/types'
import { isLineLike } from '../../shapes'
import type { PageMetric } from '../pageArrangement'
import { entryBox, isGroupBlock, rotationOf, type FlowEntry, type MmBox } from './flowEntries'
import { laidOutMembers } from './hitTest'

export interface OverlayBox extends MmBox {
  id: string
  rotation: number
  primary?: boolean
  locked?: boolean
}

const isLineShape = (b: BlockRecord) => b.kind === 'shape' && typeof b.shape === 'string' && isLineLike(b.shape)

const boxOf = (e: FlowEntry, extra: Partial<OverlayBox> = {}): OverlayBox => ({
  ...entryBox(e), id: e.lb.block.id, rotation: rotationOf(e.lb.block), locked: e.lb.block.locked === true, ...extra,
})

/** A frame per selected block: one per slice for a table laid out on several pages, else its first entry. */
export function selectionBoxes(entries: readonly FlowEntry[], ids: readonly string[], primaryId: string | null): OverlayBox[] {
  const out: OverlayBox[] = []
  for (const id of ids) {
    const own = entries.filter((e) => e.lb.block.id === id)
    if (own.length === 0 || isLineShape(own[0].lb.block) || isGroupBlock(own[0].lb.block)) continue
    const shown = own[0].lb.block.kind === 'table' ? own : own.slice(0, 1)
    for (const e of shown) out.push(boxOf(e, { primary: id === primaryId }))
  }
  return out
}

/**
 * The frame around a selected group: the first selected group with laid-out members, else two or
 * more selected blocks that share one parent.
 */
export function groupSelectionBox(doc: DocumentRecord | null, entries: readonly FlowEntry[], ids: readonly string[]): MmBox | null {
  if (!doc) return null
  const bound = (members: FlowEntry[]): MmBox | null => {
    if (members.length === 0) return null
    const boxes = members.map(entryBox)
    const x = Math.min(...boxes.map((b) => b.x))
    const y = Math.min(...boxes.map((b) => b.y))
    return { x, y, w: Math.max(...boxes.map((b) => b.x + b.w)) - x, h: Math.max(...boxes.map((b) => b.y + b.h)) - y }
  }
  for (const id of ids) {
    const found = doc.pages.flatMap((s) => s.blocks).find((b) => b.id === id)
    if (found && isGroupBlock(found)) {
      const box = bound(laidOutMembers(doc, entries, id))
      if (box) return box
    }
  }
  if (ids.length < 2) return null
  const chosen = entries.filter((e) => ids.includes(e.lb.block.id))
  const parents = new Set(ids.map((id) => chosen.find((e) => e.lb.block.id === id)?.lb.block.parentId ?? null))
  if (parents.size !== 1 || parents.has(null)) return null
  const seen = new Set<string>()
  return bound(chosen.filter((e) => !seen.has(e.lb.block.id) && seen.add(e.lb.block.id)))
}

export interface BandMask extends MmBox {
  kind: 'dim' | 'frame'
}

/**
 * Header/footer mode: the body and the other band of every page are dimmed; the edited band too on
 * a first page that shows no header or footer and, when one section is being edited, on the pages
 * of the others; elsewhere the edited band gets a frame.
 */
export function headerFooterMasks(
  doc: DocumentRecord | null,
  metrics: readonly PageMetric<PageRecord>[],
  area: HeaderFooterArea,
  section: number | null,
): BandMask[] {
  const out: BandMask[] = []
  for (const m of metrics) {
    const p = m.page
    const header = { x: m.leftMm, y: m.topMm, w: p.w, h: p.marginTop }
    const footer = { x: m.leftMm, y: m.topMm + p.h - p.marginBottom, w: p.w, h: p.marginBottom }
    const body = { x: m.leftMm, y: m.topMm + p.marginTop, w: p.w, h: p.h - p.marginTop - p.marginBottom }
    const [edited, other] = area === 'header' ? [header, footer] : [footer, header]
    out.push({ ...body, kind: 'dim' }, { ...other, kind: 'dim' })
    const firstPlain = p.seq === 0 && doc?.pages[p.section]?.firstPageDifferent === true
    const elsewhere = section !== null && p.section !== section
    out.push({ ...edited, kind: firstPlain || elsewhere ? 'dim' : 'frame' })
  }
  return out
}

/** The four corners of every page's body, where the L-shaped marks sit. */
export function bodyCorners(metrics: readonly PageMetric<PageRecord>[]): { x: number; y: number; corner: 'tl' | 'tr' | 'bl' | 'br' }[] {
  return metrics.flatMap((m) => {
    const p = m.page
    const l = m.leftMm + p.marginLeft
    const r = m.leftMm + p.w - p.marginRight
    const t = m.topMm + p.marginTop
    const b = m.topMm + p.h - p.marginBottom
    return [
      { x: l, y: t, corner: 'tl' as const },
      { x: r, y: t, corner: 'tr' as const },
      { x: l, y: b, corner: 'bl' as const },
      { x: r, y: b, corner: 'br' as const },
    ]
  })
}

/**
 * Blocks of the edited block's page and area stacked above it: where they cover it (their whole
 * box when either is turned), so that they stay reachable through the editing overlay.
 */
export function stackedAbove(entries: readonly FlowEntry[], edited: FlowEntry, zOf: (b: BlockRecord) => number): OverlayBox[] {
  const own = entryBox(edited)
  const z = zOf(edited.lb.block)
  const area = edited.lb.block.headerFooterArea ?? null
  const out: OverlayBox[] = []
  for (const e of entries) {
    const b = e.lb.block
    if (e.page !== edited.page || b.id === edited.lb.block.id || isGroupBlock(b) || (b.headerFooterArea ?? null) !== area || zOf(b) <= z) continue
    const box = entryBox(e)
    const turned = rotationOf(b) !== 0 || rotationOf(edited.lb.block) !== 0
    if (turned) {
      out.push(boxOf(e))
      continue
    }
    const x = Math.max(own.x, box.x)
    const y = Math.max(own.y, box.y)
    const w = Math.min(own.x + own.w, box.x + box.w) - x
    const h = Math.min(own.y + own.h, box.y + box.h) - y
    if (w > 0 && h > 0) out.push({ ...boxOf(e), x, y, w, h })
  }
  return out
}
