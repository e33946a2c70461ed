import { normaliseBlock } from '../../src/model/blockNormalise'
import type { BlockRecord } from '../../src/model/types'
import type { LaidOutBlock, PageRecord } from '../../src/layout/pagination/pageRecord'
import { pageContext, type PaintContext, type PaintNode } from '../../src/painter'

/** 4 px per mm and 2 px per pt keep expected values easy to read. */
export function testContext(extra: Partial<PaintContext> = {}): PaintContext {
  return { ...pageContext(1, { scheduleDraw: () => {} }), mmpx: (mm) => mm * 4, ptpx: (pt) => pt * 2, ...extra }
}

export function blockOf(fields: Record<string, unknown>): BlockRecord {
  return normaliseBlock({ layout: 'float', ...fields }) as BlockRecord
}

export function laidOf(fields: Record<string, unknown>, extra: Partial<LaidOutBlock> = {}): LaidOutBlock {
  const block = blockOf(fields)
  return { block, x: block.x, y: block.y, w: block.w, h: block.h, ...extra }
}

export function pageOf(extra: Partial<PageRecord> = {}): PageRecord {
  return {
    section: 0, seq: 0, pageNo: 1, paper: 'A4L', w: 297, h: 210,
    marginTop: 15, marginRight: 15, marginBottom: 15, marginLeft: 15,
    headerH: 0, footerH: 0, header: '', footer: '', headerFooterBlocks: [], blocks: [],
    ...extra,
  }
}

/** Every node, depth first in paint order. */
export function allNodes(nodes: readonly PaintNode[]): PaintNode[] {
  const out: PaintNode[] = []
  const visit = (list: readonly PaintNode[]) => {
    for (const node of list) {
      out.push(node)
      if (node.tag === 'Group' || node.tag === 'Box') visit(node.children as PaintNode[])
    }
  }
  visit(nodes)
  return out
}

export function ofTag<T extends PaintNode['tag']>(nodes: readonly PaintNode[], tag: T): Extract<PaintNode, { tag: T }>[] {
  return allNodes(nodes).filter((n): n is Extract<PaintNode, { tag: T }> => n.tag === tag)
}

export const textsOf = (nodes: readonly PaintNode[]): string[] => ofTag(nodes, 'Text').map((t) => t.text)
