import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { register } from '../../src/binding'
import { sectionFrame } from '../../src/editor/blocks/sectionGeometry'
import { SOURCE_GONE, type BoundBlockKind } from '../../src/editor/data/boundBlockInsertion'
import type { BlockRecord } from '../../src/model/types'
import { box, docOf, openEditor, resetEnvironment, section, warnings } from './fixtures'

afterEach(() => {
  register([])
  resetEnvironment()
})

const source = (id: string, kind: string, w: number, h: number, extra: Record<string, unknown> = {}) =>
  ({ id, kind, x: 0, y: 0, w, h, ...extra }) as unknown as BlockRecord

/**
 * Opens an editor beside another document ("other") that holds the given source blocks under the ids
 * their keys name, and inserts
 * a bound block of `kind`, the picker answering `key`.
 */
async function insertPicked(kind: BoundBlockKind, key: string | null, bindables: [string, BlockRecord][], area?: 'header') {
  const other = docOf([section(bindables.map(([k, block]) => ({ ...block, layout: 'float', id: k.split('::')[1] })))], { id: 'other', title: '另一份' })
  const opened = await openEditor(docOf([section([box('existing', 20, 30, 50, 40)])]), { services: { listDocs: () => [other] } })
  await opened.editor.dataFields.mount()
  opened.editor.activate()
  await nextTick()
  // The block's own section, made the active one by selecting the block there.
  const index = opened.ctx.doc.value!.pages.findIndex((s) => s.blocks.some((b) => b.id === 'existing'))
  opened.ctx.selectMany([{ section: index, block: 'existing' }])
  if (area) opened.editor.gestures.headerFooterEdit(index, area)
  const done = opened.ctx.insertBoundBlock(kind)
  const request = opened.editor.dataFields.blockPicker.value
  expect(request?.kind).toBe(kind)
  request!.resolve(key ? { key, path: key } : null)
  await done
  const frame = sectionFrame(opened.ctx.doc.value!, opened.ctx.doc.value!.pages[index])
  const added = opened.blockIds(index).filter((id) => id !== 'existing').map(opened.block)
  return { ...opened, frame, added }
}

describe('inserting a block bound to a picked source', () => {
  it.each([
    ['a table keeps its source\'s size', 'table', source('t', 'table', 50, 30), { w: 50, h: 30 }],
    ['a drawing without a size takes the content width and 20 mm', 'drawing', source('d', 'drawing', 0, 0), { w: 'content', h: 20 }],
    ['an image wider than the content and 5 mm high is held to the content width and 10 mm', 'image', source('i', 'image', 900, 5), { w: 'content', h: 10 }],
  ] as const)('%s', async (_, kind, src, size) => {
    const { ctx, frame, added } = await insertPicked(kind, 'other::x', [['other::x', src]])
    expect(warnings()).toEqual([])
    expect(added).toHaveLength(1)
    expect(added[0]).toMatchObject({
      kind, bind: 'other::x', x: frame.margins.left, y: 72,
      w: size.w === 'content' ? frame.contentW : size.w, h: size.h,
    })
    expect(ctx.selectedIds.value).toEqual([added[0].id])
    ctx.undo()
    expect(ctx.doc.value!.pages.flatMap((s) => s.blocks.map((b) => b.id))).toEqual(['existing'])
  })

  it('follows the source\'s own binding to the block whose content it shows', async () => {
    const { added } = await insertPicked('image', 'other::a', [
      ['other::a', source('a', 'image', 10, 10, { bind: 'other::b' })],
      ['other::b', source('b', 'image', 40, 25)],
    ])
    expect(added[0]).toMatchObject({ bind: 'other::a', w: 40, h: 25 })
  })

  it.each([
    ['a source that is gone', 'other::missing', []],
    ['a source of another kind', 'other::x', [['other::x', source('x', 'table', 50, 30)]]],
    ['a binding that leads to another kind', 'other::a', [['other::a', source('a', 'image', 9, 9, { bind: 'other::b' })], ['other::b', source('b', 'drawing', 9, 9)]]],
  ] as const)('%s is refused with a warning and adds nothing', async (_, key, bindables) => {
    const { added, ctx } = await insertPicked('image', key, bindables as unknown as [string, BlockRecord][])
    expect(warnings()).toEqual([SOURCE_GONE])
    expect(added).toEqual([])
    expect(ctx.canUndo.value).toBe(false)
  })

  it('a picker closed without a choice changes nothing and says nothing', async () => {
    const { added } = await insertPicked('table', null, [['other::x', source('x', 'table', 50, 30)]])
    expect(added).toEqual([])
    expect(warnings()).toEqual([])
  })

  it('while a header is edited the block goes into the header', async () => {
    const { added } = await insertPicked('drawing', 'other::d', [['other::d', source('d', 'drawing', 30, 12)]], 'header')
    expect(added[0]).toMatchObject({ headerFooterArea: 'header', w: 30, h: 12 })
    expect(added[0].y).toBeLessThan(0)
  })
})
