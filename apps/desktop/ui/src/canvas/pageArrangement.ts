// Where every paginated page sits in the document area, in millimetres, for the single, double and
// multiple page views; and how large the document area is.

export type PageView = 'single' | 'double' | 'multiple'

export interface PageSize {
  w: number
  h: number
}

export interface PageMetric<P extends PageSize> {
  page: P
  topMm: number
  leftMm: number
}

export const PAGE_GAP_MM = 10

export function pagesPerRow(view: PageView, containerMm: number, widestMm: number): number {
  if (view === 'double') return 2
  if (view === 'multiple') return Math.max(1, Math.floor((containerMm + PAGE_GAP_MM) / (widestMm + PAGE_GAP_MM)))
  return 1
}

export function arrangePages<P extends PageSize>(pages: readonly P[], view: PageView, containerMm: number): PageMetric<P>[] {
  const W = Math.max(1, ...pages.map((p) => p.w))
  const perRow = pagesPerRow(view, containerMm, W)
  if (perRow === 1) {
    let top = 0
    return pages.map((page) => {
      const metric = { page, topMm: top, leftMm: Math.max(0, (W - page.w) / 2) }
      top += page.h + PAGE_GAP_MM
      return metric
    })
  }
  const rows: P[][] = []
  for (let i = 0; i < pages.length; i += perRow) rows.push(pages.slice(i, i + perRow))
  const rowWidth = (n: number) => n * W + (n - 1) * PAGE_GAP_MM
  const content = Math.max(W, ...rows.map((r) => rowWidth(r.length)))
  const out: PageMetric<P>[] = []
  let top = 0
  for (const row of rows) {
    const rowH = Math.max(...row.map((p) => p.h))
    const start = (content - rowWidth(row.length)) / 2
    row.forEach((page, i) => {
      out.push({ page, leftMm: start + i * (W + PAGE_GAP_MM) + (W - page.w) / 2, topMm: top + (rowH - page.h) / 2 })
    })
    top += rowH + PAGE_GAP_MM
  }
  return out
}

/** Width and height of the arranged pages in mm; `lowestFloatMm` is the bottom of any floating block. */
export function contentSize<P extends PageSize>(metrics: readonly PageMetric<P>[], lowestFloatMm = 0): { width: number; height: number } {
  if (metrics.length === 0) return { width: 1, height: 0 }
  const width = Math.max(...metrics.map((m) => m.leftMm + m.page.w))
  const last = metrics[metrics.length - 1]
  const bottom = Math.max(...metrics.map((m) => m.topMm + m.page.h), last.topMm + last.page.h)
  return { width, height: Math.max(bottom, lowestFloatMm) }
}

/** The pages whose vertical pixel range meets the viewport widened by max(600, its height). */
export function visiblePageIndexes(
  metrics: readonly PageMetric<PageSize>[],
  pxPerMm: number,
  scrollTop: number,
  viewportHeight: number,
  topOffsetPx = 0,
): number[] {
  const margin = Math.max(600, viewportHeight)
  const low = scrollTop - margin
  const high = scrollTop + viewportHeight + margin
  const out: number[] = []
  metrics.forEach((m, i) => {
    const top = topOffsetPx + m.topMm * pxPerMm
    const bottom = top + m.page.h * pxPerMm
    if (bottom >= low && top <= high) out.push(i)
  })
  return out
}

/** Bytes a page's raster takes at `pxPerMm` (the rasters are painted at pixel ratio 2). */
export const rasterBytes = (page: PageSize, pxPerMm: number): number => Math.round(page.w * pxPerMm * 2) * Math.round(page.h * pxPerMm * 2) * 4

/**
 * The pages to paint ahead of the view, in the scroll's direction (1 down, -1 up), nearest
 * first: those next to the `visible` ones, as many as `budgetBytes` of rasters leaves room for
 * once the visible pages have theirs, and at most `most`.
 */
export function aheadPageIndexes(
  metrics: readonly PageMetric<PageSize>[],
  visible: readonly number[],
  direction: 1 | -1,
  pxPerMm: number,
  budgetBytes: number,
  most: number,
): number[] {
  if (visible.length === 0) return []
  let room = budgetBytes - visible.reduce((sum, i) => sum + rasterBytes(metrics[i].page, pxPerMm), 0)
  const out: number[] = []
  const from = direction > 0 ? Math.max(...visible) + 1 : Math.min(...visible) - 1
  for (let i = from; i >= 0 && i < metrics.length && out.length < most; i += direction) {
    room -= rasterBytes(metrics[i].page, pxPerMm)
    if (room < 0) break
    out.push(i)
  }
  return out
}
