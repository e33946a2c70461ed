// Box selection: which blocks a dragged rectangle takes.
import type { DocumentRecord } from '../../model/types'
import { chainOf, entryBox, isGroupBlock, isLocked, startsWith, type FlowEntry, type MmBox } from './flowEntries'

/** A pointer must travel this far (px, along either axis) before a marquee starts. */
export const MARQUEE_START_PX = 4

/** The rectangle spanned by two points, normalised. */
export function spanBox(a: { x: number; y: number }, b: { x: number; y: number }): MmBox {
  return { x: Math.min(a.x, b.x), y: Math.min(a.y, b.y), w: Math.abs(a.x - b.x), h: Math.abs(a.y - b.y) }
}

const overlaps = (a: MmBox, b: MmBox): boolean => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h

/**
 * Unlocked laid-out body blocks whose unrotated box strictly overlaps the rectangle: inside the
 * entered group when one is entered, else only top-level blocks. Each block once, in page order.
 */
export function marqueePicks(
  doc: DocumentRecord | null,
  entries: readonly FlowEntry[],
  rect: MmBox,
  activeGroupPath: readonly string[],
): { section: number; block: string }[] {
  const seen = new Set<string>()
  const out: { section: number; block: string }[] = []
  for (const e of entries) {
    const b = e.lb.block
    if (isGroupBlock(b) || isLocked(b) || seen.has(b.id) || b.headerFooterArea) continue
    if (activeGroupPath.length > 0) {
      const chain = chainOf(doc, e)
      if (!startsWith(chain, activeGroupPath)) continue
    } else if (b.parentId) continue
    if (!overlaps(entryBox(e), rect)) continue
    seen.add(b.id)
    out.push({ section: e.section, block: b.id })
  }
  return out
}
