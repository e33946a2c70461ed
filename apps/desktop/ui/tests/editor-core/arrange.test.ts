import { afterEach, describe, expect, it } from 'vitest'
import { groupPivot, rotatedCentre } from '../../src/editor/blocks/rotation'
import { box, docOf, openEditor, resetEnvironment, section } from './fixtures'

afterEach(resetEnvironment)

describe('alignment and distribution', () => {
  it.each([
    ['left', 'x', 20],
    ['center', 'x', 15],
    ['right', 'x', 10],
    ['top', 'y', 40],
    ['middle', 'y', 45],
    ['bottom', 'y', 50],
  ] as const)('aligns the others to the primary: %s', async (dir, key, expected) => {
    const doc = docOf([section([box('p', 20, 40, 20, 30), box('o', 100, 120, 30, 20)])])
    const { ctx, block } = await openEditor(doc, { template: true })
    ctx.selectMany([{ section: 0, block: 'p' }, { section: 0, block: 'o' }])
    ctx.alignBlock(dir)
    expect(block('o')[key]).toBe(expected)
    expect(block('p')[key]).toBe(key === 'x' ? 20 : 40)
  })

  it.each([
    ['a body block to the content area', 'right', box('b', 50, 50, 20, 10), 'x', 297 - 15 - 20],
    ['a body block to the content area', 'middle', box('b', 50, 50, 20, 10), 'y', (15 + 210 - 15 - 10) / 2],
    ['a header block of height 8 to its area', 'bottom', box('h', 10, -12, 30, 8, { headerFooterArea: 'header' }), 'y', -8],
    ['a header block of height 8 to its area', 'left', box('h', 10, -12, 30, 8, { headerFooterArea: 'header' }), 'x', -15],
    ['a footer block of height 20 to its area', 'bottom', box('f', 10, 0, 30, 20, { headerFooterArea: 'footer' }), 'y', 0],
    ['a footer block to its area', 'bottom', box('f', 10, 0, 30, 5, { headerFooterArea: 'footer' }), 'y', 10],
  ] as const)('one block aligns to the page: %s, %s', async (_what, dir, stored, key, expected) => {
    const { ctx, block } = await openEditor(docOf([section([stored, box('keep', 20, 20)])]), { template: true })
    ctx.selectBlockById(0, stored.id as string)
    ctx.alignBlock(dir)
    expect(block(stored.id as string)[key]).toBe(expected)
  })

  it('distributes three or more blocks with equal gaps from the first start to the last end', async () => {
    const doc = docOf([section([box('c', 100, 90, 10, 10), box('a', 10, 10, 10, 10), box('b', 30, 50, 20, 10)])])
    const { ctx, block } = await openEditor(doc, { template: true })
    ctx.selectMany(['c', 'a'].map((id) => ({ section: 0, block: id })))
    ctx.distributeBlock('horizontal')
    expect(ctx.canUndo.value).toBe(false)
    ctx.selectMany(['c', 'a', 'b'].map((id) => ({ section: 0, block: id })))
    ctx.distributeBlock('horizontal')
    expect(['a', 'b', 'c'].map((id) => block(id).x)).toEqual([10, 50, 100])
    ctx.distributeBlock('vertical')
    expect(['a', 'b', 'c'].map((id) => block(id).y)).toEqual([10, 50, 90])
  })

  it('matches sizes: widths at least 10, a table scales its rows to the height', async () => {
    const table = { id: 't', kind: 'table', layout: 'float', x: 10, y: 100, w: 40, h: 20, rows: [['', ''], ['', '']], rowHeights: [5, 15] }
    const doc = docOf([section([box('p', 10, 10, 8, 30), table, box('s', 60, 60, 30, 5)])])
    const { ctx, block } = await openEditor(doc, { template: true })
    ctx.selectMany(['p', 't', 's'].map((id) => ({ section: 0, block: id })))
    ctx.matchSize('height')
    expect(block('t').rowHeights).toEqual([7.5, 22.5])
    expect([block('t').h, block('t').rowHeight]).toEqual([30, 0])
    expect(block('s').h).toBe(30)
    ctx.matchSize('width')
    expect([block('t').w, block('s').w]).toEqual([10, 10])
  })
})

describe('rotation', () => {
  it('a box rotates about its top-left corner', () => {
    expect(rotatedCentre({ x: 0, y: 0, w: 20, h: 10, rotation: 0 })).toEqual({ x: 10, y: 5 })
    const turned = rotatedCentre({ x: 0, y: 0, w: 20, h: 10, rotation: 90 })
    expect([turned.x, turned.y].map((v) => Math.round(v * 1e9) / 1e9)).toEqual([-5, 10])
    const pivot = groupPivot([{ x: 0, y: 0, w: 20, h: 10, rotation: 90 }])
    expect(pivot.x).toBeCloseTo(-5, 9)
    expect(pivot.y).toBeCloseTo(10, 9)
  })

  it('rotating two blocks to 90 degrees turns them as one figure about the centre of their common box', async () => {
    const doc = docOf([section([box('a', 20, 20, 20, 10), box('b', 60, 20, 20, 10)])])
    const { ctx, block } = await openEditor(doc, { template: true })
    ctx.selectMany([{ section: 0, block: 'a' }, { section: 0, block: 'b' }])
    ctx.setRotation(90)
    const centre = (id: string) => {
      const c = rotatedCentre({ ...block(id), rotation: block(id).rotation ?? 0 })
      return [Math.round(c.x * 10) / 10, Math.round(c.y * 10) / 10]
    }
    expect([block('a').rotation, block('b').rotation]).toEqual([90, 90])
    expect(centre('a')).toEqual([50, 5])
    expect(centre('b')).toEqual([50, 45])
  })

  it('turns the selection by the difference to the primary angle and keeps angles in [0, 360)', async () => {
    const doc = docOf([section([box('a', 100, 100, 20, 10, { rotation: 30 }), box('b', 20, 20, 10, 10, { rotation: 350 })])])
    const { ctx, block } = await openEditor(doc, { template: true })
    ctx.selectMany([{ section: 0, block: 'a' }, { section: 0, block: 'b' }])
    ctx.setRotation(30)
    expect(ctx.canUndo.value).toBe(false)
    ctx.setRotation(60)
    expect([block('a').rotation, block('b').rotation]).toEqual([60, 20])
  })

  it('a flip stores its angle rounded to 0.1, 0 near 0, and marks dirty only when it changed', async () => {
    const { ctx, editor, block } = await openEditor(docOf([section([box('a', 20, 20)])]), { template: true })
    ctx.selectBlockById(0, 'a')
    editor.gestures.flipStart()
    editor.gestures.flip('x', 0.04)
    expect(ctx.dirty.value).toBe(false)
    editor.gestures.flip('x', 179.96)
    expect([block('a').flipX, ctx.dirty.value]).toEqual([180, true])
  })
})
