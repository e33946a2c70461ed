import { describe, expect, it } from 'vitest'
import {
  SHAPE_PRESETS, adjustmentFromHandle, adjustmentHandle, effectiveAdjustment, shapeAdjustmentRange,
} from '../../src/shapes'

describe('shape adjustments', () => {
  it.each([
    ['roundRect', '圆角', 0, 0.5, 0.2, 'radius'],
    ['bottomCornersRound', '圆角', 0, 0.5, 0.2, 'radius'],
    ['starBurst', '爆炸尖角', 0, 0.5, 0.2, 'star'],
    ['star5', '星形凹度', 0.16, 0.46, 0.42, 'star'],
    ['seal32', '星形凹度', 0.16, 0.46, 0.42, 'star'],
    ['irregularStar', '星形凹度', 0.16, 0.46, 0.42, 'star'],
    ['leftBraceArrow', '箭头粗细', 0, 1, 0.32, 'arrow'],
    ['bevel', '斜切 / 倾斜', 0, 0.5, 0.18, 'inset'],
    ['triangle', '顶点位置', 0, 1, 0.5, 'apex'],
    ['lineElbowArrow', '折角位置', 0, 1, 0.52, 'elbow'],
    ['calloutLine3', '标注尖端位置', 0.15, 0.8, 0.3, 'tail'],
  ])('%s offers %s', (name, label, min, max, value, kind) => {
    expect(shapeAdjustmentRange(name)).toEqual({ label, min, max, value, kind })
  })

  it.each(['rect', 'quadArrow', 'chevron', 'rightBraceArrow', 'ellipse', 'line', 'customPath', 'nonsense'])(
    '%s has no adjustment, no handle and an effective value of 0',
    (name) => {
      expect(shapeAdjustmentRange(name)).toBeUndefined()
      expect(adjustmentHandle(name, 40, 20, 0.3)).toBeUndefined()
      expect(effectiveAdjustment(name, 0.3)).toBe(0)
    },
  )

  it.each([
    ['roundRect', 0.9, 0.5], ['roundRect', undefined, 0.2], ['roundRect', Number.NaN, 0.2],
    ['roundRect', Number.POSITIVE_INFINITY, 0.2], ['roundRect', '0.3', 0.2], ['roundRect', -1, 0],
    ['star5', 0.05, 0.16], ['calloutRect', 0.95, 0.8], ['triangle', 0, 0],
  ])('%s stored %s is drawn with %s', (name, stored, expected) => {
    expect(effectiveAdjustment(name, stored)).toBe(expected)
  })

  it.each([
    ['roundRect', 80, 40, 0.25, { x: 10, y: 0 }],
    ['star5', 100, 60, 0.25, { x: 62, y: 30 }],
    ['upArrow', 100, 60, 0.4, { x: 70, y: 25.2 }],
    ['rightArrow', 100, 60, 0.4, { x: 42, y: 18 }],
    ['snipRect', 80, 40, 0.25, { x: 10, y: 0 }],
    ['trapezoid', 80, 40, 0.25, { x: 20, y: 0 }],
    ['triangle', 80, 40, 0.25, { x: 20, y: 0 }],
    ['lineElbow', 80, 40, 0.25, { x: 40, y: 10 }],
    ['calloutOval', 80, 40, 0.25, { x: 20, y: 28.8 }],
  ])('%s in %s x %s at %s puts its handle at %o', (name, w, h, a, point) => {
    const handle = adjustmentHandle(name, w, h, a)!
    expect(handle.x).toBeCloseTo(point.x, 9)
    expect(handle.y).toBeCloseTo(point.y, 9)
  })

  it('every adjustable preset round-trips its handle through the inverse in boxes of many shapes', () => {
    const boxes = [[100, 60], [30, 120], [7, 7], [1, 250], [400, 1]]
    let checked = 0
    for (const { name } of SHAPE_PRESETS) {
      const adjust = shapeAdjustmentRange(name)
      if (!adjust) continue
      for (const [w, h] of boxes) {
        for (let k = 0; k <= 4; k++) {
          const a = adjust.min + ((adjust.max - adjust.min) * k) / 4
          const { x, y } = adjustmentHandle(name, w, h, a)!
          expect(adjustmentFromHandle(name, w, h, x, y), `${name} ${w}x${h} a=${a}`).toBeCloseTo(a, 9)
          checked++
        }
      }
    }
    expect(checked).toBeGreaterThan(100)
  })

  it('a handle dragged beyond the box clamps to the range', () => {
    expect(adjustmentFromHandle('star8', 100, 100, 500, 50)).toBe(0.46)
    expect(adjustmentFromHandle('starBurst', 100, 100, 500, 50)).toBe(0.5)
    expect(adjustmentFromHandle('star8', 100, 100, -500, 50)).toBe(0.16)
    expect(adjustmentFromHandle('roundRect', 100, 50, -3, 0)).toBe(0)
    expect(adjustmentFromHandle('rightArrow', 100, 50, 42, -200)).toBe(1)
    expect(adjustmentFromHandle('rect', 100, 50, 10, 10)).toBe(0)
  })

  it('a collapsed box divides by 1 instead of producing an infinite value', () => {
    expect(adjustmentFromHandle('roundRect', 0, 0, 0.3, 0)).toBeCloseTo(0.3, 9)
    expect(adjustmentFromHandle('triangle', 0, 10, 0, 0)).toBe(0)
    expect(adjustmentFromHandle('lineElbow', 10, 0, 5, 0.5)).toBeCloseTo(0.5, 9)
  })
})
