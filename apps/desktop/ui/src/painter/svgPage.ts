// A painted page as SVG text, for printing: the painter's node records written as vector elements,
// so that a printer or a PDF gets lines, fills and real text rather than a raster. Text is placed
// row by row where the canvas's text layout puts it, so wrapping matches the screen. Pictures are
// written with the address the caller maps them to (a data address: the print document must stand
// on its own). The output is XML (namespaced, escaped) so that any SVG reader takes it.

import type { GradientPaint, PaintNode, PaintPath } from './paintNodes'
import type { SceneText } from '../layout/scene'

/** One row of laid-out text: its baseline start and either the row's text or its characters one by one. */
export interface SvgTextRow {
  x: number
  y: number
  width: number
  text?: string
  chars?: Array<{ char: string; x: number }>
}

/** Laid-out rows of a text node, with the offsets of its decoration lines below each baseline. */
export interface SvgTextLayout {
  rows: SvgTextRow[]
  decorationY?: number[]
  decorationHeight?: number
}

export interface SvgPageDeps {
  /** Lays a text node out into rows (the canvas's own text layout in the app). */
  layoutText: (node: SceneText) => SvgTextLayout
  /** The address a picture is written with; empty leaves the picture out. */
  hrefOf: (url: string) => string
}

const n = (v: number): string => String(Math.round(v * 100) / 100)

export function escapeXml(text: string): string {
  return text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&apos;' })[c] as string)
}

/** Every picture address the nodes show, once each. */
export function imageUrlsOf(nodes: readonly PaintNode[]): string[] {
  const found = new Set<string>()
  const walk = (list: readonly PaintNode[]) => {
    for (const node of list) {
      if (node.tag === 'Image') found.add(node.url)
      else if (node.tag === 'Group' || node.tag === 'Box') walk(node.children as PaintNode[])
    }
  }
  walk(nodes)
  return [...found]
}

class Writer {
  private next = 0
  readonly defs: string[] = []
  constructor(
    readonly deps: SvgPageDeps,
    private readonly idPrefix: string,
  ) {}

  /** Ids are unique across the pages of one print document, which share one id space. */
  id(prefix: string): string {
    return `${this.idPrefix}${prefix}${++this.next}`
  }

  paint(fill: string | GradientPaint | undefined): string {
    if (!fill) return 'none'
    if (typeof fill === 'string') return escapeXml(fill)
    const id = this.id('g')
    const stops = fill.stops.map((s) => `<stop offset="${n(s.offset)}" stop-color="${escapeXml(s.color)}"/>`).join('')
    if (fill.type === 'radial') {
      this.defs.push(`<radialGradient id="${id}" cx="0.5" cy="0.5" r="0.5">${stops}</radialGradient>`)
    } else {
      const from = fill.from ?? { x: 0.5, y: 0 }
      const to = fill.to ?? { x: 0.5, y: 1 }
      this.defs.push(`<linearGradient id="${id}" x1="${n(from.x)}" y1="${n(from.y)}" x2="${n(to.x)}" y2="${n(to.y)}">${stops}</linearGradient>`)
    }
    return `url(#${id})`
  }
}

function strokeAttrs(stroke: string | undefined, width: number | undefined, dash?: number[]): string {
  if (!stroke) return ''
  const dashed = dash && dash.length > 0 ? ` stroke-dasharray="${dash.map(n).join(' ')}"` : ''
  return ` stroke="${escapeXml(stroke)}" stroke-width="${n(width ?? 1)}"${dashed}`
}

/** A closed shape's stroke lies inside its box unless told otherwise, as on the canvas. */
function strokeInset(align: string | undefined, stroke: string | undefined, width: number | undefined): number {
  if (!stroke) return 0
  const w = width ?? 1
  if (align === 'outside') return -w / 2
  if (align === 'center') return 0
  return w / 2
}

function transformOf(node: { x?: number; y?: number; rotation?: number; scaleX?: number; scaleY?: number }): string {
  const parts: string[] = []
  if (node.x || node.y) parts.push(`translate(${n(node.x ?? 0)} ${n(node.y ?? 0)})`)
  if (node.rotation) parts.push(`rotate(${n(node.rotation)})`)
  const sx = node.scaleX ?? 1
  const sy = node.scaleY ?? 1
  if (sx !== 1 || sy !== 1) parts.push(`scale(${Math.round(sx * 10000) / 10000} ${Math.round(sy * 10000) / 10000})`)
  return parts.length ? ` transform="${parts.join(' ')}"` : ''
}

function roundedRectPath(x: number, y: number, w: number, h: number, radius: number | [number, number, number, number]): string {
  const [tl, tr, br, bl] = (Array.isArray(radius) ? radius : [radius, radius, radius, radius]).map((r) => Math.max(0, Math.min(r, w / 2, h / 2)))
  return (
    `M${n(x + tl)} ${n(y)}H${n(x + w - tr)}` +
    (tr ? `A${n(tr)} ${n(tr)} 0 0 1 ${n(x + w)} ${n(y + tr)}` : '') +
    `V${n(y + h - br)}` +
    (br ? `A${n(br)} ${n(br)} 0 0 1 ${n(x + w - br)} ${n(y + h)}` : '') +
    `H${n(x + bl)}` +
    (bl ? `A${n(bl)} ${n(bl)} 0 0 1 ${n(x)} ${n(y + h - bl)}` : '') +
    `V${n(y + tl)}` +
    (tl ? `A${n(tl)} ${n(tl)} 0 0 1 ${n(x + tl)} ${n(y)}` : '') +
    'Z'
  )
}

function textElement(w: Writer, node: SceneText): string {
  const layout = w.deps.layoutText(node)
  if (layout.rows.length === 0) return ''
  const style = [
    `font-family="${escapeXml(node.fontFamily)}"`,
    `font-size="${n(node.fontSize)}"`,
    `font-weight="${escapeXml(String(node.fontWeight))}"`,
    node.italic ? 'font-style="italic"' : '',
    `fill="${escapeXml(node.fill)}"`,
  ].filter(Boolean).join(' ')
  const rows: string[] = []
  for (const row of layout.rows) {
    if (row.text !== undefined) {
      if (row.text.trim()) rows.push(`<text x="${n(row.x)}" y="${n(row.y)}">${escapeXml(row.text)}</text>`)
    } else if (row.chars) {
      const spans = row.chars.filter((c) => c.char.trim()).map((c) => `<tspan x="${n(c.x)}">${escapeXml(c.char)}</tspan>`)
      if (spans.length) rows.push(`<text y="${n(row.y)}">${spans.join('')}</text>`)
    }
    for (const dy of layout.decorationY ?? []) {
      rows.push(`<rect x="${n(row.x)}" y="${n(row.y + dy)}" width="${n(row.width)}" height="${n(layout.decorationHeight ?? node.fontSize / 11)}"/>`)
    }
  }
  if (rows.length === 0) return ''
  return `<g${transformOf(node)} ${style} xml:space="preserve">${rows.join('')}</g>`
}

function element(w: Writer, node: PaintNode): string {
  switch (node.tag) {
    case 'Group':
      return `<g${transformOf(node)}>${children(w, node.children)}</g>`
    case 'Box': {
      const id = w.id('c')
      const shape = node.cornerRadius
        ? `<path d="${roundedRectPath(0, 0, node.width, node.height, node.cornerRadius)}"/>`
        : `<rect width="${n(node.width)}" height="${n(node.height)}"/>`
      w.defs.push(`<clipPath id="${id}">${shape}</clipPath>`)
      return `<g${transformOf(node)}><g clip-path="url(#${id})">${children(w, node.children as PaintNode[])}</g></g>`
    }
    case 'Rect': {
      const inset = strokeInset(node.strokeAlign, node.stroke, node.strokeWidth)
      const x = node.x + inset
      const y = node.y + inset
      const width = Math.max(0, node.width - 2 * inset)
      const height = Math.max(0, node.height - 2 * inset)
      const paint = ` fill="${w.paint(node.fill)}"${strokeAttrs(node.stroke, node.strokeWidth, node.dashPattern)}`
      const opacity = node.opacity !== undefined && node.opacity < 1 ? ` opacity="${n(node.opacity)}"` : ''
      // A nearly invisible rectangle only keeps bounds on the canvas; on paper it is nothing.
      if (node.opacity !== undefined && node.opacity < 0.01) return ''
      if (node.cornerRadius) return `<path d="${roundedRectPath(x, y, width, height, node.cornerRadius)}"${paint}${opacity}/>`
      return `<rect x="${n(x)}" y="${n(y)}" width="${n(width)}" height="${n(height)}"${paint}${opacity}/>`
    }
    case 'Ellipse': {
      const inset = strokeInset(undefined, node.stroke, node.strokeWidth)
      const rx = Math.max(0, node.width / 2 - inset)
      const ry = Math.max(0, node.height / 2 - inset)
      return `<ellipse cx="${n(node.x + node.width / 2)}" cy="${n(node.y + node.height / 2)}" rx="${n(rx)}" ry="${n(ry)}" fill="${w.paint(node.fill)}"${strokeAttrs(node.stroke, node.strokeWidth)}/>`
    }
    case 'Line': {
      const points: string[] = []
      for (let i = 0; i + 1 < node.points.length; i += 2) points.push(`${n(node.points[i])},${n(node.points[i + 1])}`)
      return `<polyline points="${points.join(' ')}" fill="none"${strokeAttrs(node.stroke, node.strokeWidth, node.dashPattern)}/>`
    }
    case 'Path': {
      const path = node as PaintPath
      const rule = path.windingRule === 'evenodd' ? ' fill-rule="evenodd"' : ''
      const join = path.strokeJoin ? ` stroke-linejoin="${path.strokeJoin}"` : ''
      return `<path${transformOf(path)} d="${escapeXml(path.path)}" fill="${w.paint(path.fill)}"${rule}${strokeAttrs(path.stroke, path.strokeWidth)}${join}/>`
    }
    case 'Image': {
      const href = w.deps.hrefOf(node.url)
      if (!href) return ''
      return `<image x="${n(node.x)}" y="${n(node.y)}" width="${n(node.width)}" height="${n(node.height)}" preserveAspectRatio="none" href="${escapeXml(href)}" xlink:href="${escapeXml(href)}"/>`
    }
    case 'Text':
      return textElement(w, node)
    default:
      return ''
  }
}

/** Siblings in paint order; a mask path cuts the siblings after it to its shape. */
function children(w: Writer, nodes: readonly PaintNode[]): string {
  let out = ''
  for (let i = 0; i < nodes.length; i++) {
    const node = nodes[i]
    if (node.tag === 'Path' && (node as PaintPath).mask) {
      const id = w.id('m')
      w.defs.push(`<clipPath id="${id}"><path${transformOf(node as PaintPath)} d="${escapeXml(node.path)}"/></clipPath>`)
      return `${out}<g clip-path="url(#${id})">${children(w, nodes.slice(i + 1))}</g>`
    }
    out += element(w, node)
  }
  return out
}

/** The nodes of one page as an SVG document of `width` by `height` pixels; `idPrefix` keeps its ids apart from other pages'. */
export function svgPage(nodes: readonly PaintNode[], width: number, height: number, deps: SvgPageDeps, idPrefix = 'p'): string {
  const w = new Writer(deps, idPrefix)
  const body = children(w, nodes)
  const defs = w.defs.length ? `<defs>${w.defs.join('')}</defs>` : ''
  return (
    `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="${n(width)}" height="${n(height)}" viewBox="0 0 ${n(width)} ${n(height)}">` +
    `${defs}${body}</svg>`
  )
}
