import type { DocumentRecord } from '../../model/types'
import type { PaginationResult } from '../../layout/pagination/pageRecord'
import { isDataTable } from '../../layout/pagination'
import { isBodyBlock } from '../blocks/blockTree'
import { round1 } from '../blocks/sectionGeometry'

/**
 * Turns flow blocks into floating ones where pagination placed them; tables
 * fed by table data keep flowing. Returns whether any block changed.
 */
export function makeFlowBlocksFloat(doc: DocumentRecord, layout: (doc: DocumentRecord) => PaginationResult): boolean {
  const flowing = doc.pages.some((s) => s.blocks.some((b) => isBodyBlock(b) && b.layout !== 'float'))
  if (!flowing) return false
  const placed = new Map<string, { x: number; y: number }>()
  for (const page of layout(doc).pages) {
    for (const laid of page.blocks) {
      if (laid.block.id && !placed.has(laid.block.id)) placed.set(laid.block.id, { x: laid.x, y: page.seq * page.h + laid.y })
    }
  }
  let changed = false
  for (const section of doc.pages) {
    for (const b of section.blocks) {
      if (!isBodyBlock(b) || b.layout === 'float' || isDataTable(b)) continue
      const at = placed.get(b.id)
      if (at) {
        b.x = round1(at.x)
        b.y = round1(at.y)
      } else b.y = 0
      b.layout = 'float'
      changed = true
    }
  }
  return changed
}
