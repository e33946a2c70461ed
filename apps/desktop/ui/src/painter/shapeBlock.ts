import type { BlockRecord } from '../model/types'
import { gradientForCanvas, isLineLike, shapeOutline } from '../shapes'
import { freePathData, isClosablePath } from '../shapes/freePath'
import type { PaintContext } from './paintContext'
import type { PaintTarget } from './paintNodes'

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
  const gradient = fillable ? gradientForCanvas(block.shapeGradient) : undefined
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
