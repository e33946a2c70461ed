// A drawing, or a window of it, rendered to a PNG picture on a canvas.
import type { DrawingScheme } from './drawingColor'
import { drawingExtent, fitView, mainExtent } from './drawingView'
import { paintDrawing } from './paintCanvas'
import type { Box, ParsedDrawing } from './types'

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
  /**
   * Pixels per line: the picture's pixels per unit over those of quality 1. A picture of a higher
   * quality is the same picture with more pixels, shown and printed at the same size: lines a pixel
   * wide in it would come out thinner the higher the quality, until they broke up or vanished.
   */
  lineWidth: number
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
  return { box, pixelsPerUnit: p, margin, width, height, lineWidth: Math.max(1, (p * longer) / REFERENCE_WIDTH) }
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
  const view = fitView(layout.box, layout.width, layout.height, layout.margin, bounds ?? mainExtent(drawing))
  paintDrawing(ctx, drawing, view, style, layout)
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
