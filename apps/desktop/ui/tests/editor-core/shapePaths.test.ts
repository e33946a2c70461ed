import { afterEach, describe, expect, it } from 'vitest'
import { box, docOf, openEditor, resetEnvironment, section, warnings } from './fixtures'

afterEach(resetEnvironment)

const rect = (id: string, x: number, y: number, w: number, h: number, extra: Record<string, unknown> = {}) =>
  box(id, x, y, w, h, { shape: 'rect', shapeFill: '#ffeeaa', shapeStroke: '#102030', shapeStrokeWidth: 0, ...extra })

async function selected(blocks: Record<string, unknown>[], ids: string[], sections = 1) {
  const all = [section(blocks), ...Array.from({ length: sections - 1 }, (_, i) => section([rect(`other${i}`, 0, 0, 5, 5)]))]
  const opened = await openEditor(docOf(all), { template: true })
  opened.ctx.selectMany(ids.map((id) => ({ section: id.startsWith('other') ? 1 : 0, block: id })))
  return opened
}

describe('combining selected shapes', () => {
  it('replaces the shapes by one free path at the lowest one\'s place, with its look, as one undo step', async () => {
    const { ctx, blockIds, block } = await selected(
      [rect('below', 10, 10, 1, 1), rect('a', 40, 40, 20, 10, { shapeGradient: { type: 'linear', stops: [{ offset: 0, color: '#fff' }] } }), box('text', 0, 0, 5, 5, { kind: 'text' }), rect('b', 50, 40, 20, 10)],
      ['b', 'a'],
    )
    expect(ctx.canMergeShapes.value).toBe(true)
    expect(ctx.mergeSelectedShapes('union')).toBe(true)
    const ids = blockIds(0)
    expect(ids).toHaveLength(3)
    expect(ids[0]).toBe('below')
    expect(ids[2]).toBe('text')
    const merged = block(ids[1])
    expect(merged).toMatchObject({
      kind: 'shape', shape: 'customPath', layout: 'float', x: 40, y: 40, w: 30, h: 10,
      shapeFill: '#ffeeaa', shapeStroke: '#102030', shapeStrokeWidth: 0.35,
      shapeGradient: { type: 'linear', stops: [{ offset: 0, color: '#fff' }] },
    })
    expect(merged.shapePath?.nodes).toEqual([])
    expect(merged.shapePath?.contours).toHaveLength(1)
    expect(ctx.selectedIds.value).toEqual([merged.id])
    ctx.undo()
    expect(blockIds(0)).toEqual(['below', 'a', 'text', 'b'])
  })

  it('cuts the upper shapes out of the lowest for a difference', async () => {
    const { ctx, block, blockIds } = await selected([rect('low', 0, 50, 20, 10), rect('high', 10, 50, 20, 10)], ['high', 'low'])
    ctx.mergeSelectedShapes('difference')
    expect(block(blockIds(0)[0])).toMatchObject({ x: 0, y: 50, w: 10, h: 10 })
  })

  it('two shapes without an overlap warn on an intersection and change nothing', async () => {
    const { ctx, blockIds, dirtyEvents } = await selected([rect('a', 0, 0, 10, 10), rect('b', 50, 50, 10, 10)], ['a', 'b'])
    expect(ctx.mergeSelectedShapes('intersect')).toBe(false)
    expect(warnings()).toEqual(['所选形状没有交集区域'])
    expect(blockIds(0)).toEqual(['a', 'b'])
    expect(dirtyEvents).not.toContain(true)
    expect(ctx.canUndo.value).toBe(false)
  })

  it.each([
    ['a single shape', [rect('a', 0, 0, 10, 10)], ['a']],
    ['a line among them', [rect('a', 0, 0, 10, 10), box('l', 0, 0, 10, 10, { shape: 'lineCurve' })], ['a', 'l']],
    ['a text block among them', [rect('a', 0, 0, 10, 10), box('t', 0, 0, 10, 10, { kind: 'text' })], ['a', 't']],
    ['a header shape with a body shape', [rect('a', 0, 0, 10, 10), rect('h', 0, -10, 10, 5, { headerFooterArea: 'header' })], ['a', 'h']],
    ['a free path without a drawable ring', [rect('a', 0, 0, 10, 10), box('p', 0, 0, 10, 10, { shape: 'customPath', shapePath: { nodes: [{ x: 0, y: 0 }] } })], ['a', 'p']],
  ])('does not offer the operation for %s', async (_name, blocks, ids) => {
    const { ctx, blockIds } = await selected(blocks, ids)
    expect(ctx.canMergeShapes.value).toBe(false)
    expect(ctx.mergeSelectedShapes('union')).toBe(false)
    expect(blockIds(0)).toEqual(blocks.map((b) => b.id))
  })

  it('keeps the area of header shapes', async () => {
    const { ctx, block, blockIds } = await selected(
      [rect('h1', 0, -12, 10, 5, { headerFooterArea: 'header' }), rect('h2', 5, -12, 10, 5, { headerFooterArea: 'header' })],
      ['h1', 'h2'],
    )
    expect(ctx.mergeSelectedShapes('union')).toBe(true)
    expect(block(blockIds(0)[0])).toMatchObject({ headerFooterArea: 'header', x: 0, y: -12, w: 15, h: 5 })
  })
})
