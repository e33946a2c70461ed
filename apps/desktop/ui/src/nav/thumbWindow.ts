// Which page thumbnails hold a painting surface: only tiles within a margin of the visible part
// of the list. A long document paints a screenful of thumbnails, not every page at once.

export interface TileRect {
  pageNo: number
  /** Top in the list's scrolled content, px. */
  top: number
  height: number
}

/** Margin above and below the visible part within which tiles are painted, px. */
export const PAINT_MARGIN = 240

export function tilesToPaint(tiles: readonly TileRect[], view: { scrollTop: number; height: number }, margin = PAINT_MARGIN): Set<number> {
  const from = view.scrollTop - margin
  const to = view.scrollTop + view.height + margin
  const out = new Set<number>()
  for (const t of tiles) if (t.top + t.height >= from && t.top <= to) out.add(t.pageNo)
  return out
}

/** Tile width from the list width (180 px until known) and the tile height for a page. */
export const tileWidth = (listWidth: number | null): number => Math.max(60, (listWidth ?? 180) - 36)
export const tileHeight = (width: number, page: { w: number; h: number }): number => Math.round((width * page.h) / Math.max(1, page.w))
