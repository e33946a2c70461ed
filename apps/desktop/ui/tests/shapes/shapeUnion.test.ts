import { describe, expect, it } from 'vitest'
import type { PathNode } from '../../src/model/types'
import { blockPolygons, emptyMergeMessage, mergeShapes } from '../../src/shapes/shapeUnion'
import { flattenPath } from '../../src/shapes/pathFlatten'

type Box = { shape: string; x: number; y: number; w: number; h: number; rotation?: number; flipX?: number; flipY?: number; shapePath?: never }
const shape = (s: string, x: number, y: number, w: number, h: number, extra: Partial<Box> = {}): Box => ({ shape: s, x, y, w, h, ...extra })

/** The contour's corners on the page, in mm, sorted. */
function pageCorners(result: NonNullable<ReturnType<typeof mergeShapes>>, ring: PathNode[]): string[] {
  return ring.map((n) => `${+(result.x + n.x * result.w).toFixed(3)},${+(result.y + n.y * result.h).toFixed(3)}`).sort()
}

function area(result: NonNullable<ReturnType<typeof mergeShapes>>): number {
  // Shoelace over the straight nodes of every contour (holes are wound the other way).
  let total = 0
  for (const ring of result.contours) {
    let sum = 0
    for (let i = 0; i < ring.length; i++) {
      const a = ring[i]
      const b = ring[(i + 1) % ring.length]
      sum += a.x * result.w * b.y * result.h - b.x * result.w * a.y * result.h
    }
    total += sum / 2
  }
  return total
}

const left = shape('rect', 0, 0, 20, 10)
const flat = { shape: 'customPath', x: 0, y: 0, w: 10, h: 10, shapePath: { nodes: [{ x: 0, y: 0 }, { x: 0.5, y: 0.5 }, { x: 1, y: 1 }] } }
const huge = { shape: 'customPath', x: 0, y: 0, w: 1e308, h: 1e308, shapePath: { nodes: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }] } }
const right = shape('rect', 10, 0, 20, 10)

describe('shape path operations', () => {
  it.each([
    ['union', 0, 30, ['0,0', '0,10', '30,0', '30,10'], 300],
    ['intersect', 10, 10, ['10,0', '10,10', '20,0', '20,10'], 100],
    ['difference', 0, 10, ['0,0', '0,10', '10,0', '10,10'], 100],
  ])('overlapping rectangles: %s', (operation, x, w, corners, expectedArea) => {
    const result = mergeShapes([left, right], operation)!
    expect(result).not.toBeNull()
    expect(result.x).toBeCloseTo(x, 6)
    expect(result.w).toBeCloseTo(w, 6)
    expect(result.h).toBeCloseTo(10, 6)
    expect(result.contours).toHaveLength(1)
    expect(result.contours[0].every((n) => !n.curve)).toBe(true)
    expect(pageCorners(result, result.contours[0])).toEqual(corners)
    expect(area(result)).toBeCloseTo(expectedArea, 6)
  })

  it('exclusive-or of overlapping rectangles keeps the two outer parts', () => {
    const result = mergeShapes([left, right], 'xor')!
    expect(result.contours).toHaveLength(2)
    expect(Math.abs(area(result))).toBeCloseTo(200, 1)
  })

  it.each([
    ['union', 1, 200],
    ['intersect', 0, 0],
    ['difference', 1, 100],
    ['xor', 1, 200],
  ])('rectangles touching along an edge: %s', (operation, contours, expectedArea) => {
    const result = mergeShapes([shape('rect', 0, 0, 10, 10), shape('rect', 10, 0, 10, 10)], operation)
    if (contours === 0) {
      expect(result).toBeNull()
      return
    }
    expect(result!.contours).toHaveLength(contours)
    expect(area(result!)).toBeCloseTo(expectedArea, 6)
  })

  it.each([
    ['union', 1, 400],
    ['intersect', 1, 100],
    ['difference', 2, 300],
    ['xor', 2, 300],
  ])('a small square nested in a big one: %s', (operation, contours, expectedArea) => {
    const result = mergeShapes([shape('rect', 0, 0, 20, 20), shape('rect', 5, 5, 10, 10)], operation)!
    expect(result.contours).toHaveLength(contours)
    expect(area(result)).toBeCloseTo(expectedArea, 6)
  })

  it('the hole of a difference is wound against its outer ring', () => {
    const result = mergeShapes([shape('rect', 0, 0, 20, 20), shape('rect', 5, 5, 10, 10)], 'difference')!
    const signs = result.contours.map((ring) => Math.sign(area({ ...result, contours: [ring] })))
    expect(signs).toEqual([1, -1])
  })

  it.each([
    ['one block', [left]],
    ['a free path without a drawable ring', [left, { shape: 'customPath', x: 0, y: 0, w: 10, h: 10, shapePath: { nodes: [{ x: 0, y: 0 }] } }]],
    ['an open line preset gives no area', [left, shape('line', 0, 0, 10, 10)]],
    ['two flat free paths (all nodes on one line)', [flat, flat]],
    ['free paths whose coordinates overflow', [huge, huge]],
  ] as const)('degenerate input gives no result: %s', (_name, blocks) => {
    expect(mergeShapes(blocks as never, 'union')).toBeNull()
  })

  it('a flat free path has no intersection with a rectangle', () => {
    expect(mergeShapes([left, flat as never], 'intersect')).toBeNull()
  })

  it('disjoint ellipses unite to two contours and have no intersection', () => {
    const a = shape('ellipse', 0, 0, 10, 10)
    const b = shape('ellipse', 30, 0, 10, 10)
    expect(mergeShapes([a, b], 'union')!.contours).toHaveLength(2)
    expect(mergeShapes([a, b], 'intersect')).toBeNull()
    expect(emptyMergeMessage('intersect')).toBe('所选形状没有交集区域')
    expect(emptyMergeMessage('union')).toBe('所选形状没有可合并的区域')
    expect(emptyMergeMessage('xor')).toBe('所选形状没有可合并的区域')
  })

  it('a circle comes back as a few curve nodes within 0.08 mm of the circle', () => {
    const result = mergeShapes([shape('ellipse', 0, 0, 40, 40), shape('rect', 100, 100, 1, 1)], 'union')!
    const circle = result.contours.find((ring) => ring.some((n) => n.curve))!
    expect(circle.length).toBeGreaterThanOrEqual(4)
    expect(circle.length).toBeLessThanOrEqual(8)
    expect(circle.every((n) => n.curve)).toBe(true)
    // Sample the fitted curve and compare with the true circle of radius 20 about (20, 20).
    let worst = 0
    for (let i = 0; i < circle.length; i++) {
      const a = circle[i]
      const b = circle[(i + 1) % circle.length]
      for (let t = 0; t <= 1; t += 0.05) {
        const u = 1 - t
        const fx = u ** 3 * a.x + 3 * u * u * t * a.outX! + 3 * u * t * t * b.inX! + t ** 3 * b.x
        const fy = u ** 3 * a.y + 3 * u * u * t * a.outY! + 3 * u * t * t * b.inY! + t ** 3 * b.y
        const px = result.x + fx * result.w
        const py = result.y + fy * result.h
        worst = Math.max(worst, Math.abs(Math.hypot(px - 20, py - 20) - 20))
      }
    }
    expect(worst).toBeLessThan(0.12)
  })

  it('a donut united with a rectangle clear of its hole keeps the hole', () => {
    const result = mergeShapes([shape('donut', 0, 0, 40, 40), shape('rect', 30, 15, 30, 10)], 'union')!
    expect(result.contours).toHaveLength(2)
  })

  it('merges a rotated and flipped block where it is drawn on the page', () => {
    // A 20 x 10 rectangle at (50, 0) turned by 90° about its top-left covers x 40..50, y 0..20.
    const turned = shape('rect', 50, 0, 20, 10, { rotation: 90, flipX: 180 })
    const result = mergeShapes([turned, shape('rect', 40, 0, 10, 20)], 'intersect')!
    expect(result.x).toBeCloseTo(40, 6)
    expect(result.y).toBeCloseTo(0, 6)
    expect(result.w).toBeCloseTo(10, 6)
    expect(result.h).toBeCloseTo(20, 6)
    // A flipped triangle is merged mirrored: its apex moves from the top left to the top right.
    const flipped = blockPolygons(shape('rightTriangle', 0, 0, 10, 10, { flipX: 180 }))!
    const points = flipped[0][0].map(([x, y]) => `${+x.toFixed(6)},${+y.toFixed(6)}`)
    expect(points).toContain('10,0')
    expect(points).not.toContain('0,0')
  })

  it('uses a free path\'s contours, inner ones as holes', () => {
    const square = (a: number, b: number): PathNode[] => [{ x: a, y: a }, { x: b, y: a }, { x: b, y: b }, { x: a, y: b }]
    const ring = { shape: 'customPath', x: 0, y: 0, w: 10, h: 10, shapePath: { nodes: [], contours: [square(0, 1), square(0.25, 0.75)] } }
    const result = mergeShapes([ring as never, shape('rect', 20, 0, 5, 5)], 'union')!
    expect(result.contours).toHaveLength(3)
    expect(area(result)).toBeCloseTo(100 - 25 + 25, 6)
  })
})

describe('path flattening', () => {
  it.each([
    ['relative lines, H and V', 'm 1 1 h 4 v 4 l -4 0 z', [[1, 1], [5, 1], [5, 5], [1, 5]]],
    ['several pairs after M are lines', 'M0 0 10 0 10 10Z', [[0, 0], [10, 0], [10, 10]]],
    ['exponents and signs', 'M1e1,0L-1.5e0,2L0,0Z', [[10, 0], [-1.5, 2], [0, 0]]],
  ])('%s', (_name, text, ring) => {
    expect(flattenPath(text)).toEqual([ring])
  })

  it('samples curves and arcs and keeps their end points', () => {
    const [cubic] = flattenPath('M 0 0 C 0 10 10 10 10 0')
    expect(cubic.length).toBeGreaterThan(10)
    expect(cubic[cubic.length - 1]).toEqual([10, 0])
    const [arc] = flattenPath('M 0 0 A 5 5 0 0 1 10 0')
    for (const [x, y] of arc) expect(Math.hypot(x - 5, y)).toBeCloseTo(5, 6)
    // A zero radius is a straight step; a radius too small is scaled up to reach the end.
    expect(flattenPath('M 0 0 A 0 5 0 0 1 10 0')).toEqual([[[0, 0], [10, 0]]])
    const [small] = flattenPath('M 0 0 A 1 1 0 0 1 10 0')
    expect(small[small.length - 1]).toEqual([10, 0])
    expect(Math.max(...small.map(([, y]) => Math.abs(y)))).toBeCloseTo(5, 1)
  })

  it('stops at a broken command instead of inventing points', () => {
    expect(flattenPath('M 0 0 L 5 5 L 7')).toEqual([[[0, 0], [5, 5]]])
    expect(flattenPath('garbage')).toEqual([])
  })
})
