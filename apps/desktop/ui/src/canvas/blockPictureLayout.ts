// The geometry of a picture of blocks: which part of each page it shows, the pixel ratio (about
// 300 dots per inch, bounded in pixels) and how the parts stack.
import type { PageRecord } from '../layout/pagination/pageRecord'

/** Most pixels one painted page may have. */
export const MAX_PICTURE_PIXELS = 64_000_000
export const EMPTY_PICTURE = '生成图片失败：结果为空'

/** The pixel ratio that gives about 300 dpi at this many screen px per mm, within 2 to 8. */
export const pictureRatio = (pxPerMm: number): number => Math.min(8, Math.max(2, 11.811 / pxPerMm))

/** The ratio lowered so that an area of this many css px stays within the pixel bound. */
export function boundedRatio(ratio: number, cssArea: number): number {
  return cssArea * ratio * ratio <= MAX_PICTURE_PIXELS ? ratio : Math.sqrt(MAX_PICTURE_PIXELS / cssArea)
}

export interface MmRect {
  x: number
  y: number
  w: number
  h: number
}

/** The union of the page's boxes of the ids, widened by 2 mm and clipped to the page; null without any. */
export function pagePart(page: PageRecord, ids: ReadonlySet<string>): MmRect | null {
  const boxes = [...page.blocks, ...page.headerFooterBlocks].filter((l) => ids.has(l.block.id))
  if (boxes.length === 0) return null
  const x0 = Math.max(0, Math.min(...boxes.map((b) => b.x)) - 2)
  const y0 = Math.max(0, Math.min(...boxes.map((b) => b.y)) - 2)
  const x1 = Math.min(page.w, Math.max(...boxes.map((b) => b.x + b.w)) + 2)
  const y1 = Math.min(page.h, Math.max(...boxes.map((b) => b.y + b.h)) + 2)
  return x1 > x0 && y1 > y0 ? { x: x0, y: y0, w: x1 - x0, h: y1 - y0 } : null
}

/** Where each part goes on the stacked picture: as wide as the widest, one under the other. */
export function stackLayout(parts: readonly { width: number; height: number }[]): { width: number; height: number; tops: number[] } {
  const tops: number[] = []
  let height = 0
  for (const p of parts) {
    tops.push(height)
    height += p.height
  }
  return { width: Math.max(0, ...parts.map((p) => p.width)), height, tops }
}

/**
 * The ratio for these page parts: about 300 dpi, lowered so that every painted page and the whole
 * stacked picture stay within the pixel bound.
 */
export function partsRatio(pages: readonly { page: { w: number; h: number }; part: MmRect }[], k: number): number {
  let ratio = pictureRatio(k)
  for (const { page } of pages) ratio = boundedRatio(ratio, page.w * k * page.h * k)
  return boundedRatio(ratio, pages.reduce((sum, { part }) => sum + part.w * k * part.h * k, 0))
}

