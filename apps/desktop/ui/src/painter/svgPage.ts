// A painted page as SVG text, for printing: the painter's node records written as vector elements,
// so that a printer or a PDF gets lines, fills and real text rather than a raster. Text is placed
// row by row where the canvas's text layout puts it, so wrapping matches the screen. Pictures are
// written with the address the caller maps them to (a data address: the print document must stand
// on its own). The output is XML (namespaced, escaped) so that any SVG reader takes it.
// For a printer that keeps pictures apart (one copy of a picture for all pages), a page can also be
// written as layers in paint order: SVG between the pictures, and for each picture its place (a
// matrix) and an SVG that paints where it shows, its clips included.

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
  /**
   * The language of the text (as the page's own, "zh-CN"): a renderer picks the fonts for characters
   * the named fonts lack by it, so that Chinese is not printed in another language's glyph forms.
   */
  lang?: string
}

/** One layer of a page: SVG, or a picture (by the reference `pictureOf` gave) drawn through the SVG as a mask. */
export interface SvgLayer {
  svg: string
  picture?: string
  /** Maps the picture's unit square to page pixels: [a, b, c, d, e, f] as in an SVG matrix(). */
  matrix?: number[]
}

type Matrix = [number, number, number, number, number, number]
const IDENTITY: Matrix = [1, 0, 0, 1, 0, 0]

function multiply(m: Matrix, n: Matrix): Matrix {
  return [
    m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],
    m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
    m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5],
  ]
}

interface PictureMark {
  picture: string
  matrix: Matrix
  /** The groups open around the picture, outermost first. */
  open: string[]
  box: string
}

// Marks where a picture stands in the body text; the body holds no control characters otherwise.
const MARK = '\u0001'

const n = (v: number): string => String(Math.round(v * 100) / 100)

/** Text as XML character data; control characters, which XML cannot hold, are dropped. */
export function escapeXml(text: string): string {
  // eslint-disable-next-line no-control-regex
  return text.replace(/[\u0000-\u0008\u000B\u000C\u000E-\u001F]/g, '').replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&apos;' })[c] as string)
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
  readonly marks: PictureMark[] = []
  private readonly open: string[] = []
  private readonly matrices: Matrix[] = [IDENTITY]
  constructor(
    readonly deps: SvgPageDeps,
    private readonly idPrefix: string,
    /** The reference of a picture kept apart; none writes every picture inline. */
    readonly pictureOf?: (url: string) => string,
  ) {}

  /** Writes `inner` inside a group opened by `tag`, whose transform is `matrix`. */
  group(tag: string, matrix: Matrix, inner: () => string): string {
    this.open.push(tag)
    this.matrices.push(multiply(this.matrices[this.matrices.length - 1], matrix))
    try {
      return `${tag}${inner()}</g>`
    } finally {
      this.open.pop()
      this.matrices.pop()
    }
  }

  mark(picture: string, x: number, y: number, width: number, height: number): string {
    const box: Matrix = [width, 0, 0, height, x, y]
    this.marks.push({
      picture,
      matrix: multiply(this.matrices[this.matrices.length - 1], box),
      open: [...this.open],
      box: `<rect x="${n(x)}" y="${n(y)}" width="${n(width)}" height="${n(height)}" fill="#fff"/>`,
    })
    return MARK
  }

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

type Placed = { x?: number; y?: number; rotation?: number; scaleX?: number; scaleY?: number }
const scaleN = (v: number) => Math.round(v * 10000) / 10000

function transformOf(node: Placed): string {
  const parts: string[] = []
  if (node.x || node.y) parts.push(`translate(${n(node.x ?? 0)} ${n(node.y ?? 0)})`)
  if (node.rotation) parts.push(`rotate(${n(node.rotation)})`)
  const sx = node.scaleX ?? 1
  const sy = node.scaleY ?? 1
  if (sx !== 1 || sy !== 1) parts.push(`scale(${scaleN(sx)} ${scaleN(sy)})`)
  return parts.length ? ` transform="${parts.join(' ')}"` : ''
}

/** The matrix of the transform `transformOf` writes, from the same rounded numbers. */
function matrixOf(node: Placed): Matrix {
  const angle = (Number(n(node.rotation ?? 0)) * Math.PI) / 180
  const cos = Math.cos(angle)
  const sin = Math.sin(angle)
  const sx = scaleN(node.scaleX ?? 1)
  const sy = scaleN(node.scaleY ?? 1)
  return [cos * sx, sin * sx, -sin * sy, cos * sy, Number(n(node.x ?? 0)), Number(n(node.y ?? 0))]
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
      return w.group(`<g${transformOf(node)}>`, matrixOf(node), () => children(w, node.children))
    case 'Box': {
      const id = w.id('c')
      const shape = node.cornerRadius
        ? `<path d="${roundedRectPath(0, 0, node.width, node.height, node.cornerRadius)}"/>`
        : `<rect width="${n(node.width)}" height="${n(node.height)}"/>`
      w.defs.push(`<clipPath id="${id}">${shape}</clipPath>`)
      return w.group(`<g${transformOf(node)}>`, matrixOf(node), () =>
        w.group(`<g clip-path="url(#${id})">`, IDENTITY, () => children(w, node.children as PaintNode[])),
      )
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
      if (w.pictureOf) {
        const picture = w.pictureOf(node.url)
        return picture ? w.mark(picture, node.x, node.y, node.width, node.height) : ''
      }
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
      return `${out}${w.group(`<g clip-path="url(#${id})">`, IDENTITY, () => children(w, nodes.slice(i + 1)))}`
    }
    out += element(w, node)
  }
  return out
}

const svgOpen = (width: number, height: number, lang?: string) =>
  `<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink"${lang ? ` xml:lang="${escapeXml(lang)}"` : ''} width="${n(width)}" height="${n(height)}" viewBox="0 0 ${n(width)} ${n(height)}">`

/** The nodes of one page as an SVG document of `width` by `height` pixels; `idPrefix` keeps its ids apart from other pages'. */
export function svgPage(nodes: readonly PaintNode[], width: number, height: number, deps: SvgPageDeps, idPrefix = 'p'): string {
  const w = new Writer(deps, idPrefix)
  const body = children(w, nodes)
  const defs = w.defs.length ? `<defs>${w.defs.join('')}</defs>` : ''
  return `${svgOpen(width, height, deps.lang)}${defs}${body}</svg>`
}

/**
 * The page as layers in paint order: the SVG between pictures, each its own document, and each
 * picture that `pictureOf` names, with the SVG of where it shows. A picture it gives no name is left out.
 */
export function svgPageLayers(
  nodes: readonly PaintNode[],
  width: number,
  height: number,
  deps: SvgPageDeps,
  pictureOf: (url: string) => string,
): SvgLayer[] {
  const w = new Writer(deps, 'p', pictureOf)
  const parts = children(w, nodes).split(MARK)
  const head = `${svgOpen(width, height, deps.lang)}${w.defs.length ? `<defs>${w.defs.join('')}</defs>` : ''}`
  const close = (open: string[]) => '</g>'.repeat(open.length)
  const layers: SvgLayer[] = []
  let around: string[] = []
  parts.forEach((text, i) => {
    const mark = w.marks[i] as PictureMark | undefined
    // The text between two pictures starts inside the groups open at the first and ends inside those open at the second.
    if (!/^(<\/?g[^>]*>)*$/.test(text)) layers.push({ svg: `${head}${around.join('')}${text}${mark ? close(mark.open) : ''}</svg>` })
    if (!mark) return
    layers.push({ svg: `${head}${mark.open.join('')}${mark.box}${close(mark.open)}</svg>`, picture: mark.picture, matrix: mark.matrix.map((v) => Math.round(v * 1e6) / 1e6) })
    around = mark.open
  })
  if (layers.length === 0) layers.push({ svg: `${head}</svg>` })
  return layers
}
