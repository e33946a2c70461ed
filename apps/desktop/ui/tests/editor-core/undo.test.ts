import { afterEach, describe, expect, it } from 'vitest'
import { UNDO_LIMIT } from '../../src/editor/undo/undoHistory'
import { box, docOf, openEditor, resetEnvironment, section } from './fixtures'

afterEach(resetEnvironment)

const twoBoxes = () => docOf([section([box('a', 20, 20), box('b', 60, 20)])])

describe('undo history', () => {
  it('keeps 50 steps: the 51st change drops the oldest, 50 undos restore the state after the first change', async () => {
    const { ctx, block } = await openEditor(twoBoxes(), { template: true })
    ctx.selectBlockById(0, 'a')
    for (let i = 1; i <= UNDO_LIMIT + 1; i++) ctx.patchSelected({ x: 100 + i })
    expect(block('a').x).toBe(151)
    for (let i = 0; i < UNDO_LIMIT; i++) ctx.undo()
    expect(ctx.canUndo.value).toBe(false)
    expect(block('a').x).toBe(101)
    ctx.undo()
    expect(block('a').x).toBe(101)
    for (let i = 0; i < UNDO_LIMIT; i++) ctx.redo()
    expect(block('a').x).toBe(151)
    expect(ctx.canRedo.value).toBe(false)
  })

  it('undo clears the selection and marks dirty; a new change empties the redo stack', async () => {
    const { ctx, block } = await openEditor(twoBoxes(), { template: true })
    ctx.selectMany([{ section: 0, block: 'a' }, { section: 0, block: 'b' }])
    ctx.alignBlock('top')
    ctx.dirty.value = false
    ctx.undo()
    expect(ctx.selectedIds.value).toEqual([])
    expect(ctx.dirty.value).toBe(true)
    expect(ctx.canRedo.value).toBe(true)
    ctx.selectBlockById(0, 'b')
    ctx.patchSelected({ y: 90 })
    expect(ctx.canRedo.value).toBe(false)
    expect(block('b').y).toBe(90)
  })

  it('one gesture is one undo step: undo after a drag undoes the drag only', async () => {
    const { ctx, editor, block } = await openEditor(twoBoxes(), { template: true })
    ctx.selectBlockById(0, 'a')
    ctx.patchSelected({ w: 30 })
    editor.gestures.patch(0, 'a', { x: 40, y: 50 })
    expect(ctx.dirty.value).toBe(true)
    ctx.undo()
    expect([block('a').x, block('a').y, block('a').w]).toEqual([20, 20, 30])

    editor.gestures.moveMany([
      { section: 0, block: 'a', x: 5, y: 6 },
      { section: 0, block: 'b', x: 7, y: 8 },
    ])
    ctx.undo()
    expect([block('a').x, block('b').x]).toEqual([20, 60])
    ctx.undo()
    expect(block('a').w).toBe(20)
  })

  it('an interactive rotation is one step however many rotate events it has', async () => {
    const { ctx, editor, block } = await openEditor(twoBoxes(), { template: true })
    ctx.selectBlockById(0, 'a')
    editor.gestures.rotateStart()
    for (const angle of [10, 20, 45]) editor.gestures.rotate(angle)
    editor.gestures.rotateEnd()
    expect(block('a').rotation).toBe(45)
    ctx.undo()
    expect(block('a').rotation ?? 0).toBe(0)
    expect(ctx.canUndo.value).toBe(false)
  })

  it('reordering against a missing target leaves an undo step of the unchanged document', async () => {
    const { ctx, blockIds } = await openEditor(twoBoxes(), { template: true })
    ctx.moveBlockInSection(0, 'a', 'gone', 'above')
    expect(ctx.canUndo.value).toBe(true)
    expect(blockIds(0)).toEqual(['a', 'b'])
    ctx.moveBlockInSection(0, 'a', 'b', 'above')
    expect(blockIds(0)).toEqual(['b', 'a'])
    ctx.moveBlockInSection(9, 'a', 'b', 'above')
    ctx.undo()
    expect(blockIds(0)).toEqual(['a', 'b'])
  })
})
