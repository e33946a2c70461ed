import type { PageRecord } from '../../layout/pagination/pageRecord'

export interface LaidBox {
  /** Page of the section the block lies on (its first page for a sliced table). */
  seq: number
  /** Section coordinates, mm: `y` counts from the top of the section's first page. */
  x: number
  y: number
  w: number
  h: number
}

/** The laid-out pages of one section, in page order. */
export function sectionPages(pages: readonly PageRecord[], section: number): PageRecord[] {
  return pages.filter((p) => p.section === section)
}

/** Body blocks of a section as pagination placed them, by block id. */
export function laidOutBoxes(pages: readonly PageRecord[], section: number): Map<string, LaidBox> {
  const boxes = new Map<string, LaidBox>()
  for (const page of sectionPages(pages, section)) {
    for (const laid of page.blocks) {
      const id = laid.block.id
      if (!id || boxes.has(id)) continue
      boxes.set(id, { seq: page.seq, x: laid.x, y: page.seq * page.h + laid.y, w: laid.w, h: laid.h })
    }
  }
  return boxes
}
