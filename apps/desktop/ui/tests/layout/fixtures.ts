import { normaliseDocument } from '../../src/model/documentNormalise'
import type { BlockRecord, DocumentRecord, SectionRecord } from '../../src/model/types'

/** A normalised document from a few sections given in stored form. */
export function docOf(sections: Record<string, unknown>[], paper = 'A4L'): DocumentRecord {
  return normaliseDocument({ title: 't', paper, pages: sections })
}

export function sectionOf(blocks: Record<string, unknown>[], extra: Record<string, unknown> = {}): Record<string, unknown> {
  return { role: 'content', margin: 15, blocks, ...extra }
}

/** A floating or flow box that needs no text measurement. */
export function boxBlock(id: string, x: number, y: number, w: number, h: number, extra: Record<string, unknown> = {}) {
  return { id, kind: 'shape', layout: 'flow', x, y, w, h, ...extra }
}

export function ids(blocks: { block: BlockRecord }[]): string[] {
  return blocks.map((b) => b.block.id)
}

export type { DocumentRecord, SectionRecord }
