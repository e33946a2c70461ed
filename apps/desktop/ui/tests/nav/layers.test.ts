// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import QuonNavLayers from '../../src/nav/QuonNavLayers.vue'
import type { BlockRecord, SectionRecord } from '../../src/model/types'
import { allLocked, blockName, emptyLayersText, layerDropPlace, layerHeadLine, layerMoves, layerRows } from '../../src/nav/layerRows'
import { answer, box, docOf, questions, resetEnvironment, section } from '../editor-core/fixtures'
import { mountOn } from '../ribbon/mountTab'

afterEach(() => {
  resetEnvironment()
  document.body.innerHTML = ''
})

const b = (id: string, extra: Partial<BlockRecord> = {}) => ({ id, kind: 'shape', shape: 'rect', parentId: null, text: '', name: '', ...extra }) as BlockRecord
const sectionOf = (blocks: BlockRecord[]) => ({ blocks }) as SectionRecord
const labels = (rows: ReturnType<typeof layerRows>) => rows.map((r) => `${r.label} ${r.type === 'cell' ? r.name : r.block.id}`)

describe('layer rows', () => {
  it('lists a group with its members indented, topmost first', () => {
    const s = sectionOf([b('g', { kind: 'group' }), b('a', { parentId: 'g' }), b('c', { parentId: 'g' })])
    const rows = layerRows(s, new Set(['a', 'c']), new Set())
    expect(labels(rows)).toEqual(['1 g', '1.1 c', '1.2 a'])
    expect(rows.map((r) => r.depth)).toEqual([0, 1, 1])
    expect(rows[0].type === 'block' && rows[0].name).toBe('组（2）')
    expect(labels(layerRows(s, new Set(['a', 'c']), new Set(['g'])))).toEqual(['1 g'])
  })

  it('keeps only what is in view: groups holding a block in view at any depth, and those blocks', () => {
    const s = sectionOf([b('x'), b('g', { kind: 'group' }), b('h', { kind: 'group', parentId: 'g' }), b('a', { parentId: 'h' }), b('off'), b('t', { kind: 'table', cellNames: { '1:0': '数量', '0:1': '名称', '0:0': '' } })])
    expect(labels(layerRows(s, new Set(['x', 'a', 't']), new Set()))).toEqual(['1 t', '1.1 名称', '1.2 数量', '2 g', '2.1 h', '2.1.1 a', '3 x'])
  })

  it.each([
    [{ kind: 'table' }, '表格'],
    [{ kind: 'drawing', drawing: { name: '轴.dwg' } }, '图纸 · 轴.dwg'],
    [{ kind: 'image', image: null }, '图片 · 未选择'],
    [{ kind: 'ref', ref: { key: '' } }, '引用 · 未设置'],
    [{ kind: 'shape', shape: 'customPath', shapePath: { contours: [[], []] } }, '复合路径'],
    [{ kind: 'shape', shape: 'customPath', shapePath: null }, '自定义路径'],
    [{ kind: 'text', text: '<p>第一行</p><p>第二行</p>' }, '第一行'],
    [{ kind: 'text', text: '' }, '文字'],
    [{ kind: 'text', text: '<span class="quon-form" data-form="date"></span>' }, '日期'],
    [{ kind: 'text', text: 'x', name: '标题' }, '标题'],
  ] as const)('names %j "%s"', (extra, name) => expect(blockName(b('k', extra as Partial<BlockRecord>))).toBe(name))

  it('offers moves by the stored order, never for a group', () => {
    const s = sectionOf([b('a'), b('m'), b('z')])
    expect(layerMoves(s, s.blocks[1], false)).toEqual({
      up: { target: 'z', where: 'above' }, top: { target: 'z', where: 'above' }, down: { target: 'a', where: 'below' }, bottom: { target: 'a', where: 'below' },
    })
    expect(layerMoves(s, s.blocks[2], false).up).toBeNull()
    expect(layerMoves(s, s.blocks[0], false).bottom).toBeNull()
    expect(Object.values(layerMoves(s, s.blocks[1], true))).toEqual([null, null, null, null])
  })

  it('heads the list with the section, the edited area or the page name, and the count', () => {
    const two = { pages: [{ pageNames: [] }, { pageNames: ['', ' 装配 '] }] } as never
    const rows = layerRows(sectionOf([b('a'), b('t', { kind: 'table', cellNames: { '0:0': '甲' } })]), new Set(['a', 't']), new Set())
    const head = (extra: object) => layerHeadLine({ doc: two, template: false, section: 1, label: '第2节', area: null, page: { seq: 1 } as never, sectionPages: 2, rows, ...extra })
    // Cell rows are not counted.
    expect(head({})).toBe('第2节 · 装配 · 2 个图元')
    expect(head({ area: 'footer' })).toBe('第2节 · 页脚 · 2 个图元')
    expect(head({ sectionPages: 1 })).toBe('第2节 · 2 个图元')
    expect(head({ doc: { pages: [{ pageNames: [] }] }, section: 0, sectionPages: 1 })).toBe('2 个图元')
    expect([emptyLayersText(null), emptyLayersText('header')]).toEqual(['当前页没有图元', '当前页眉没有图元'])
  })

  it('drops into a group in the middle half of its row only', () => {
    expect([layerDropPlace(110, 100, 20, true), layerDropPlace(103, 100, 20, true), layerDropPlace(118, 100, 20, true), layerDropPlace(110, 100, 20, false)]).toEqual(['into', 'above', 'below', 'below'])
    expect(allLocked([])).toBe(false)
  })
})

describe('layers pane on an editor', () => {
  const doc = () =>
    docOf([section([box('a', 20, 20, 20, 10, { locked: false }), box('b', 60, 20, 20, 10, { locked: false }), box('c', 100, 20, 20, 10, { locked: false, name: '压板' })])])
  const mountLayers = async () => {
    const m = await mountOn(QuonNavLayers, doc(), {}, (ctx) => {
      const at = ctx.doc.value!.pages.findIndex((p) => p.blocks.some((x) => x.id === 'a'))
      return { items: ctx.pages.value, labels: ctx.sectionLabels.value, activePageNo: ctx.pages.value.find((p) => p.section === at)?.pageNo ?? 0 }
    })
    const at = m.ctx.doc.value!.pages.findIndex((p) => p.blocks.some((x) => x.id === 'a'))
    // A loaded document's blocks arrive locked.
    m.ctx.setBlocksLocked(at, ['a', 'b', 'c'], false)
    await nextTick()
    const order = () => [...document.querySelectorAll('.nav-layer')].map((r) => r.getAttribute('data-layer'))
    const menu = async (id: string) => {
      document.querySelector(`.nav-layer[data-layer="${id}"]`)!.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 5, clientY: 5 }))
      await nextTick()
      return Object.fromEntries([...document.querySelectorAll('.nav-menu button')].map((e) => [e.getAttribute('data-menu'), (e as HTMLButtonElement).disabled]))
    }
    return { ...m, at, order, menu }
  }

  it('lists the page topmost first and locks one block or all of them', async () => {
    const m = await mountLayers()
    expect(m.order()).toEqual(['c', 'b', 'a'])
    expect(document.querySelector('[data-layers-head]')!.textContent).toMatch(/3 个图元$/)
    await m.click('.nav-layer[data-layer="b"] [data-action="lock"]')
    expect([m.block('a').locked, m.block('b').locked]).toEqual([false, true])
    expect(document.querySelector('[data-command="lockAll"]')!.textContent).toBe('全部锁定')
    await m.click('[data-command="lockAll"]')
    expect(['a', 'b', 'c'].map((id) => m.block(id).locked)).toEqual([true, true, true])
    expect(document.querySelector('[data-command="lockAll"]')!.textContent).toBe('全部解锁')
    await m.click('[data-command="lockAll"]')
    expect(['a', 'b', 'c'].map((id) => m.block(id).locked)).toEqual([false, false, false])
    m.unmount()
  })

  it('moves a block through its row menu and disables the moves past the ends', async () => {
    const m = await mountLayers()
    expect(await m.menu('c')).toMatchObject({ up: true, top: true, down: false, bottom: false, lock: false, unlock: true })
    await m.click('[data-menu="bottom"]')
    expect(m.blockIds(m.at)).toEqual(['c', 'a', 'b'])
    expect(m.order()).toEqual(['b', 'a', 'c'])
    await m.menu('a')
    await m.click('[data-menu="up"]')
    expect(m.blockIds(m.at)).toEqual(['c', 'b', 'a'])
    m.unmount()
  })

  it('selects by click, adds with Ctrl, and deletes only after the question', async () => {
    const m = await mountLayers()
    await m.click('.nav-layer[data-layer="a"]')
    expect(m.ctx.selectedIds.value).toEqual(['a'])
    document.querySelector('.nav-layer[data-layer="b"]')!.dispatchEvent(new MouseEvent('click', { bubbles: true, ctrlKey: true }))
    await nextTick()
    expect(m.ctx.selectedIds.value.slice().sort()).toEqual(['a', 'b'])
    expect(document.querySelectorAll('.nav-layer.is-active').length).toBe(2)
    answer.value = false
    await m.click('.nav-layer[data-layer="c"] [data-action="delete"]')
    await new Promise((r) => setTimeout(r, 0))
    expect(questions.at(-1)).toEqual(['确定删除「压板」吗？', '删除图元'])
    expect(m.blockIds(m.at)).toContain('c')
    answer.value = true
    await m.click('.nav-layer[data-layer="c"] [data-action="delete"]')
    await new Promise((r) => setTimeout(r, 0))
    expect(m.blockIds(m.at)).not.toContain('c')
    m.unmount()
  })
})
