import type { BlockRecord, DocumentRecord, SectionRecord } from '../../model/types'
import { sectionMargins, type Margins } from '../../model/geometry'
import { paperSize, sectionPaper } from '../../model/papers'
import { roundTo } from '../../model/coerce'
import { blockHeight, blockWidth } from '../../layout/pagination'
import { isBodyBlock } from './blockTree'

export interface SectionFrame {
  paperW: number
  paperH: number
  margins: Margins
  /** Paper width less the side margins, at least 20 mm. */
  contentW: number
}

export function sectionFrame(doc: DocumentRecord, section: SectionRecord): SectionFrame {
  const size = paperSize(sectionPaper(doc, section))
  const margins = sectionMargins(section)
  return {
    paperW: size.width,
    paperH: size.height,
    margins,
    contentW: Math.max(20, size.width - margins.left - margins.right),
  }
}

export const round1 = (v: number): number => roundTo(v, 1)

/** Effective width and height of a block (auto-width text measured, tables from their rows). */
export function effectiveSize(block: BlockRecord): { w: number; h: number } {
  const w = blockWidth(block)
  return { w, h: blockHeight(block, w) }
}

/** 2 mm below the top margin or the lowest bottom edge of the section's body blocks. */
export function nextFreeY(doc: DocumentRecord, section: SectionRecord): number {
  let bottom = sectionFrame(doc, section).margins.top
  for (const b of section.blocks) {
    if (!isBodyBlock(b)) continue
    bottom = Math.max(bottom, b.y + effectiveSize(b).h)
  }
  return round1(bottom + 2)
}

/** Where a new block of height h goes in a header or footer. */
export function areaY(area: 'header' | 'footer', margins: Margins, h: number): number {
  return area === 'header' ? Math.max(-margins.top, -(margins.top + h) / 2) : Math.max(0, (margins.bottom - h) / 2)
}
