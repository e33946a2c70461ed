import type { BlockRecord } from '../model/types'
import { gradientForCanvas, isLineLike, shapeOutline } from '../shapes'
import { freePathData, isClosablePath } from '../shapes/freePath'
import type { PaintContext } from './paintContext'
import type { GradientPaint, PaintTarget } from './paintNodes'

/**
 * A linear gradient runs from the box's left middle to its right middle, turned by its angle about
 * the centre, as the shape layer draws it; the scene's own default runs top to bottom.
 */
function shapeGradientPaint(gradient: ReturnType<typeof gradientForCanvas>): GradientPaint | undefined {
  if (!gradient) return undefined
  if (gradient.type !== 'linear') return gradient
  const a = (gradient.rotation * Math.PI) / 180
  const dx = Math.cos(a) / 2
  const dy = Math.sin(a) / 2
  return {
    ...gradient,
    rotation: 0,
    from: { x: 0.5 - dx, y: 0.5 - dy, type: 'percent' },
    to: { x: 0.5 + dx, y: 0.5 + dy, type: 'percent' },
  }
}

/**
 * A shape block as one path in its own pixel box: a preset's outline, or a free path's nodes and
 * contours (filled with the even-odd rule so that inner contours stay holes, and only when the
 * path encloses an area).
 */
export function paintShapeBlock(ctx: PaintContext, target: PaintTarget, block: BlockRecord, w: number, h: number): void {
  const preset = block.shape || 'rect'
  const free = preset === 'customPath'
  const path = free ? freePathData(block.shapePath ?? null, w, h) : shapeOutline(preset, w, h, block.shapeAdjustment, block.lineHorizontal === true)
  if (!path) return
  const fillable = free ? isClosablePath(block.shapePath ?? null) : !isLineLike(preset)
  const gradient = fillable ? shapeGradientPaint(gradientForCanvas(block.shapeGradient)) : undefined
  const fill = fillable ? gradient ?? (block.shapeFill || undefined) : undefined
  const strokeWidth = typeof block.shapeStrokeWidth === 'number' && block.shapeStrokeWidth > 0 ? block.shapeStrokeWidth : 0.35
  const stroke = block.shapeStroke === '' ? undefined : block.shapeStroke || '#3370ff'
  target.add({
    tag: 'Path',
    path,
    ...(fill ? { fill } : {}),
    ...(free ? { windingRule: 'evenodd' as const } : {}),
    ...(stroke ? { stroke, strokeWidth: Math.max(0.5, ctx.mmpx(strokeWidth)), strokeJoin: 'round' as const } : {}),
  })
}
