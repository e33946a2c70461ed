import { afterEach, describe, expect, it } from 'vitest'
import { box, docOf, openEditor, resetEnvironment, section } from './fixtures'

afterEach(resetEnvironment)

/** g1 holds a and g2; g2 holds b and c; d stands alone. */
const grouped = () =>
  docOf([
    section([
      { id: 'g1', kind: 'group' },
      { id: 'g2', kind: 'group', parentId: 'g1' },
      box('a', 20, 20, 20, 10, { parentId: 'g1' }),
      box('b', 50, 20, 20, 10, { parentId: 'g2' }),
      box('c', 80, 20, 20, 10, { parentId: 'g2' }),
      box('d', 20, 60),
    ]),
  ])

describe('selection with groups', () => {
  it('ctrl-click toggles the group one level below the entered path, the block once inside it', async () => {
    const { ctx, editor } = await openEditor(grouped(), { template: true })
    ctx.toggleSelect(0, 'b')
    expect(ctx.selectedIds.value).toEqual(['g1'])
    ctx.toggleSelect(0, 'd')
    expect(ctx.selectedIds.value).toEqual(['g1', 'd'])
    ctx.toggleSelect(0, 'a')
    expect(ctx.selectedIds.value).toEqual(['d'])

    editor.gestures.enterGroup('g1', 0, 'a')
    expect(ctx.activeGroupPath.value).toEqual(['g1'])
    expect(ctx.selectedIds.value).toEqual(['a'])
    ctx.toggleSelect(0, 'b')
    expect(ctx.selectedIds.value).toEqual(['a', 'g2'])
    editor.gestures.enterGroup('g2', 0, 'b')
    ctx.toggleSelect(0, 'c')
    expect(ctx.selectedIds.value).toEqual(['b', 'c'])
    expect(ctx.selectedGroupId.value).toBe(null)
    editor.gestures.exitGroup()
    expect(ctx.activeGroupPath.value).toEqual(['g1'])
    expect(ctx.selectedGroupId.value).toBe('g2')
  })

  it('removing the primary from the selection promotes the next block', async () => {
    const { ctx } = await openEditor(grouped(), { template: true })
    ctx.selectMany([{ section: 0, block: 'd' }, { section: 0, block: 'g1' }])
    ctx.toggleSelect(0, 'd')
    expect(ctx.selectedIds.value).toEqual(['g1'])
    expect(ctx.selectedBlock.value?.id).toBe('g1')
    ctx.selectMany([])
    expect(ctx.selectedIds.value).toEqual([])
    expect(ctx.propsTarget.value).toEqual({ type: 'doc' })
  })

  it('grouping two blocks that share a group nests the new group inside it', async () => {
    const { ctx, block } = await openEditor(grouped(), { template: true })
    ctx.selectMany([{ section: 0, block: 'b' }, { section: 0, block: 'c' }])
    expect(ctx.canGroup.value).toBe(true)
    ctx.groupSelected()
    const group = ctx.selectedBlock.value!
    expect(group.kind).toBe('group')
    expect(group.parentId).toBe('g2')
    expect([block('b').parentId, block('c').parentId]).toEqual([group.id, group.id])
    expect(ctx.dirty.value).toBe(true)

    ctx.ungroupSelected()
    expect([block('b').parentId, block('c').parentId]).toEqual(['g2', 'g2'])
    expect(ctx.doc.value!.pages[0].blocks.some((b) => b.id === group.id)).toBe(false)
  })

  it('renames a group with its name trimmed, as one undo step', async () => {
    const { ctx, block } = await openEditor(grouped(), { template: true })
    ctx.setGroupName('g1', '  组一 ')
    expect(block('g1').name).toBe('组一')
    ctx.undo()
    expect(block('g1').name).toBe('')
  })
})

describe('automatic and explicit locks', () => {
  const kinds = () =>
    docOf([
      section([
        { id: 't', kind: 'text', layout: 'float', x: 20, y: 20, w: 40, h: 10, fixedHeight: true, text: 'x' },
        box('s', 20, 40),
        { id: 'img', kind: 'image', layout: 'float', x: 20, y: 60, w: 20, h: 20 },
        box('fixed', 20, 90, 20, 10, { fill: false }),
        box('fillable', 20, 110, 20, 10, { fill: true }),
      ]),
    ])

  it('blocks that leave the selection lock themselves, except drawings and images', async () => {
    const { ctx, block } = await openEditor(kinds(), { template: true })
    for (const id of ['t', 's', 'img']) ctx.selectBlockById(0, id)
    expect(block('img').locked).toBe(false)
    ctx.selectBlockById(0, 'fixed')
    expect(block('t').locked).toBe(true)
    expect(block('s').locked).toBe(true)
    expect(block('img').locked).toBe(false)
    expect(ctx.dirty.value).toBe(false)
  })

  it('in document mode a fixed block cannot be unlocked; a fill block opens unlocked', async () => {
    const { ctx, block } = await openEditor(kinds())
    const fixed = block('fixed')
    expect(fixed.locked).toBe(true)
    expect(block('fillable').locked).toBe(false)
    const where = ctx.doc.value!.pages.findIndex((s) => s.blocks.includes(fixed))
    ctx.selectBlockById(where, 'fixed')
    expect(fixed.locked).toBe(true)
    ctx.setBlockLocked(where, 'fixed', false)
    expect(fixed.locked).toBe(true)
    expect(ctx.canUndo.value).toBe(false)
    ctx.patchSelected({ locked: false })
    expect(fixed.locked).toBe(true)
  })

  it('setBlocksLocked records one undo step and does not mark the document dirty', async () => {
    const { ctx, block } = await openEditor(kinds(), { template: true })
    ctx.setBlocksLocked(0, ['t', 's', 'missing'], false)
    expect([block('t').locked, block('s').locked]).toEqual([false, false])
    expect(ctx.dirty.value).toBe(false)
    ctx.setBlocksLocked(0, ['t', 's'], false)
    ctx.undo()
    expect([block('t').locked, block('s').locked]).toEqual([true, true])
  })
})

describe('deleting', () => {
  it('deleting the only member of a group removes the group, up the chain', async () => {
    const doc = docOf([section([{ id: 'outer', kind: 'group' }, { id: 'inner', kind: 'group', parentId: 'outer' }, box('only', 10, 10, 20, 10, { parentId: 'inner' }), box('x', 50, 50)])])
    const { ctx, blockIds } = await openEditor(doc, { template: true })
    ctx.selectBlockById(0, 'x')
    ctx.removeBlockAt(0, 'only')
    expect(blockIds(0)).toEqual(['x'])
    expect(ctx.selectedIds.value).toEqual(['x'])
  })

  it('removeSelected takes group members along and skips header blocks unless their area is edited', async () => {
    const doc = docOf([section([{ id: 'g', kind: 'group' }, box('m', 10, 10, 20, 10, { parentId: 'g' }), box('h', 0, -10, 20, 8, { headerFooterArea: 'header' }), box('y', 50, 50)])])
    const { ctx, blockIds } = await openEditor(doc, { template: true })
    ctx.selectMany([{ section: 0, block: 'g' }, { section: 0, block: 'h' }])
    ctx.removeSelected()
    expect(blockIds(0)).toEqual(['h', 'y'])
    expect(ctx.selectedIds.value).toEqual([])
  })

  it('in document mode a selected fill block that is not deletable survives while the others go', async () => {
    const doc = docOf([
      section([
        box('keep', 10, 10, 20, 10, { fill: true }),
        box('fixedCells', 10, 30, 20, 10, { kind: 'table', rows: [['', '']], fillCells: ['0:0'], fill: false }),
        box('maygo', 10, 50, 20, 10, { fill: true, deletable: true }),
        box('plain', 10, 70),
        { id: 'g', kind: 'group' },
        box('member', 10, 90, 20, 10, { parentId: 'g', fill: true }),
      ], { name: '内容' }),
    ])
    const { ctx, block } = await openEditor(doc)
    const s = ctx.doc.value!.pages.findIndex((p) => p.name === '内容')
    ctx.selectMany(['keep', 'fixedCells', 'maygo', 'plain', 'g'].map((id) => ({ section: s, block: id })))
    ctx.removeSelected()
    expect(ctx.doc.value!.pages[s].blocks.map((b) => b.id)).toEqual(['keep', 'fixedCells', 'g', 'member'])
    ctx.removeBlockAt(s, 'keep')
    expect(block('keep').id).toBe('keep')
  })
})
