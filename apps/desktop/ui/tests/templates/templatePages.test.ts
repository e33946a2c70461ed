// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import type { Component } from 'vue'
import { box, docOf, notices, openEditor, resetEnvironment, section, warnings } from '../editor-core/fixtures'
import { setDialogRegistry } from '../../src/editor/registries'
import { normaliseTakenBlock } from '../../src/editor/templates/templateBlocks'
import type { BlockRecord } from '../../src/model/types'
import { dataChipHtml } from '../../src/fields/chips'

const chooser = { name: 'TemplateChooser' } as Component
afterEach(() => {
  resetEnvironment()
  setDialogRegistry(null)
})

const PAGE = 210
/** A text block whose chip names its own section's field. */
const chipText = (id: string, x: number, y: number, key: string) =>
  ({ id, kind: 'text', layout: 'float', x, y, w: 20, h: 10, text: `<p>${dataChipHtml(`self::s${key} / 节名称`, 'x')}</p>` })

const threePages = (extra: Record<string, unknown> = {}) =>
  section([box('a', 20, 20), box('b', 20, PAGE + 20), box('c', 20, 2 * PAGE + 20), box('h', 0, -10, 20, 8, { headerFooterArea: 'header' })], {
    name: '工序一', templateType: '工序', header: '本节页眉', pageNames: ['', '', ''], ...extra,
  })

/** A template of one two-page section with 10 mm margins, its own header block and a chip of its section. */
const twoPageTemplate = () =>
  docOf([
    section([chipText('t1', 20, 20, 'ts'), box('t2', 20, PAGE + 20), box('th', 0, -8, 20, 8, { headerFooterArea: 'header' })], {
      id: 'ts', margin: 10, header: '模板页眉', pageNames: ['', ''],
    }),
  ])

async function withChooser(...args: Parameters<typeof openEditor>) {
  setDialogRegistry({ template: chooser })
  return openEditor(...args)
}

describe('opening the template chooser', () => {
  it('without a chooser in the environment says so and opens nothing', async () => {
    const { ctx, editor } = await openEditor(docOf([threePages()]))
    ctx.openTemplateInsert()
    expect(editor.templates.pages.dialog.value).toBeNull()
    expect(notices).toEqual([['info', '当前环境不支持从模板库插入模板页。']])
  })

  it.each([
    [{ addPageMode: 'none' }, 'append', '本节不允许加页。'],
    [{ addPageMode: 'blank' }, 'append', '本节只允许加空白页。'],
    [{ templateType: '' , name: '说明' }, 'append', '请先在右侧属性面板设置节类型，再加模板页。'],
    [{}, 'append', null],
    [{ addPageMode: 'none' }, 'replace', null],
  ] as const)('a document section %j in mode %s: %s', async (extra, mode, refusal) => {
    const { ctx, editor } = await withChooser(docOf([threePages(extra)]))
    const index = ctx.doc.value!.pages.findIndex((s) => s.blocks.some((b) => b.id === 'a'))
    ctx.openTemplateInsertForSection(index, mode)
    expect(warnings()).toEqual(refusal ? [refusal] : [])
    const dialog = editor.templates.pages.dialog.value
    if (refusal) expect(dialog).toBeNull()
    else expect(dialog).toMatchObject({ target: index, mode, sectionType: '工序', role: null, heading: `${mode === 'append' ? '从模板追加页' : '用模板替换本节'} · 工序一` })
  })

  it('in a typed template the chooser replaces the active section in single-page mode', async () => {
    const { ctx, editor } = await withChooser(docOf([threePages()]), { template: true })
    ctx.openTemplateInsert()
    expect(editor.templates.pages.dialog.value).toMatchObject({ target: 0, mode: 'replace', heading: '用模板替换本页 · 工序一', actionText: '替换本页', singlePage: true })
  })
})

describe('template-page insertion', () => {
  it('a template inserted as sections comes after the active section with new ids, its groups and its chips following', async () => {
    const { ctx, editor } = await withChooser(docOf([section([box('own', 20, 20)], { name: '说明' })]))
    const doc = ctx.doc.value!
    ctx.activeSection.value = doc.pages.findIndex((s) => s.name === '说明')
    ctx.openTemplateInsert()
    expect(editor.templates.pages.dialog.value).toMatchObject({ target: null, heading: '插入模板页', actionText: '插入模板页' })
    const template = docOf([
      section([{ id: 'g', kind: 'group', x: 0, y: 0, w: 50, h: 30 }, { ...chipText('m1', 20, 20, 's1'), parentId: 'g' }, box('m2', 50, 20, 20, 10, { parentId: 'g' })], {
        id: 's1', name: '模板节', pageIds: ['tp'], pageNames: ['首页'], pageDataAddable: { tp: true },
      }),
      section([{ id: 'f', kind: 'text', layout: 'flow', text: '流式', x: 0, y: 0, w: 0, h: 8 }], { id: 's2', name: '第二节' }),
    ])
    editor.templates.pages.inserted(template)
    const at = doc.pages.findIndex((s) => s.name === '说明')
    const [first, second] = [doc.pages[at + 1], doc.pages[at + 2]]
    expect([first.name, second.name]).toEqual(['模板节', '第二节'])
    expect(first.id).not.toBe('s1')
    const group = first.blocks.find((b) => b.kind === 'group')!
    const members = first.blocks.filter((b) => b.parentId === group.id)
    expect(members).toHaveLength(2)
    expect(first.blocks.map((b) => b.id)).not.toContain('m1')
    expect(members[0].text).toContain(`self::s${first.id} / 节名称`)
    expect(first.pageIds).toHaveLength(1)
    expect(first.pageIds![0]).not.toBe('tp')
    expect(first.pageDataAddable).toEqual({ [first.pageIds![0]]: true })
    expect(second.blocks[0].layout).toBe('float')
    expect(doc.pages.map((s) => s.no)).toEqual(doc.pages.map((_, i) => i + 1))
    expect(ctx.activeSection.value).toBe(at + 1)
    expect(notices.at(-1)).toEqual(['success', '已插入模板页 2 页。'])
    ctx.undo()
    expect(ctx.doc.value!.pages.some((s) => s.name === '模板节')).toBe(false)
  })

  it('appending a two-page template to a three-page section adds pages 4 and 5, shifted by the margin difference, keeping its own header', async () => {
    const { ctx, editor, pagesOf } = await withChooser(docOf([threePages()]))
    const index = ctx.doc.value!.pages.findIndex((s) => s.name === '工序一')
    const key = ctx.doc.value!.pages[index].id
    ctx.openTemplateInsertForSection(index, 'append')
    editor.templates.pages.inserted(twoPageTemplate())
    const target = ctx.doc.value!.pages[index]
    const taken = target.blocks.filter((b) => !['a', 'b', 'c', 'h'].includes(b.id))
    expect(taken.map((b) => [b.x, b.y, b.layout])).toEqual([[25, 3 * PAGE + 25, 'float'], [25, 4 * PAGE + 25, 'float']])
    expect(taken[0].text).toContain(`self::s${key} / 节名称`)
    expect(target.header).toBe('本节页眉')
    expect(target.blocks.filter((b) => b.headerFooterArea).map((b) => b.id)).toEqual(['h'])
    expect(target.pageNames).toHaveLength(5)
    expect(pagesOf(index)).toHaveLength(5)
    expect(ctx.propsTarget.value).toEqual({ type: 'page', section: index, seq: 3 })
    expect(notices.at(-1)).toEqual(['success', '已从模板追加 2 页。'])
  })

  it('replacing a section takes the template\'s header and footer, blocks and margins instead of its own', async () => {
    const { ctx, editor, pagesOf } = await withChooser(docOf([threePages()]))
    const index = ctx.doc.value!.pages.findIndex((s) => s.name === '工序一')
    ctx.openTemplateInsertForSection(index, 'replace')
    editor.templates.pages.inserted(twoPageTemplate())
    const target = ctx.doc.value!.pages[index]
    expect(target.blocks.some((b) => ['a', 'b', 'c', 'h'].includes(b.id))).toBe(false)
    expect(target.header).toBe('模板页眉')
    expect(target.margin).toBe(10)
    expect(target.blocks.filter((b) => b.headerFooterArea)).toHaveLength(1)
    expect(pagesOf(index)).toHaveLength(2)
    expect(notices.at(-1)).toEqual(['success', '已用模板替换本节。'])
  })

  it('replacing the cover of a template keeps exactly one page and takes the picked page\'s paper', async () => {
    const { ctx, editor, pagesOf } = await withChooser(docOf([section([box('old', 20, 20)], { role: 'cover' }), section([], { name: 'B' })]), { template: true, whole: true })
    ctx.openTemplateInsertForSection(0, 'replace')
    const template = docOf([section([box('p0', 20, 20), box('p1', 20, 317)], { paper: 'A4P', pageNames: ['', ''] })])
    editor.templates.pages.inserted(template, { section: 0, seq: 1 })
    const cover = ctx.doc.value!.pages[0]
    expect(cover.paper).toBe('A4P')
    expect(cover.pageNames).toEqual([''])
    expect(cover.blocks.map((b) => b.y)).toEqual([20])
    expect(pagesOf(0)).toHaveLength(1)
  })

  it.each([
    ['appending to the cover', 'cover', 'append', docOf([section([box('t', 20, 20)])]), '封面固定单页，请用「替换」方式套用模板。'],
    ['a template without sections', 'content', 'append', { ...docOf([]), pages: [] }, '这个模板包里没有页面。'],
  ])('%s is refused', async (_, role, mode, template, warning) => {
    const { ctx, editor } = await withChooser(docOf([section([], { role, templateType: '工序', name: '甲' })]), { template: true, whole: true })
    const index = ctx.doc.value!.pages.findIndex((s) => s.role === role && s.name === '甲')
    ctx.openTemplateInsertForSection(index, mode as 'append')
    const before = JSON.stringify(ctx.doc.value)
    editor.templates.pages.inserted(template)
    expect(warnings()).toEqual([warning])
    expect(JSON.stringify(ctx.doc.value)).toBe(before)
  })
})

describe('template block normalisation', () => {
  const block = (extra: Partial<BlockRecord>) => ({ id: 'x', kind: 'text', locked: false, ...extra }) as BlockRecord
  it.each([
    ['a fill block of a template with fill marks stays open', true, { fill: true, locked: true }, { fill: true, locked: false }],
    ['other blocks of such a template are fixed', true, { locked: false }, { fill: false, locked: true }],
    ['groups of such a template are fixed', true, { kind: 'group', fill: true }, { fill: false, locked: true }],
    ['a template without fill marks is plain content', false, { locked: true }, { locked: false }],
  ] as const)('%s', (_, hasFill, extra, expected) => {
    const b = block(extra as Partial<BlockRecord>)
    normaliseTakenBlock(b, hasFill)
    expect(b).toMatchObject(expected)
  })
})
