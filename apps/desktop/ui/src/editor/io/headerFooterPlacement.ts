import type { DocumentRecord } from '../../model/types'
import { sectionMargins } from '../../model/geometry'
import { isGroup, isHeaderFooter } from '../blocks/blockTree'
import { effectiveSize, round1 } from '../blocks/sectionGeometry'

const TOLERANCE = 0.01

/**
 * Keeps header and footer blocks inside their margins: a body block above
 * the page becomes a header block, a header block above the top margin is
 * lowered to it, a footer block is held between the bottom margin line and
 * the paper edge. Returns the ids of the blocks that became header blocks, or
 * null when nothing changed.
 */
export function placeHeaderFooterBlocks(doc: DocumentRecord): { changed: boolean; madeHeader: string[] } {
  let changed = false
  const madeHeader: string[] = []
  for (const section of doc.pages) {
    const margins = sectionMargins(section)
    for (const b of section.blocks) {
      if (isGroup(b)) continue
      if (!isHeaderFooter(b) && b.y < -TOLERANCE) {
        b.headerFooterArea = 'header'
        madeHeader.push(b.id)
        changed = true
      }
      if (b.headerFooterArea === 'header' && b.y < -margins.top) {
        b.y = round1(-margins.top)
        changed = true
      } else if (b.headerFooterArea === 'footer') {
        const max = Math.max(0, margins.bottom - effectiveSize(b).h)
        const held = Math.min(max, Math.max(0, b.y))
        if (Math.abs(held - b.y) > TOLERANCE) {
          b.y = round1(held)
          changed = true
        }
      }
    }
  }
  return { changed, madeHeader }
}
