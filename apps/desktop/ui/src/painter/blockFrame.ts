import type { BlockRecord } from '../model/types'
import { DEFAULT_PATTERN_COLOR, paintBackgroundPattern } from '../layout/backgroundPattern'
import type { PaintTarget } from './paintNodes'

const positive = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : 0)

/**
 * The frame of a block (every kind but tables), in the block's own pixel box:
 * a pattern over white, or the background colour, then the border.
 */
export function paintBlockFrame(target: PaintTarget, block: BlockRecord, w: number, h: number, mmpx: (mm: number) => number): void {
  const border = positive(block.borderWidth)
  const pattern = typeof block.bgPattern === 'string' ? block.bgPattern : ''
  const bg = typeof block.bgColor === 'string' ? block.bgColor : ''
  if (!bg && border <= 0 && !pattern) return
  const radius = mmpx(positive(block.borderRadius))
  const corner = radius > 0 ? { cornerRadius: radius } : {}
  if (pattern) {
    target.add({ tag: 'Rect', x: 0, y: 0, width: w, height: h, fill: '#ffffff', ...corner })
    paintBackgroundPattern(target, { x: 0, y: 0, w, h }, pattern, bg || DEFAULT_PATTERN_COLOR, radius, mmpx)
  } else if (bg) {
    target.add({ tag: 'Rect', x: 0, y: 0, width: w, height: h, fill: bg, ...corner })
  }
  if (border > 0) {
    target.add({
      tag: 'Rect', x: 0, y: 0, width: w, height: h,
      stroke: block.borderColor || '#333', strokeWidth: Math.max(0.5, mmpx(border)), ...corner,
    })
  }
}
