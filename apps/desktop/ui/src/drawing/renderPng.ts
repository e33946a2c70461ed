// A drawing, or a window of it, rendered to a PNG picture on a canvas.
import { drawingColor, schemeBackground, type DrawingScheme } from './drawingColor'
import { fontForStyle, fontSizePerCapHeight, styleIndex } from './drawingFont'
import { drawingExtent, fitView, mainExtent, onlyPoints, type View } from './drawingView'
import { hatchSegments } from './hatchSegments'
import { TOLERANCE_SIZE, placeText } from './textLayout'
import type { Box, ParsedDrawing, TextPrimitive, TextStyle } from './types'

export const NO_CANVAS = '无法创建图片画布'
export const EMPTY_PNG = '生成的图纸图片为空'
const REFERENCE_WIDTH = 1240
const MAX_SIDE = 16384
/** 64 Mi pixels (16384 x 4096): a larger canvas is scaled down to this area. */
export const MAX_PNG_PIXELS = 64 * 1024 * 1024
const MIN_SIDE = 48

export interface PngLayout {
  box: Box
  pixelsPerUnit: number
  margin: number
  width: number
  height: number
}

/** The picture's size: the longer side 1240 x quality (at most 16384) plus margins, its area capped. */
export function pngLayout(drawing: ParsedDrawing, bounds: Box | null, quality: number): PngLayout {
  const box = bounds ?? drawingExtent(drawing)
  const wd = Math.max(box.maxX - box.minX, 0.000001)
  const ht = Math.max(box.maxY - box.minY, 0.000001)
  const longer = Math.max(wd, ht)
  let p = Math.min((REFERENCE_WIDTH / longer) * (quality > 0 ? quality : 1), MAX_SIDE / longer)
  const margin = bounds ? 0 : 24
  const size = () => ({
    width: Math.max(MIN_SIDE, Math.ceil(wd * p) + 2 * margin),
    height: Math.max(MIN_SIDE, Math.ceil(ht * p) + 2 * margin),
  })
  let { width, height } = size()
  // Shrink until the pixel area fits; rounding up may need a second step.
  for (let i = 0; i < 8 && width * height > MAX_PNG_PIXELS; i++) {
    p *= Math.sqrt(MAX_PNG_PIXELS / (width * height)) * 0.999
    ;({ width, height } = size())
  }
  return { box, pixelsPerUnit: p, margin, width, height }
}

export interface PngOptions {
  bounds: Box | null
  style: DrawingScheme
  quality: number
}

export interface PngResult {
  blob: Blob
  width: number
  height: number
  ratio: number
}

function strokeDash(dash: number[] | undefined, scale: number): number[] {
  if (!dash?.length) return []
  const shortest = Math.min(...dash) * scale
  const grow = shortest > 0 && shortest < 1.2 ? Math.min(12, 1.2 / shortest) : 1
  return dash.map((d) => d * grow)
}

/** Draws the drawing's primitives in their order, so that a wipeout hides the texts under it as well as the lines. */
function drawPrimitives(ctx: CanvasRenderingContext2D, drawing: ParsedDrawing, view: View, colour: (aci: number) => string, background: string, size: { width: number; height: number }): void {
  const styles = styleIndex(drawing.textStyles)
  let inDrawingUnits = false
  const toDrawingUnits = () => {
    ctx.setTransform(view.scale, 0, 0, -view.scale, view.tx, view.ty)
    ctx.lineWidth = 1 / view.scale
    ctx.lineCap = 'round'
    ctx.lineJoin = 'round'
    inDrawingUnits = true
  }
  ctx.save()
  for (const p of drawing.entities) {
    if (p.type === 'text') {
      // Texts are placed in pixels.
      ctx.setTransform(1, 0, 0, 1, 0, 0)
      inDrawingUnits = false
      const textStyle = styles.get(p.style.toUpperCase())
      drawText(ctx, p, view, fontForStyle(textStyle), textStyle, colour(p.color), size)
      continue
    }
    if (p.type === 'point') continue
    if (!inDrawingUnits) toDrawingUnits()
    if (p.type === 'polyline') {
      if (p.points.length < 2) continue
      ctx.beginPath()
      p.points.forEach((q, i) => (i === 0 ? ctx.moveTo(q.x, q.y) : ctx.lineTo(q.x, q.y)))
      if (p.closed) ctx.closePath()
      ctx.setLineDash(strokeDash(p.dash, view.scale))
      ctx.strokeStyle = colour(p.color)
      ctx.stroke()
    } else if (p.type === 'fill') {
      if (p.points.length < 3) continue
      ctx.beginPath()
      p.points.forEach((q, i) => (i === 0 ? ctx.moveTo(q.x, q.y) : ctx.lineTo(q.x, q.y)))
      ctx.closePath()
      ctx.fillStyle = p.background ? background : colour(p.color)
      ctx.fill()
    } else if (p.type === 'hatch') {
      ctx.save()
      ctx.beginPath()
      for (const loop of p.loops) {
        loop.forEach((q, i) => (i === 0 ? ctx.moveTo(q.x, q.y) : ctx.lineTo(q.x, q.y)))
        ctx.closePath()
      }
      ctx.clip('evenodd')
      ctx.beginPath()
      for (const [a, b] of hatchSegments(p)) {
        ctx.moveTo(a.x, a.y)
        ctx.lineTo(b.x, b.y)
      }
      ctx.setLineDash([])
      ctx.strokeStyle = colour(p.color)
      ctx.stroke()
      ctx.restore()
    }
  }
  ctx.restore()
}

function drawText(ctx: CanvasRenderingContext2D, text: TextPrimitive, view: View, font: string, style: TextStyle | undefined, fill: string, size: { width: number; height: number }): void {
  // The drawing's height is that of the capitals: the font size follows from the font's own proportion.
  const cap = text.height * view.scale
  const z = cap * fontSizePerCapHeight(font)
  if (!(z >= 1.5)) return
  const x = text.position.x * view.scale + view.tx
  const y = -text.position.y * view.scale + view.ty
  if (x < -300 || y < -300 || x > size.width + 300 || y > size.height + 300) return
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
  for (const line of placed.lines) ctx.fillText(line.text, line.x, line.y)
  const tolerance = text.tolerance
  const parts = placed.tolerance
  if (tolerance && parts) {
    ctx.font = `${t}px ${font}`
    ctx.fillText(tolerance.upper, parts.x, parts.upperY)
    ctx.fillText(tolerance.lower, parts.x, parts.lowerY)
    ctx.strokeStyle = fill
    ctx.lineWidth = Math.max(0.5, 0.06 * z)
    ctx.beginPath()
    if (tolerance.separator === '#') {
      ctx.moveTo(parts.x, parts.middle)
      ctx.lineTo(parts.x + parts.width, parts.middle)
    } else if (tolerance.separator === '/') {
      ctx.moveTo(parts.x, parts.lowerY)
      ctx.lineTo(parts.x + parts.width, parts.upperY)
    }
    ctx.stroke()
  }
  ctx.restore()
}

function encode(canvas: HTMLCanvasElement): Promise<Blob> {
  return new Promise((resolve, reject) =>
    canvas.toBlob((blob) => (blob && blob.size > 0 ? resolve(blob) : reject(new Error(EMPTY_PNG))), 'image/png'),
  )
}

/** Renders the drawing (or the window `bounds`) to a PNG in the given scheme and quality. */
export async function renderDrawingPng(drawing: ParsedDrawing, { bounds, style, quality }: PngOptions): Promise<PngResult> {
  const layout = pngLayout(drawing, bounds, quality)
  const canvas = document.createElement('canvas')
  canvas.width = layout.width
  canvas.height = layout.height
  const ctx = canvas.getContext('2d')
  if (!ctx) throw new Error(NO_CANVAS)
  const dark = style === 'dark'
  const monochrome = style === 'monochrome'
  const colour = (aci: number) => drawingColor(aci, dark, monochrome)
  const view = fitView(layout.box, layout.width, layout.height, layout.margin, bounds ?? mainExtent(drawing))
  ctx.fillStyle = schemeBackground(style)
  ctx.fillRect(0, 0, layout.width, layout.height)
  drawPrimitives(ctx, drawing, view, colour, schemeBackground(style), layout)
  if (onlyPoints(drawing)) {
    for (const p of drawing.entities) {
      if (p.type !== 'point') continue
      ctx.fillStyle = colour(p.color)
      ctx.beginPath()
      ctx.arc(p.position.x * view.scale + view.tx, -p.position.y * view.scale + view.ty, 1.5, 0, 2 * Math.PI)
      ctx.fill()
    }
  }
  let blob: Blob
  try {
    blob = await encode(canvas)
  } finally {
    // Release the pixels at once rather than when the collector gets to it.
    canvas.width = 0
    canvas.height = 0
  }
  return { blob, width: layout.width, height: layout.height, ratio: layout.height / layout.width }
}
