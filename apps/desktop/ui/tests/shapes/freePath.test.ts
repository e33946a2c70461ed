import { describe, expect, it } from 'vitest'
import type { PathNode, ShapePath } from '../../src/model/types'
import {
  freePathData, insertPathNode, isClosablePath, isValidFreePath, movePathNode, pathMidpoints, removePathNode,
  setPathHandle, togglePathCurve,
} from '../../src/shapes/freePath'

const triangle: PathNode[] = [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0.5, y: 1 }]
// One curved segment from (0, 0) to (1, 0) bulging upwards, then straight back.
const curved: PathNode[] = [
  { x: 0, y: 0.5, curve: true, outX: 0.25, outY: 0 },
  { x: 1, y: 0.5, curve: true, inX: 0.75, inY: 0 },
]

function cubic(a: PathNode, b: PathNode, t: number) {
  const c1 = { x: a.outX ?? a.x, y: a.outY ?? a.y }
  const c2 = { x: b.inX ?? b.x, y: b.inY ?? b.y }
  const u = 1 - t
  return {
    x: u ** 3 * a.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t ** 3 * b.x,
    y: u ** 3 * a.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t ** 3 * b.y,
  }
}

describe('free path data', () => {
  it.each<[string, ShapePath | null, number, number, string]>([
    ['a missing path draws the default square inset by 12 %', null, 100, 50, 'M 12 6 L 88 6 L 88 44 L 12 44 L 12 6 Z'],
    ['an open path is not closed', { closed: false, nodes: triangle }, 10, 10, 'M 0 0 L 10 0 L 5 10'],
    ['a curved segment becomes a cubic, the rest stays straight', { nodes: curved }, 10, 10, 'M 0 5 C 2.5 0 7.5 0 10 5 L 0 5 Z'],
    ['coordinates keep at most two decimals', { nodes: [{ x: 1 / 3, y: 0 }, { x: 1, y: 2 / 3 }, { x: 0, y: 1 }] }, 1, 1, 'M 0.33 0 L 1 0.67 L 0 1 L 0.33 0 Z'],
    ['contours replace the nodes, each closed, short ones dropped', { nodes: triangle, contours: [triangle, [{ x: 0, y: 0 }], [{ x: 0, y: 0 }, { x: 1, y: 1 }]] }, 2, 2, 'M 0 0 L 2 0 L 1 2 L 0 0 Z M 0 0 L 2 2 L 0 0 Z'],
    ['a single node draws nothing', { nodes: [{ x: 0.5, y: 0.5 }] }, 10, 10, ''],
  ])('%s', (_name, path, w, h, expected) => {
    expect(freePathData(path, w, h)).toBe(expected)
  })

  it.each<[string, ShapePath | null, boolean]>([
    ['missing path', null, true],
    ['closed triangle', { nodes: triangle }, true],
    ['open triangle', { closed: false, nodes: triangle }, false],
    ['closed two nodes', { nodes: triangle.slice(0, 2) }, false],
    ['contours of two nodes', { nodes: [], contours: [triangle.slice(0, 2)] }, true],
  ])('%s: closable %s', (_name, path, expected) => {
    expect(isClosablePath(path)).toBe(expected)
  })

  it('rejects a stored path without a drawable ring', () => {
    expect(isValidFreePath({ nodes: [] })).toBe(false)
    expect(isValidFreePath({ nodes: [{ x: Number.NaN, y: 0 }, { x: 1, y: 1 }] })).toBe(false)
    expect(isValidFreePath({ nodes: triangle })).toBe(true)
  })
})

describe('free path node editing', () => {
  it('puts one midpoint per segment, on the curve for curved segments', () => {
    expect(pathMidpoints(triangle, false)).toEqual([{ index: 0, x: 0.5, y: 0 }, { index: 1, x: 0.75, y: 0.5 }])
    const mids = pathMidpoints(curved, true)
    expect(mids).toHaveLength(2)
    expect(mids[0]).toEqual({ index: 0, ...cubic(curved[0], curved[1], 0.5) })
    expect(mids[1]).toEqual({ index: 1, x: 0.5, y: 0.5 })
  })

  it('inserting at a curved midpoint leaves the drawn curve unchanged', () => {
    const split = insertPathNode(curved, true, 0)
    expect(split).toHaveLength(3)
    const mid = split[1]
    expect(mid.curve).toBe(true)
    expect(mid).toMatchObject(cubic(curved[0], curved[1], 0.5))
    for (const t of [0.1, 0.3, 0.45]) {
      const before = cubic(curved[0], curved[1], t)
      const after = cubic(split[0], split[1], t * 2)
      expect(after.x).toBeCloseTo(before.x, 10)
      expect(after.y).toBeCloseTo(before.y, 10)
    }
    for (const t of [0.6, 0.9]) {
      const before = cubic(curved[0], curved[1], t)
      const after = cubic(split[1], split[2], t * 2 - 1)
      expect(after.x).toBeCloseTo(before.x, 10)
      expect(after.y).toBeCloseTo(before.y, 10)
    }
    expect(curved[0].outX).toBe(0.25)
  })

  it.each<[string, PathNode[], boolean, number, number]>([
    ['straight segment gets its middle', triangle, true, 2, 4],
    ['open path after its last node is unchanged', triangle, false, 2, 3],
    ['a single node is unchanged', [{ x: 0, y: 0 }], true, 0, 1],
  ])('insert: %s', (_name, nodes, closed, index, length) => {
    const result = insertPathNode(nodes, closed, index)
    expect(result).toHaveLength(length)
    if (length === 4) expect(result[3]).toEqual({ x: 0.25, y: 0.5 })
  })

  it('moving a node stops at the box edge and takes its handles along within [-1, 2]', () => {
    const nodes: PathNode[] = [{ x: 0.5, y: 0.5, curve: true, inX: 0.2, inY: 0.5, outX: 1.8, outY: 0.5 }, { x: 0, y: 0 }]
    const moved = movePathNode(nodes, 0, 3, -2)
    expect(moved[0]).toEqual({ x: 1, y: 0, curve: true, inX: 0.7, inY: 0, outX: 2, outY: 0 })
    expect(nodes[0].x).toBe(0.5)
  })

  it('setting a handle makes the node a curve and clamps the handle', () => {
    expect(setPathHandle(triangle, 1, 'in', -5, 0.5)[1]).toEqual({ x: 1, y: 0, curve: true, inX: -1, inY: 0.5 })
    expect(setPathHandle(triangle, 1, 'out', 1.5, 9)[1]).toEqual({ x: 1, y: 0, curve: true, outX: 1.5, outY: 2 })
  })

  it.each<[string, boolean, number, PathNode]>([
    ['closed ring wraps to the last node', true, 0, { x: 0, y: 0, curve: true, inX: -1 / 12, inY: 1 / 6, outX: 1 / 12, outY: -1 / 6 }],
    ['open path uses the node itself for the missing neighbour', false, 0, { x: 0, y: 0, curve: true, inX: -1 / 6, inY: 0, outX: 1 / 6, outY: 0 }],
  ])('toggle a corner: %s', (_name, closed, index, expected) => {
    const result = togglePathCurve(triangle, closed, index)[index]
    expect(result.curve).toBe(true)
    for (const key of ['x', 'y', 'inX', 'inY', 'outX', 'outY'] as const) expect(result[key]).toBeCloseTo(expected[key] as number, 10)
  })

  it('toggling a curve node drops its handles', () => {
    expect(togglePathCurve(curved, true, 0)[0]).toEqual({ x: 0, y: 0.5 })
  })

  it('removes a node without touching the input', () => {
    expect(removePathNode(triangle, 1)).toEqual([triangle[0], triangle[2]])
    expect(triangle).toHaveLength(3)
  })
})
