import type { ShapeGradient } from '../../model/types'
import { gradientForCanvas } from '../../shapes'

/** The id of a block's gradient definition: unsafe characters of the block id become "-". */
export const shapeGradientId = (blockId: string): string => `quon-gradient-${String(blockId ?? '').replace(/[^A-Za-z0-9_-]/g, '-')}`

/** The paint of a filled shape: its gradient when it has stops, else its fill colour, else none. */
export function shapeFillPaint(blockId: string, gradient: ShapeGradient | null | undefined, fill: string | undefined): string {
  if (gradientForCanvas(gradient)) return `url(#${shapeGradientId(blockId)})`
  return fill || 'none'
}

/** The outline colour: none for the empty text, the application blue when absent. */
export const shapeStrokePaint = (stroke: string | undefined | null): string => (stroke === '' ? 'none' : stroke || '#3370ff')

/** Stroke width in CSS pixels: the block's width in mm (0.35 when unset) at the zoom, at least 0.5. */
export function shapeStrokePx(widthMm: number | undefined, scale: number): number {
  const mm = typeof widthMm === 'number' && widthMm > 0 ? widthMm : 0.35
  return Math.max(0.5, (mm * 96) / 25.4 * scale)
}
