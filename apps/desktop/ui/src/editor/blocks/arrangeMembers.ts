import type { BlockRecord, DocumentRecord } from '../../model/types'
import { gridRowHeights, tableHeight } from '../../layout/pagination'
import { isTextBlock } from '../../layout/pagination/blockText'
import { change, selectedIdsOf, type EditorCore } from '../selection/editorCore'
import { findBlock } from './blockTree'
import { effectiveSize, round1, sectionFrame, type SectionFrame } from './sectionGeometry'

export type AlignDirection = 'left' | 'center' | 'right' | 'top' | 'middle' | 'bottom'

export interface ArrangeMembers {
  alignBlock(dir: AlignDirection): void
  distributeBlock(axis: 'horizontal' | 'vertical'): void
  matchSize(dim: 'width' | 'height'): void
}

interface Sized {
  block: BlockRecord
  w: number
  h: number
}

/** The selected blocks of the primary block's section, primary first, with their effective sizes. */
export function arrangeSelection(core: EditorCore): { section: number; items: Sized[] } | null {
  const doc = core.doc.value
  const primary = core.primary.value
  if (!doc || !primary || !findBlock(doc, primary.id)) return null
  const section = findBlock(doc, primary.id)!.section
  const items: Sized[] = []
  for (const id of selectedIdsOf(core)) {
    const found = findBlock(doc, id)
    if (found && found.section === section) items.push({ block: found.block, ...effectiveSize(found.block) })
  }
  return { section, items }
}

/** The span one block may be aligned within when it is aligned to the page. */
function pageSpan(frame: SectionFrame, item: Sized): { x0: number; x1: number; y0: number; y1: number } {
  const { margins, paperW, paperH } = frame
  const area = item.block.headerFooterArea
  if (area === 'header' || area === 'footer') {
    const [y0, y1] = area === 'header' ? [-margins.top, Math.max(-margins.top, -item.h)] : [0, Math.max(0, margins.bottom - item.h)]
    return { x0: -margins.left, x1: paperW - margins.left - item.w, y0, y1 }
  }
  return { x0: margins.left, x1: paperW - margins.right - item.w, y0: margins.top, y1: paperH - margins.bottom - item.h }
}

function alignOne(doc: DocumentRecord, sectionIndex: number, item: Sized, dir: AlignDirection): void {
  const span = pageSpan(sectionFrame(doc, doc.pages[sectionIndex]), item)
  const pick = { left: span.x0, center: (span.x0 + span.x1) / 2, right: span.x1, top: span.y0, middle: (span.y0 + span.y1) / 2, bottom: span.y1 }[dir]
  if (dir === 'left' || dir === 'center' || dir === 'right') item.block.x = round1(pick)
  else item.block.y = round1(pick)
}

function alignToPrimary(primary: Sized, item: Sized, dir: AlignDirection): void {
  const p = primary.block
  switch (dir) {
    case 'left': item.block.x = round1(p.x); break
    case 'center': item.block.x = round1(p.x + (primary.w - item.w) / 2); break
    case 'right': item.block.x = round1(p.x + primary.w - item.w); break
    case 'top': item.block.y = round1(p.y); break
    case 'middle': item.block.y = round1(p.y + (primary.h - item.h) / 2); break
    case 'bottom': item.block.y = round1(p.y + primary.h - item.h); break
  }
}

/** Gives a block the primary's height; a table scales its rows to it. */
function matchHeight(target: BlockRecord, height: number): void {
  if (target.kind === 'table') {
    const total = tableHeight(target)
    const rows = gridRowHeights(target)
    if (rows.length === 0 || !(total > 0)) return
    const scaled = rows.map((r) => Math.max(1, round1((r * height) / total)))
    target.rowHeights = scaled
    target.rowHeight = 0
    target.h = round1(scaled.reduce((a, b) => a + b, 0))
    return
  }
  target.h = round1(Math.max(4, height))
  if (isTextBlock(target)) target.fixedHeight = true
}

export function createArrangeMembers(core: EditorCore): ArrangeMembers {
  return {
    alignBlock(dir) {
      const doc = core.doc.value
      const selection = arrangeSelection(core)
      if (!doc || !selection || selection.items.length === 0) return
      const [primary, ...others] = selection.items
      change(core, () => {
        if (others.length === 0) alignOne(doc, selection.section, primary, dir)
        else for (const item of others) alignToPrimary(primary, item, dir)
      })
    },
    distributeBlock(axis) {
      const selection = arrangeSelection(core)
      if (!selection || selection.items.length < 3) return
      const horizontal = axis === 'horizontal'
      const start = (i: Sized) => (horizontal ? i.block.x : i.block.y)
      const size = (i: Sized) => (horizontal ? i.w : i.h)
      const sorted = [...selection.items].sort((a, b) => start(a) - start(b))
      const first = start(sorted[0])
      const last = sorted[sorted.length - 1]
      const gap = (start(last) + size(last) - first - sorted.reduce((s, i) => s + size(i), 0)) / (sorted.length - 1)
      change(core, () => {
        let at = first
        for (const item of sorted) {
          if (horizontal) item.block.x = round1(at)
          else item.block.y = round1(at)
          at += size(item) + gap
        }
      })
    },
    matchSize(dim) {
      const selection = arrangeSelection(core)
      if (!selection || selection.items.length < 2) return
      const [primary, ...others] = selection.items
      change(core, () => {
        for (const item of others) {
          if (dim === 'width') item.block.w = round1(Math.max(10, primary.w))
          else matchHeight(item.block, primary.h)
        }
      })
    },
  }
}
