import type { BlockRecord } from '../../model/types'
import type { TableSliceRow } from './pageRecord'
import type { SectionPages } from './sectionPages'
import { shownRows } from './dataRows'
import { cellLinesNeeded, gridRowHeights, repeatPartWidth, scaledColumnWidths } from './tableMetrics'

/** Page geometry a section's body is laid out in, mm. */
export interface BodyArea {
  paperW: number
  paperH: number
  top: number
  left: number
  right: number
  bottom: number
}

export const bodyBottom = (a: BodyArea): number => a.paperH - a.bottom
export const bodyHeight = (a: BodyArea): number => bodyBottom(a) - a.top
export const clamp = (v: number, lo: number, hi: number): number => Math.min(Math.max(v, lo), hi)

/**
 * Spreads a table fed by data rows over as many slices (pages) as it needs,
 * repeating its header and filling side-by-side parts when the header
 * repeats. Returns the flow cursor below the last slice.
 */
export function layoutDataTable(
  t: BlockRecord,
  width: number,
  area: BodyArea,
  pages: SectionPages,
  cursor: number,
  gap: number,
): number {
  const x = clamp(t.x, area.left, Math.max(area.left, area.paperW - area.right - width))
  const G = gridRowHeights(t)
  const R = Math.max(2, G.length)
  const E = G.reduce((a, b) => a + b, 0)
  const rows = shownRows(t)
  const header = rows[0] ?? []
  const data = rows.slice(1)
  const N = Math.max(header.length, Array.isArray(t.colWidths) ? t.colWidths.length : 0, 1)
  const W = scaledColumnWidths(t, N)
  const hs = Math.min(Math.max(1, cellLinesNeeded(t, header, 0, W)), R - 1)
  const Q = Math.min(N, Math.max(1, repeatPartWidth(t)))
  const m = Math.max(1, Math.floor(N / Q))
  const bottom = bodyBottom(area)

  let y0: number
  if (t.layout === 'float') {
    const k = pages.ensure(Math.max(0, Math.floor(t.y / area.paperH)))
    pages.current = k
    y0 = Math.max(area.top, Math.min(t.y - k * area.paperH, bottom - Math.min(E, bodyHeight(area))))
  } else {
    y0 = Math.max(area.top, Math.max(0, cursor + gap))
  }
  let z = Math.min(E, bodyHeight(area))
  if (y0 + z > bottom + 0.01 && pages.page.blocks.length > 0) {
    pages.startPage()
    y0 = area.top
    z = Math.min(E, bottom - y0)
  }

  let next = 0
  let c = cursor
  for (let slice = 0; slice === 0 || next < data.length; slice++) {
    if (slice > 0) {
      pages.startPage()
      y0 = area.top
      z = Math.min(E, bottom - y0)
    }
    const placed: TableSliceRow[] = []
    for (let j = 0; j < m && next < data.length; j++) {
      let r = hs
      while (r < R && next < data.length) {
        const cells = Array<string>(N).fill('')
        const values = data[next]
        for (let q = 0; q < Q; q++) cells[j * Q + q] = values[q] ?? ''
        let s = Math.max(1, cellLinesNeeded(t, cells, r, W, j * Q, Q)) + (t.rowSpacers?.[r] === true ? 1 : 0)
        if (s > R - r) {
          if (r > hs) break
          s = Math.max(1, R - r)
        }
        placed.push({ cells, at: r, span: s })
        r += s
        next++
      }
    }
    pages.place({
      block: t,
      x,
      y: y0,
      w: Math.max(1, width),
      h: z,
      tableSlice: { gridHeights: G, headerSpan: hs, rows: placed },
    })
    c = y0 + z
  }
  return c
}
