// A parsed drawing painted on a 2D canvas through a view: the PNG renderer's picture and the range
// dialog's live preview are the same painting.
import { drawingColor, schemeBackground, type DrawingScheme } from './drawingColor'
import { fontForStyle, fontSizePerCapHeight, styleIndex } from './drawingFont'
import { onlyPoints, type View } from './drawingView'
import { hatchSegments } from './hatchSegments'
import { strokedPoints } from './strokedPoints'
import { textCorners } from './textExtent'
import { TOLERANCE_SIZE, placeText } from './textLayout'
import type { ParsedDrawing, Point, TextPrimitive, TextStyle } from './types'

export interface CanvasSize {
  width: number
  height: number
  /** How many pixels wide lines are drawn (1 when absent); points and the shortest dash follow it. */
  lineWidth?: number
}

function strokeDash(dash: number[] | undefined, scale: number, lineWidth: number): number[] {
  if (!dash?.length) return []
  const shortest = Math.min(...dash) * scale
  const least = 1.2 * lineWidth
  const grow = shortest > 0 && shortest < least ? Math.min(12, least / shortest) : 1
  return dash.map((d) => d * grow)
}

/**
 * Adds a point list to the current path, in drawing units. With `near`, a point nearer than that to
 * the last one added is left out, but never the last: it changes what a stroke paints by less than
 * the stroke's own antialiasing, and a drawing of small circles holds millions of such points.
 */
function tracePoints(ctx: CanvasRenderingContext2D, points: readonly Point[], closed: boolean, near: number, origin: Point): void {
  const nearSquared = near * near
  const ox = origin.x
  const oy = origin.y
  let lastX = points[0].x
  let lastY = points[0].y
  ctx.moveTo(lastX - ox, lastY - oy)
  const last = points.length - 1
  for (let i = 1; i <= last; i++) {
    const x = points[i].x
    const y = points[i].y
    if (i < last && (x - lastX) * (x - lastX) + (y - lastY) * (y - lastY) < nearSquared) continue
    ctx.lineTo(x - ox, y - oy)
    lastX = x
    lastY = y
  }
  if (closed) ctx.closePath()
}

/**
 * Draws the drawing's primitives in their order, so that a wipeout hides the texts under it as well
 * as the lines. Consecutive undashed polylines of one colour are stroked as one path: opaque strokes
 * of one width paint alike either way, and one stroke of many subpaths costs the canvas far less than
 * thousands of strokes.
 */
function drawPrimitives(ctx: CanvasRenderingContext2D, drawing: ParsedDrawing, view: View, colour: (aci: number) => string, background: string, size: CanvasSize): void {
  const styles = styleIndex(drawing.textStyles)
  const pixels = size.lineWidth ?? 1
  const lineWidth = pixels / view.scale
  const near = lineWidth / 4
  let inDrawingUnits = false
  // The colour of the strokes gathered in the current path, or null when none are.
  let pending: string | null = null
  const flush = () => {
    if (pending === null) return
    ctx.setLineDash([])
    ctx.strokeStyle = pending
    ctx.stroke()
    pending = null
  }
  // Path points are handed to the canvas relative to the drawing point at the picture's centre: the
  // canvas keeps them in single precision, which at survey coordinates (millions of units) is a
  // quarter of a unit, and a window onto such a drawing would show its circles as steps.
  const origin = { x: (size.width / 2 - view.tx) / view.scale, y: (view.ty - size.height / 2) / view.scale }
  if (!Number.isFinite(origin.x) || !Number.isFinite(origin.y)) origin.x = origin.y = 0
  const toDrawingUnits = () => {
    ctx.setTransform(view.scale, 0, 0, -view.scale, view.tx + origin.x * view.scale, view.ty - origin.y * view.scale)
    ctx.lineWidth = lineWidth
    ctx.lineCap = 'round'
    ctx.lineJoin = 'round'
    inDrawingUnits = true
  }
  ctx.save()
  for (const p of drawing.entities) {
    if (p.type === 'point') continue
    if ((p.type === 'polyline' || p.type === 'arc') && !p.dash?.length) {
      const points = strokedPoints(p, view, size.width, size.height)
      if (points.length < 2) continue
      const stroke = colour(p.color)
      if (stroke !== pending) {
        flush()
        if (!inDrawingUnits) toDrawingUnits()
        ctx.beginPath()
        pending = stroke
      }
      tracePoints(ctx, points, p.closed, near, origin)
      continue
    }
    if (p.type === 'text') {
      const textStyle = styles.get(p.style.toUpperCase())
      const font = fontForStyle(textStyle)
      if (!(p.height * view.scale * fontSizePerCapHeight(font) >= 1.5)) continue
      flush()
      // Texts are placed in pixels.
      ctx.setTransform(1, 0, 0, 1, 0, 0)
      inDrawingUnits = false
      drawText(ctx, p, view, font, textStyle, colour(p.color), size)
      continue
    }
    flush()
    if (!inDrawingUnits) toDrawingUnits()
    if (p.type === 'polyline' || p.type === 'arc') {
      const points = strokedPoints(p, view, size.width, size.height)
      if (points.length < 2) continue
      ctx.beginPath()
      tracePoints(ctx, points, p.closed, near, origin)
      ctx.setLineDash(strokeDash(p.dash, view.scale, pixels))
      ctx.strokeStyle = colour(p.color)
      ctx.stroke()
    } else if (p.type === 'fill') {
      if (p.points.length < 3) continue
      ctx.beginPath()
      tracePoints(ctx, p.points, true, 0, origin)
      ctx.fillStyle = p.background ? background : colour(p.color)
      ctx.fill()
    } else if (p.type === 'hatch') {
      ctx.save()
      ctx.beginPath()
      for (const loop of p.loops) if (loop.length > 0) tracePoints(ctx, loop, true, 0, origin)
      ctx.clip('evenodd')
      ctx.beginPath()
      for (const [a, b] of hatchSegments(p)) {
        ctx.moveTo(a.x - origin.x, a.y - origin.y)
        ctx.lineTo(b.x - origin.x, b.y - origin.y)
      }
      ctx.setLineDash([])
      ctx.strokeStyle = colour(p.color)
      ctx.stroke()
      ctx.restore()
    }
  }
  flush()
  ctx.restore()
}

/**
 * Whether a text's letters lie wholly beyond the canvas, by the estimated box of its lines with room
 * to spare for the estimate: its anchor alone does not tell, since a long line anchored far to one
 * side (or aligned right or centred) still crosses a window cut out of its middle.
 */
function farOutside(text: TextPrimitive, style: TextStyle | undefined, view: View, size: CanvasSize, fontSize: number): boolean {
  let minX = Infinity
  let minY = Infinity
  let maxX = -Infinity
  let maxY = -Infinity
  for (const corner of textCorners(text, style)) {
    const px = corner.x * view.scale + view.tx
    const py = -corner.y * view.scale + view.ty
    if (px < minX) minX = px
    if (px > maxX) maxX = px
    if (py < minY) minY = py
    if (py > maxY) maxY = py
  }
  const room = 300 + 2 * fontSize
  return !(maxX >= -room && maxY >= -room && minX <= size.width + room && minY <= size.height + room)
}

function drawText(ctx: CanvasRenderingContext2D, text: TextPrimitive, view: View, font: string, style: TextStyle | undefined, fill: string, size: CanvasSize): void {
  // The drawing's height is that of the capitals: the font size follows from the font's own proportion.
  const cap = text.height * view.scale
  const z = cap * fontSizePerCapHeight(font)
  if (!(z >= 1.5)) return
  const x = text.position.x * view.scale + view.tx
  const y = -text.position.y * view.scale + view.ty
  if (farOutside(text, style, view, size, z)) return
  ctx.save()
  // Glyphs where the font puts them, not moved onto whole pixels: a drawing's texts are scaled geometry.
  if ('textRendering' in ctx) ctx.textRendering = 'geometricPrecision'
  const t = TOLERANCE_SIZE * z
  const measureAt = (fontSize: number) => (s: string) => {
    ctx.font = `${fontSize}px ${font}`
    return ctx.measureText(s).width
  }
  const ink = (s: string) => {
    ctx.font = `${z}px ${font}`
    return ctx.measureText(s).actualBoundingBoxRight
  }
  const placed = placeText(text, style, cap, z, measureAt(z), measureAt(t), ink)
  ctx.translate(x, y)
  ctx.rotate(-text.rotation)
  ctx.scale(placed.scaleX, placed.scaleY)
  if (placed.oblique !== 0) ctx.transform(1, 0, -Math.tan(placed.oblique), 1, 0, 0)
  ctx.fillStyle = fill
  ctx.textBaseline = 'alphabetic'
  ctx.font = `${z}px ${font}`
  for (const line of placed.lines) for (const run of line.runs) ctx.fillText(run.text, run.x, line.y)
  const stacks = text.stacks
  if (!stacks || placed.stacks.length === 0) {
    ctx.restore()
    return
  }
  ctx.font = `${t}px ${font}`
  ctx.strokeStyle = fill
  ctx.lineWidth = Math.max(0.5, 0.06 * z)
  ctx.beginPath()
  for (const at of placed.stacks) {
    const stack = stacks[at.index]
    ctx.fillText(stack.upper, at.x, at.upperY)
    ctx.fillText(stack.lower, at.x, at.lowerY)
    if (stack.separator === '#') {
      ctx.moveTo(at.x, at.middle)
      ctx.lineTo(at.x + at.width, at.middle)
    } else if (stack.separator === '/') {
      ctx.moveTo(at.x, at.lowerY)
      ctx.lineTo(at.x + at.width, at.upperY)
    }
  }
  ctx.stroke()
  ctx.restore()
}

/**
 * Paints the drawing over the scheme's background on `ctx`, whose user space is `size` pixels, through
 * `view`: its lines a pixel wide (or `size.lineWidth`), its points as small dots when it holds nothing else.
 */
export function paintDrawing(ctx: CanvasRenderingContext2D, drawing: ParsedDrawing, view: View, scheme: DrawingScheme, size: CanvasSize): void {
  const dark = scheme === 'dark'
  const monochrome = scheme === 'monochrome'
  const colour = (aci: number) => drawingColor(aci, dark, monochrome)
  const background = schemeBackground(scheme)
  ctx.fillStyle = background
  ctx.fillRect(0, 0, size.width, size.height)
  drawPrimitives(ctx, drawing, view, colour, background, size)
  if (!onlyPoints(drawing)) return
  for (const p of drawing.entities) {
    if (p.type !== 'point') continue
    ctx.fillStyle = colour(p.color)
    ctx.beginPath()
    ctx.arc(p.position.x * view.scale + view.tx, -p.position.y * view.scale + view.ty, 1.5 * (size.lineWidth ?? 1), 0, 2 * Math.PI)
    ctx.fill()
  }
}
