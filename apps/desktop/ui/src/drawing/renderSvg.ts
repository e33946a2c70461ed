// A parsed drawing as SVG text: the drawing viewer draws it live.
import { drawingColor, schemeBackground } from './drawingColor'
import { fontForStyle, fontSizePerCapHeight, styleIndex, textWidth } from './drawingFont'
import type { View } from './drawingView'
import { hatchSegments } from './hatchSegments'
import { strokedPoints } from './strokedPoints'
import { TOLERANCE_SIZE, placeText } from './textLayout'
import type { ParsedDrawing, Point, TextPrimitive, TextStyle } from './types'

export interface SvgOptions {
  width: number
  height: number
  dark?: boolean
  monochrome?: boolean
  showPoints?: boolean
  textScale?: number
}

const RAD = 180 / Math.PI

/** A number rounded to 0.01, minus zero written as 0. */
export function svgNumber(value: number): string {
  const rounded = Math.round(value * 100) / 100
  return rounded === 0 || !Number.isFinite(rounded) ? '0' : String(rounded)
}

/**
 * The SVG text as it is written: ASCII bytes in one growing buffer, decoded once at the end. A large
 * drawing writes millions of coordinates; each would otherwise become a string of its own, and the
 * garbage of those took longer than the writing.
 */
class SvgWriter {
  private bytes = new Uint8Array(1 << 16)
  private length = 0
  private readonly encoder = new TextEncoder()
  private readonly digits = new Uint8Array(20)

  private room(count: number): void {
    if (this.length + count <= this.bytes.length) return
    const grown = new Uint8Array(Math.max(this.bytes.length * 2, this.length + count))
    grown.set(this.bytes.subarray(0, this.length))
    this.bytes = grown
  }

  /** Any text, as UTF-8. */
  text(value: string): void {
    this.room(value.length * 3)
    const bytes = this.bytes
    let at = this.length
    let i = 0
    for (; i < value.length; i++) {
      const c = value.charCodeAt(i)
      if (c > 127) break
      bytes[at++] = c
    }
    if (i < value.length) at += this.encoder.encodeInto(value.slice(i), bytes.subarray(at)).written
    this.length = at
  }

  char(code: number): void {
    this.room(1)
    this.bytes[this.length++] = code
  }

  /** `svgNumber(value)`, written from the integer of its hundredths where that gives the same digits. */
  number(value: number): void {
    const hundredths = Math.round(value * 100)
    // Below 10^15 hundredths the rounded number's shortest digits are exactly these.
    if (hundredths === 0 || !(hundredths > -1e15 && hundredths < 1e15)) return this.text(svgNumber(value))
    this.room(20)
    if (hundredths < 0) this.bytes[this.length++] = 45
    const magnitude = Math.abs(hundredths)
    const whole = Math.floor(magnitude / 100)
    const part = magnitude - whole * 100
    this.integer(whole)
    if (part === 0) return
    this.bytes[this.length++] = 46
    this.bytes[this.length++] = 48 + Math.floor(part / 10)
    if (part % 10 !== 0) this.bytes[this.length++] = 48 + (part % 10)
  }

  private integer(value: number): void {
    let count = 0
    do {
      const next = Math.floor(value / 10)
      this.digits[count++] = 48 + (value - next * 10)
      value = next
    } while (value > 0)
    while (count > 0) this.bytes[this.length++] = this.digits[--count]
  }

  /**
   * The path commands of a point list: absolute moves and lines, "Z" when closed. With `near`, a
   * point nearer than that (in pixels) to the last one written is left out, but never the last.
   */
  path(points: readonly Point[], view: View, closed: boolean, near = 0): void {
    const { scale, tx, ty } = view
    const nearSquared = near * near
    let lastX = 0
    let lastY = 0
    for (let i = 0; i < points.length; i++) {
      const p = points[i]
      const x = p.x * scale + tx
      const y = -p.y * scale + ty
      if (i > 0 && i < points.length - 1 && (x - lastX) * (x - lastX) + (y - lastY) * (y - lastY) < nearSquared) continue
      lastX = x
      lastY = y
      this.char(i === 0 ? 77 : 76)
      this.number(x)
      this.char(32)
      this.number(y)
    }
    if (closed) this.char(90)
  }

  done(): string {
    return new TextDecoder().decode(this.bytes.subarray(0, this.length))
  }
}

/**
 * Consecutive polylines of one colour without dashes go into one path element, each its own subpath:
 * they stroke alike (opaque, one width, round caps and joins) and keep their place in the drawing
 * order, while the web view builds, lays out and paints one element instead of thousands.
 */
class StrokeRun {
  private colour: string | null = null

  constructor(
    private readonly svg: SvgWriter,
    private readonly stroke: string,
    private readonly near: number,
  ) {}

  add(colour: string, points: readonly Point[], view: View, closed: boolean): void {
    if (colour !== this.colour) {
      this.end()
      this.svg.text('<path d="')
      this.colour = colour
    }
    this.svg.path(points, view, closed, this.near)
  }

  end(): void {
    if (this.colour === null) return
    this.svg.text(`" fill="none" stroke="${this.colour}" stroke-width="${this.stroke}" stroke-linecap="round" stroke-linejoin="round"/>`)
    this.colour = null
  }
}

export function escapeXml(text: string): string {
  return text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]!)
}

// Several viewers share one page: every rendering names its clip paths apart from the others'.
let renderings = 0

export function renderDrawingSvg(drawing: ParsedDrawing, view: View, options: SvgOptions): string {
  const { width, height } = options
  const dark = !!options.dark
  const monochrome = !!options.monochrome
  const textScale = options.textScale ?? 1
  const f = Math.max(width / 1240, 0.2)
  const strokeWidth = Math.max(0.75, f)
  const stroke = svgNumber(strokeWidth)
  // A stroked point nearer than a quarter of the stroke's width to the one before it changes what is
  // painted by less than the stroke's own rounding, at any zoom of the view (which scales both
  // alike), and is left out: a drawing of small circles (a few pixels round, with up to 256 points
  // each from the reader's arc rule) would otherwise give the web view millions of segments to stroke.
  const near = strokeWidth / 4
  const prefix = `dxfh${++renderings}-`
  const colour = (aci: number) => drawingColor(aci, dark, monochrome)
  const styles = styleIndex(drawing.textStyles)
  const svg = new SvgWriter()
  svg.text(`<svg xmlns="http://www.w3.org/2000/svg" width="${svgNumber(width)}" height="${svgNumber(height)}" viewBox="0 0 ${svgNumber(width)} ${svgNumber(height)}">`)
  svg.text(`<rect x="0" y="0" width="${svgNumber(width)}" height="${svgNumber(height)}" fill="${schemeBackground(dark ? 'dark' : 'light')}"/>`)
  let hatches = 0
  const run = new StrokeRun(svg, stroke, near)
  for (const p of drawing.entities) {
    if (p.type === 'polyline' || p.type === 'arc') {
      const points = strokedPoints(p, view, width, height)
      if (points.length < 2) continue
      if (!p.dash?.length) {
        run.add(colour(p.color), points, view, p.closed)
        continue
      }
      // A dash pattern starts anew in every subpath: a dashed polyline keeps a path of its own.
      run.end()
      svg.text('<path d="')
      svg.path(points, view, p.closed, near)
      svg.text(`" fill="none" stroke="${colour(p.color)}" stroke-width="${stroke}" stroke-linecap="round" stroke-linejoin="round" stroke-dasharray="${p.dash.map((d) => svgNumber(d * view.scale)).join(' ')}"/>`)
      continue
    }
    // Whatever else is drawn ends the run, so that it keeps its place in the drawing order.
    if (p.type === 'fill') {
      if (p.points.length < 3) continue
      run.end()
      const fill = p.background ? schemeBackground(dark ? 'dark' : 'light') : colour(p.color)
      svg.text('<path d="')
      svg.path(p.points, view, true)
      svg.text(`" fill="${fill}" stroke="none"/>`)
    } else if (p.type === 'hatch') {
      run.end()
      const id = `${prefix}${++hatches}`
      svg.text(`<clipPath id="${id}"><path d="`)
      for (const loop of p.loops) svg.path(loop, view, true)
      svg.text('" clip-rule="evenodd"/></clipPath><path d="')
      for (const [a, b] of hatchSegments(p)) svg.path([a, b], view, false)
      svg.text(`" clip-path="url(#${id})" fill="none" stroke="${colour(p.color)}" stroke-width="${stroke}" stroke-linecap="round"/>`)
    } else if (p.type === 'point') {
      if (!options.showPoints) continue
      run.end()
      svg.text(`<circle cx="${svgNumber(p.position.x * view.scale + view.tx)}" cy="${svgNumber(-p.position.y * view.scale + view.ty)}" r="${svgNumber(1.5 * f)}" fill="${colour(p.color)}"/>`)
    } else {
      const text = svgText(p, view, textScale, styles.get(p.style.toUpperCase()), colour(p.color))
      if (!text) continue
      run.end()
      svg.text(text)
    }
  }
  run.end()
  svg.text('</svg>')
  return svg.done()
}

function svgText(text: TextPrimitive, view: View, textScale: number, style: TextStyle | undefined, fill: string): string {
  const font = fontForStyle(style)
  // The drawing's height is that of the capitals: the font size follows from the font's own proportion.
  const cap = text.height * view.scale * textScale
  const z = cap * fontSizePerCapHeight(font)
  if (!(z >= 1.5)) return ''
  const x = text.position.x * view.scale + view.tx
  const y = -text.position.y * view.scale + view.ty
  const placed = placeText(text, style, cap, z, (s) => textWidth(font, s) * z, undefined, (s) => textWidth(font, s, true) * z)
  let transform = `translate(${svgNumber(x)} ${svgNumber(y)}) rotate(${svgNumber(-text.rotation * RAD)}) scale(${svgNumber(placed.scaleX)} ${svgNumber(placed.scaleY)})`
  if (placed.oblique !== 0) transform += ` skewX(${svgNumber(-placed.oblique * RAD)})`
  const family = escapeXml(font)
  const attrs = `fill="${fill}" font-family="${family}" font-size="${svgNumber(z)}" text-anchor="start"`
  const parts = placed.lines.flatMap((line) =>
    line.runs.map((run) => `<text x="${svgNumber(run.x)}" y="${svgNumber(line.y)}" ${attrs} xml:space="preserve">${escapeXml(run.text)}</text>`),
  )
  const small = `fill="${fill}" font-family="${family}" font-size="${svgNumber(TOLERANCE_SIZE * z)}" text-anchor="start"`
  const lineWidth = svgNumber(Math.max(0.5, 0.06 * z))
  for (const at of placed.stacks) {
    const stack = text.stacks![at.index]
    parts.push(`<text x="${svgNumber(at.x)}" y="${svgNumber(at.upperY)}" ${small}>${escapeXml(stack.upper)}</text>`)
    parts.push(`<text x="${svgNumber(at.x)}" y="${svgNumber(at.lowerY)}" ${small}>${escapeXml(stack.lower)}</text>`)
    if (stack.separator === '#') {
      parts.push(`<line x1="${svgNumber(at.x)}" y1="${svgNumber(at.middle)}" x2="${svgNumber(at.x + at.width)}" y2="${svgNumber(at.middle)}" stroke="${fill}" stroke-width="${lineWidth}"/>`)
    } else if (stack.separator === '/') {
      parts.push(`<line x1="${svgNumber(at.x)}" y1="${svgNumber(at.lowerY)}" x2="${svgNumber(at.x + at.width)}" y2="${svgNumber(at.upperY)}" stroke="${fill}" stroke-width="${lineWidth}"/>`)
    }
  }
  return `<g transform="${transform}">${parts.join('')}</g>`
}
