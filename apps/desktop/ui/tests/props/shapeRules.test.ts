import { describe, expect, it } from 'vitest'
import type { BlockRecord } from '../../src/model/types'
import { adjustmentEntry, adjustmentSlider, fillModePatch, isFillable, nodeMovePatch, pickedNodePosition, stopPatch, strokeOf } from '../../src/props/shapeRules'

const shape = (keys: Record<string, unknown>) => ({ id: 's', kind: 'shape', shape: 'rect', shapeFill: '', ...keys }) as unknown as BlockRecord
const nodes = (n: number) => Array.from({ length: n }, (_, i) => ({ x: i / n, y: i % 2 }))

describe('which shapes take a fill', () => {
  it.each([
    ['a rectangle', { shape: 'rect' }, true],
    ['a straight line', { shape: 'line' }, false],
    ['a brace', { shape: 'leftBrace' }, false],
    ['a closed free path of three nodes', { shape: 'customPath', shapePath: { nodes: nodes(3) } }, true],
    ['a free path switched open', { shape: 'customPath', shapePath: { closed: false, nodes: nodes(5) } }, false],
    ['a free path of two nodes', { shape: 'customPath', shapePath: { nodes: nodes(2) } }, false],
    ['a path of contours with a ring of two', { shape: 'customPath', shapePath: { nodes: [], contours: [nodes(1), nodes(2)] } }, true],
    ['a free path without a path', { shape: 'customPath', shapePath: null }, false],
  ])('%s: %s', (_, keys, fillable) => {
    expect(isFillable(shape(keys))).toBe(fillable)
  })
})

describe('fill mode', () => {
  it('a first gradient runs from the fill colour to blue; a later change keeps its stops', () => {
    const first = fillModePatch(shape({ shapeFill: '#ff0000' }), 'linear')
    expect(first).toEqual({ shapeGradient: { type: 'linear', angle: 0, stops: [{ offset: 0, color: '#ff0000' }, { offset: 1, color: '#3370ff' }] } })
    const radial = fillModePatch(shape({ shapeGradient: { ...first.shapeGradient!, angle: 45 } }), 'radial')
    expect(radial.shapeGradient).toMatchObject({ type: 'radial', angle: 45, stops: first.shapeGradient!.stops })
    expect(fillModePatch(shape({ shapeGradient: first.shapeGradient }), 'solid')).toEqual({ shapeGradient: null })
  })

  it('a cleared stop colour becomes white', () => {
    const gradient = fillModePatch(shape({}), 'linear').shapeGradient
    expect(stopPatch(shape({ shapeGradient: gradient }), 1, '').shapeGradient!.stops[1].color).toBe('#ffffff')
  })
})

describe('outline and adjustment', () => {
  it('an absent outline is the default blue; only an empty one is none', () => {
    expect(strokeOf(shape({}))).toBe('#3370ff')
    expect(strokeOf(shape({ shapeStroke: '' }))).toBe('')
  })

  it('the slider shows the stored adjustment within the preset range and writes it clamped', () => {
    const star = shape({ shape: 'star5', shapeAdjustment: 0.9 })
    expect(adjustmentSlider(star)).toEqual({ label: '星形凹度', min: 0.16, max: 0.46, value: 0.46 })
    expect(adjustmentEntry(star, 0.05)).toBe(0.16)
    expect(adjustmentSlider(shape({ shape: 'ellipse' }))).toBeNull()
  })
})

describe('the picked control point', () => {
  const path = { closed: true, nodes: [{ x: 0, y: 0 }, { x: 0.5, y: 0.25, curve: true, inX: 0.4, inY: 0.25, outX: 0.6, outY: 0.25 }, { x: 1, y: 1 }] }
  const custom = (extra: Record<string, unknown> = {}) =>
    ({ id: 's', kind: 'shape', shape: 'customPath', x: 0, y: 0, w: 40, h: 20, shapePath: path, ...extra }) as unknown as BlockRecord
  const picked = { blockId: 's', ring: 0, index: 1 }

  it('shows in mm and only for a node of this block', () => {
    expect(pickedNodePosition(custom(), picked)).toEqual({ x: 20, y: 5 })
    expect(pickedNodePosition(custom(), { ...picked, blockId: 'other' })).toBeNull()
    expect(pickedNodePosition(custom(), { ...picked, index: 9 })).toBeNull()
  })

  it('a typed coordinate moves the node with its handles, kept inside the block', () => {
    const nodes = nodeMovePatch(custom(), picked, 'x', '30')!.shapePath!.nodes
    expect(nodes[1]).toMatchObject({ x: 0.75, y: 0.25, inX: 0.65, outX: 0.85 })
    expect(nodeMovePatch(custom(), picked, 'y', '99')!.shapePath!.nodes[1].y).toBe(1)
    expect(nodeMovePatch(custom(), picked, 'y', 'abc')).toBeNull()
  })

  it('a path of contours keeps its other rings', () => {
    const rings = { nodes: [], contours: [[{ x: 0, y: 0 }, { x: 1, y: 0 }], [{ x: 0.2, y: 0.2 }, { x: 0.4, y: 0.4 }]] }
    const patch = nodeMovePatch(custom({ shapePath: rings }), { blockId: 's', ring: 1, index: 0 }, 'x', '4')!
    expect(patch.shapePath!.contours).toEqual([[{ x: 0, y: 0 }, { x: 1, y: 0 }], [{ x: 0.1, y: 0.2 }, { x: 0.4, y: 0.4 }]])
  })
})
