import { afterEach, describe, expect, it } from 'vitest'
import { canMergeRange, menuEntries, menuPlacement, type MenuFacts, type MenuRequest } from '../../src/editor/frame/contextMenu'
import { runMenuEntry } from '../../src/editor/frame/runMenuEntry'
import { normaliseBlock } from '../../src/model/blockNormalise'
import { box, docOf, openEditor, resetEnvironment, section } from '../editor-core/fixtures'

afterEach(() => {
  resetEnvironment()
})

const facts = (extra: Partial<MenuFacts> = {}): MenuFacts => ({
  block: null,
  isTemplate: true,
  selectedCount: 1,
  canUngroup: false,
  hasCopiedCells: false,
  hasCopiedBlocks: false,
  canMergeShapes: false,
  ...extra,
})
const req = (extra: Partial<MenuRequest> = {}): MenuRequest => ({ clientX: 10, clientY: 10, section: 0, blockId: 'b', cell: null, blank: null, ...extra })
const labels = (entries: ReturnType<typeof menuEntries>) => entries.map((e) => e.label)
const entry = (entries: ReturnType<typeof menuEntries>, key: string) => entries.flatMap((e) => [e, ...(e.children ?? [])]).find((e) => e.key === key)

describe('context menu placement', () => {
  it.each([
    ['inside the window', 100, 100, { x: 100, y: 100, submenuLeft: false }],
    ['near the right edge, submenus to the left', 1400, 100, { x: 1440 - 208, y: 100, submenuLeft: true }],
    ['near the bottom', 300, 880, { x: 300, y: 900 - 368, submenuLeft: false }],
    ['past the top left corner', -5, 0, { x: 4, y: 4, submenuLeft: false }],
  ])('%s', (_n, x, y, expected) => {
    expect(menuPlacement(x, y, { width: 1440, height: 900 })).toEqual(expected)
  })
})

describe('context menu entries', () => {
  it('offers the blank-space entries, enabled by what the clipboards hold', () => {
    const entries = menuEntries(req({ blockId: null, blank: { x: 30, y: 40 } }), facts({ hasCopiedCells: true }))
    expect(labels(entries)).toEqual(['在此新增段落', '粘贴为新表格', '粘贴', '插入本地图纸…', '插入本地图片…'])
    expect(entries.map((e) => !!e.disabled)).toEqual([false, false, true, false, false])
  })

  it('a locked document-mode fill table only copies and pastes cells', () => {
    const block = normaliseBlock({ id: 'b', kind: 'table', locked: true, fillCells: ['0:0'], rows: [['a']] })
    expect(labels(menuEntries(req({ cell: { r: 0, c: 0 } }), facts({ block, isTemplate: false })))).toEqual(['复制单元格', '粘贴单元格'])
  })

  it.each([
    ['one cell', { r1: 0, c1: 0, r2: 0, c2: 0 }, [], false],
    ['two cells', { r1: 0, c1: 0, r2: 0, c2: 1 }, [], true],
    ['a merge crossing the border', { r1: 0, c1: 0, r2: 0, c2: 1 }, [{ r: 0, c: 1, rowSpan: 1, colSpan: 2 }], false],
    ['a merge inside', { r1: 0, c1: 0, r2: 1, c2: 2 }, [{ r: 0, c: 1, rowSpan: 1, colSpan: 2 }], true],
  ])('merging %s', (_n, range, merges, expected) => {
    expect(canMergeRange(range, merges)).toBe(expected)
  })

  it('names the block entries by kind and state', () => {
    const image = normaliseBlock({ id: 'b', kind: 'image', rotation: 90, locked: true })
    const entries = menuEntries(req(), facts({ block: image }))
    expect(entry(entries, 'delete')).toMatchObject({ label: '删除图片', danger: true })
    expect(entry(entries, 'lock')!.label).toBe('解锁')
    expect(entry(entries, 'rotate:90')!.disabled).toBe(true)
    expect(entry(entries, 'rotate:0')).toMatchObject({ disabled: false, tip: '恢复原始方向' })
    expect(entry(entries, 'group')!.disabled).toBe(true)
    expect(entry(entries, 'edit')).toBeUndefined()
    const text = normaliseBlock({ id: 'b', kind: 'text', locked: true })
    expect(entry(menuEntries(req(), facts({ block: text })), 'edit')!.label).toBe('解锁并编辑')
    const fixed = normaliseBlock({ id: 'b', kind: 'text', fill: false })
    expect(entry(menuEntries(req(), facts({ block: fixed, isTemplate: false })), 'edit')).toBeUndefined()
  })
})

describe('the path submenu', () => {
  const shape = normaliseBlock({ id: 'b', kind: 'shape', shape: 'rect' })

  it('is offered only while the selection can be combined, with its three operations', () => {
    expect(entry(menuEntries(req(), facts({ block: shape })), 'path')).toBeUndefined()
    const entries = menuEntries(req(), facts({ block: shape, selectedCount: 2, canMergeShapes: true }))
    const path = entry(entries, 'path')!
    expect(path.label).toBe('路径')
    expect(path.children!.map((c) => [c.label, c.tip])).toEqual([
      ['联接', undefined],
      ['交集', undefined],
      ['打孔', '上层裁切下层'],
    ])
    // It sits with the other selection entries, before the lock and delete entries.
    expect(labels(entries).slice(-4)).toEqual(['旋转', '路径', '锁定', '删除'])
  })

  const rect = (id: string, x: number) => box(id, x, 50, 20, 10, { shape: 'rect' })
  it.each([
    ['联接', 'path:union', { x: 0, w: 30 }],
    ['交集', 'path:intersect', { x: 10, w: 10 }],
    ['打孔', 'path:difference', { x: 0, w: 10 }],
  ])('%s combines the selected shapes into one free path, undone in one step', async (_n, key, expected) => {
    const { editor, ctx, block, blockIds } = await openEditor(docOf([section([rect('low', 0), rect('high', 10)])]), { template: true })
    ctx.selectMany([{ section: 0, block: 'high' }, { section: 0, block: 'low' }])
    runMenuEntry(editor, key, req({ blockId: 'high' }))
    const [merged] = blockIds(0)
    expect(blockIds(0)).toHaveLength(1)
    expect(block(merged)).toMatchObject({ shape: 'customPath', y: 50, h: 10, ...expected })
    ctx.undo()
    expect(blockIds(0)).toEqual(['low', 'high'])
  })
})

describe('running menu entries', () => {
  it('adds a paragraph at the pressed point with one undo step', async () => {
    const { editor, ctx } = await openEditor(docOf([section([])]), { template: true })
    runMenuEntry(editor, 'new-text', req({ blockId: null, blank: { x: 33.33, y: 50 } }))
    const [b] = ctx.doc.value!.pages[0].blocks
    expect(b).toMatchObject({ kind: 'text', x: 33.3, y: 50 })
    expect(ctx.selectedIds.value).toEqual([b.id])
    ctx.undo()
    expect(ctx.doc.value!.pages[0].blocks).toEqual([])
  })

  it('copies one block without its group and pastes it; rotates, locks and deletes through the menu', async () => {
    const { editor, ctx, block, blockIds } = await openEditor(docOf([section([box('a', 40, 50), box('b', 80, 50)])]), { template: true })
    runMenuEntry(editor, 'copy', req({ blockId: 'a' }))
    expect(editor.gestures.hasCopiedBlocks.value).toBe(true)
    await runMenuEntry(editor, 'paste', req({ blockId: null, blank: { x: 0, y: 0 } }))
    expect(blockIds(0)).toHaveLength(3)
    runMenuEntry(editor, 'rotate:90', req({ blockId: 'b' }))
    expect(block('b').rotation).toBe(90)
    runMenuEntry(editor, 'lock', req({ blockId: 'b' }))
    expect(block('b').locked).toBe(true)
    runMenuEntry(editor, 'delete', req({ blockId: 'a' }))
    expect(blockIds(0)).not.toContain('a')
  })
})
