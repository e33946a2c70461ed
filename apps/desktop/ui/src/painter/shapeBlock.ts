import type { BlockRecord } from '../model/types'
import { gradientForCanvas, isLineLike, shapeOutline } from '../shapes'
import type { PaintContext } from './paintContext'
import type { PaintTarget } from './paintNodes'

/**
 * A preset shape block as one path in its own pixel box. Free paths
 * ("customPath") are not painted here: their geometry is not available to
 * the painter yet.
 */
export function paintShapeBlock(ctx: PaintContext, target: PaintTarget, block: BlockRecord, w: number, h: number): void {
  const preset = block.shape || 'rect'
  if (preset === 'customPath') return
  const path = shapeOutline(preset, w, h, block.shapeAdjustment, block.lineHorizontal === true)
  const gradient = isLineLike(preset) ? undefined : gradientForCanvas(block.shapeGradient)
  const fill = isLineLike(preset) ? undefined : gradient ?? (block.shapeFill || undefined)
  const strokeWidth = typeof block.shapeStrokeWidth === 'number' && block.shapeStrokeWidth > 0 ? block.shapeStrokeWidth : 0.35
  const stroke = block.shapeStroke === '' ? undefined : block.shapeStroke || '#3370ff'
  target.add({
    tag: 'Path',
    path,
    ...(fill ? { fill } : {}),
    ...(stroke ? { stroke, strokeWidth: Math.max(0.5, ctx.mmpx(strokeWidth)), strokeJoin: 'round' as const } : {}),
  })
}
