import { describe, expect, it } from 'vitest'
import { clipSegment, paintBackgroundPattern } from '../../src/layout/backgroundPattern'
import { RecordingTarget, type SceneEllipse, type SceneLine } from '../../src/layout/scene'

/** 2 px per mm: the base spacing of 1.5 mm is 3 px, the line width 0.5 px. */
const mmpx = (mm: number) => mm * 2

function paint(key: string, w: number, h: number, radius = 0, inset = 0) {
  const target = new RecordingTarget()
  paintBackgroundPattern(target, { x: 100, y: 50, w, h }, key, '#123456', radius, mmpx, inset)
  return target.nodes
}

const within = (r: number, w: number, h: number) => (x: number, y: number) => {
  const cx = Math.min(Math.max(x, r), w - r)
  const cy = Math.min(Math.max(y, r), h - r)
  return x >= -1e-6 && y >= -1e-6 && x <= w + 1e-6 && y <= h + 1e-6 && Math.hypot(x - cx, y - cy) <= r + 1e-6
}

describe('background patterns', () => {
  it.each([
    ['an unknown key', 'weave', 30, 30],
    ['a rectangle of a pixel', 'grid', 1, 30],
  ])('paint nothing for %s', (_name, key, w, h) => {
    expect(paint(key, w, h)).toEqual([])
  })

  it('draws horizontal, vertical and grid lines every spacing', () => {
    const h = paint('h', 10, 10) as SceneLine[]
    expect(h.map((l) => l.points)).toEqual([
      [100, 53, 110, 53],
      [100, 56, 110, 56],
      [100, 59, 110, 59],
    ])
    expect(h[0]).toMatchObject({ stroke: '#123456', strokeWidth: 0.5 })
    expect(paint('v', 10, 10)).toHaveLength(3)
    expect(paint('grid', 10, 10)).toHaveLength(6)
  })

  it('dense keys space at 0.55 of the base, but never closer than 3 px', () => {
    const wide = (mm: number) => mm * 10
    const target = new RecordingTarget()
    paintBackgroundPattern(target, { x: 0, y: 0, w: 100, h: 100 }, 'gridDense', '', 0, wide)
    // 1.5 mm x 0.55 = 8.25 px.
    expect((target.nodes[0] as SceneLine).points[1]).toBeCloseTo(8.25, 9)
    expect((target.nodes[0] as SceneLine).stroke).toBe('#8c8c8c')
    expect(paint('hDense', 10, 10)).toEqual([])
  })

  it('keeps every piece of a diagonal line inside the rounded corners', () => {
    const r = 6
    const nodes = paint('cross', 30, 20, r) as SceneLine[]
    expect(nodes.length).toBeGreaterThan(10)
    const inside = within(r, 30, 20)
    for (const { points } of nodes) {
      const [x0, y0, x1, y1] = [points[0] - 100, points[1] - 50, points[2] - 100, points[3] - 50]
      expect(inside(x0, y0) && inside(x1, y1) && inside((x0 + x1) / 2, (y0 + y1) / 2)).toBe(true)
    }
  })

  it('cuts a line crossing a corner circle at the circle', () => {
    // The top edge line of a 20 x 20 box with radius 5 keeps only its straight middle part.
    const pieces = clipSegment({ w: 20, h: 20, r: 5 }, -5, 0, 25, 0)
    expect(pieces).toHaveLength(1)
    expect(pieces[0][0]).toBeCloseTo(5, 9)
    expect(pieces[0][2]).toBeCloseTo(15, 9)
    // A line through the middle is cut only by the box.
    expect(clipSegment({ w: 20, h: 20, r: 5 }, -5, 10, 25, 10)).toEqual([[0, 10, 20, 10]])
  })

  it('draws only the dots whose boxes lie inside, offset by the inset', () => {
    const r = 4
    const dots = paint('dot', 12, 12, r + 1, 1) as SceneEllipse[]
    // Inset 1: a 10 x 10 area with radius 4; dots every 3 px from 1.5 px, radius 0.6 px.
    const inside = within(r, 10, 10)
    expect(dots.length).toBeGreaterThan(0)
    expect(dots.length).toBeLessThan(9)
    for (const d of dots) {
      const [x, y] = [d.x - 101, d.y - 51]
      expect(inside(x, y) && inside(x + d.width, y + d.height)).toBe(true)
    }
    // The corner dot at (1.5, 1.5) falls outside the corner circle; its neighbour below does not.
    const at = (cx: number, cy: number) => dots.some((d) => Math.abs(d.x + d.width / 2 - 101 - cx) < 1e-6 && Math.abs(d.y + d.height / 2 - 51 - cy) < 1e-6)
    expect(at(1.5, 1.5)).toBe(false)
    expect(at(1.5, 4.5)).toBe(true)
  })
})
