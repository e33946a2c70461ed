import type { SvgLayer } from '../../painter/svgPage'

/**
 * One page rendered for printing: its SVG text and its size in pixels at the zoom it was drawn at;
 * a page rendered for a print sink holds its layers instead of the text.
 */
export interface PrintedPage {
  svg: string
  width: number
  height: number
  layers?: SvgLayer[]
}

const PX_PER_MM = 96 / 25.4

interface PageSize {
  w: number
  h: number
  key: string
}

/** The page's size in millimetres (to 0.01 mm) and the key of its named page size. */
export function sizeOf(page: PrintedPage, zoom: number): PageSize {
  const mm = (px: number) => Math.round((px / (PX_PER_MM * zoom)) * 100) / 100
  const w = mm(page.width)
  const h = mm(page.height)
  return { w, h, key: `${w}x${h}`.replace('.', '_') }
}

/** A print document: one division per page, each of its own page size. */
export function buildPrintHtml(pages: PrintedPage[], zoom: number): string {
  const sizes = pages.map((p) => sizeOf(p, zoom))
  const distinct = [...new Map(sizes.map((s) => [s.key, s])).values()]
  const first = sizes[0]
  const css = [
    `@page{size:${first.w}mm ${first.h}mm;margin:0}`,
    ...distinct.map((s) => `@page pg-${s.key}{size:${s.w}mm ${s.h}mm;margin:0}`),
    'html,body{margin:0;padding:0;background:#fff}.pg>svg{display:block;width:100%;height:100%}.pg{break-after:page;page-break-after:always;overflow:hidden}.pg:last-child{break-after:auto;page-break-after:auto}',
    ...distinct.map((s) => `.pg-${s.key}{page:pg-${s.key}}`),
  ].join('')
  const body = pages
    .map((p, i) => `<div class="pg pg-${sizes[i].key}" style="width:${sizes[i].w}mm;height:${sizes[i].h}mm">${p.svg}</div>`)
    .join('')
  return `<!DOCTYPE html><html><head><meta charset="utf-8"><style>${css}</style></head><body>${body}</body></html>`
}
