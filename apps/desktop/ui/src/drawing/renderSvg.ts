// A parsed drawing as SVG text: the range dialog and the drawing viewer draw it live.
import { drawingColor, schemeBackground } from './drawingColor'
import { fontForStyle, fontSizePerCapHeight, styleIndex, textWidth } from './drawingFont'
import type { View } from './drawingView'
import { hatchSegments } from './hatchSegments'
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

export function escapeXml(text: string): string {
  return text.replace(/[&<>"']/g, (c) => ({ '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;', "'": '&#39;' })[c]!)
}

// Several viewers share one page: every rendering names its clip paths apart from the others'.
let renderings = 0

function pathData(points: Point[], view: View, closed: boolean): string {
  let d = ''
  for (let i = 0; i < points.length; i++) {
    const p = points[i]
    d += `${i === 0 ? 'M' : 'L'}${svgNumber(p.x * view.scale + view.tx)} ${svgNumber(-p.y * view.scale + view.ty)}`
  }
  return closed ? d + 'Z' : d
}

export function renderDrawingSvg(drawing: ParsedDrawing, view: View, options: SvgOptions): string {
  const { width, height } = options
  const dark = !!options.dark
  const monochrome = !!options.monochrome
  const textScale = options.textScale ?? 1
  const f = Math.max(width / 1240, 0.2)
  const stroke = svgNumber(Math.max(0.75, f))
  const prefix = `dxfh${++renderings}-`
  const colour = (aci: number) => drawingColor(aci, dark, monochrome)
  const styles = styleIndex(drawing.textStyles)
  const out: string[] = []
  out.push(`<svg xmlns="http://www.w3.org/2000/svg" width="${svgNumber(width)}" height="${svgNumber(height)}" viewBox="0 0 ${svgNumber(width)} ${svgNumber(height)}">`)
  out.push(`<rect x="0" y="0" width="${svgNumber(width)}" height="${svgNumber(height)}" fill="${schemeBackground(dark ? 'dark' : 'light')}"/>`)
  let hatches = 0
  for (const p of drawing.entities) {
    if (p.type === 'polyline') {
      if (p.points.length < 2) continue
      const dash = p.dash?.length ? ` stroke-dasharray="${p.dash.map((d) => svgNumber(d * view.scale)).join(' ')}"` : ''
      out.push(`<path d="${pathData(p.points, view, p.closed)}" fill="none" stroke="${colour(p.color)}" stroke-width="${stroke}" stroke-linecap="round" stroke-linejoin="round"${dash}/>`)
    } else if (p.type === 'fill') {
      if (p.points.length < 3) continue
      const fill = p.background ? schemeBackground(dark ? 'dark' : 'light') : colour(p.color)
      out.push(`<path d="${pathData(p.points, view, true)}" fill="${fill}" stroke="none"/>`)
    } else if (p.type === 'hatch') {
      const id = `${prefix}${++hatches}`
      const clip = p.loops.map((loop) => pathData(loop, view, true)).join('')
      const segments = hatchSegments(p)
        .map(([a, b]) => pathData([a, b], view, false))
        .join('')
      out.push(`<clipPath id="${id}"><path d="${clip}" clip-rule="evenodd"/></clipPath>`)
      out.push(`<path d="${segments}" clip-path="url(#${id})" fill="none" stroke="${colour(p.color)}" stroke-width="${stroke}" stroke-linecap="round"/>`)
    } else if (p.type === 'point') {
      if (!options.showPoints) continue
      out.push(`<circle cx="${svgNumber(p.position.x * view.scale + view.tx)}" cy="${svgNumber(-p.position.y * view.scale + view.ty)}" r="${svgNumber(1.5 * f)}" fill="${colour(p.color)}"/>`)
    } else {
      const text = svgText(p, view, textScale, styles.get(p.style.toUpperCase()), colour(p.color))
      if (text) out.push(text)
    }
  }
  out.push('</svg>')
  return out.join('')
}

function svgText(text: TextPrimitive, view: View, textScale: number, style: TextStyle | undefined, fill: string): string {
  const font = fontForStyle(style)
  // The drawing's height is that of the capitals: the font size follows from the font's own proportion.
  const cap = text.height * view.scale * textScale
  const z = cap * fontSizePerCapHeight(font)
  if (!(z >= 1.5)) return ''
  const x = text.position.x * view.scale + view.tx
  const y = -text.position.y * view.scale + view.ty
  const t = TOLERANCE_SIZE * z
  const placed = placeText(text, style, cap, z, (s) => textWidth(font, s) * z, (s) => textWidth(font, s) * t, (s) => textWidth(font, s, true) * z)
  let transform = `translate(${svgNumber(x)} ${svgNumber(y)}) rotate(${svgNumber(-text.rotation * RAD)}) scale(${svgNumber(placed.scaleX)} ${svgNumber(placed.scaleY)})`
  if (placed.oblique !== 0) transform += ` skewX(${svgNumber(-placed.oblique * RAD)})`
  const family = escapeXml(font)
  const attrs = `fill="${fill}" font-family="${family}" font-size="${svgNumber(z)}" text-anchor="start"`
  const parts = placed.lines.map(
    (line) => `<text x="${svgNumber(line.x)}" y="${svgNumber(line.y)}" ${attrs} xml:space="preserve">${escapeXml(line.text)}</text>`,
  )
  const tolerance = text.tolerance
  const at = placed.tolerance
  if (tolerance && at) {
    const small = `fill="${fill}" font-family="${family}" font-size="${svgNumber(t)}" text-anchor="start"`
    parts.push(`<text x="${svgNumber(at.x)}" y="${svgNumber(at.upperY)}" ${small}>${escapeXml(tolerance.upper)}</text>`)
    parts.push(`<text x="${svgNumber(at.x)}" y="${svgNumber(at.lowerY)}" ${small}>${escapeXml(tolerance.lower)}</text>`)
    const lineWidth = svgNumber(Math.max(0.5, 0.06 * z))
    if (tolerance.separator === '#') {
      parts.push(`<line x1="${svgNumber(at.x)}" y1="${svgNumber(at.middle)}" x2="${svgNumber(at.x + at.width)}" y2="${svgNumber(at.middle)}" stroke="${fill}" stroke-width="${lineWidth}"/>`)
    } else if (tolerance.separator === '/') {
      parts.push(`<line x1="${svgNumber(at.x)}" y1="${svgNumber(at.lowerY)}" x2="${svgNumber(at.x + at.width)}" y2="${svgNumber(at.upperY)}" stroke="${fill}" stroke-width="${lineWidth}"/>`)
    }
  }
  return `<g transform="${transform}">${parts.join('')}</g>`
}
