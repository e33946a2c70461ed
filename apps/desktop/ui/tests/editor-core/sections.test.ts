import { afterEach, describe, expect, it } from 'vitest'
import { answer, box, docOf, openEditor, questions, resetEnvironment, section, warnings } from './fixtures'

afterEach(resetEnvironment)

/** A4 landscape: floating blocks at y 20, 230 and 440 lie on pages 1, 2 and 3. */
const PAGE = 210

const threePages = (extra: Record<string, unknown> = {}) =>
  section(
    [box('a', 20, 20), box('b', 20, PAGE + 20), box('c', 20, 2 * PAGE + 20), box('h', 0, -10, 20, 8, { headerFooterArea: 'header' })],
    { pageNames: ['一', '二', '三'], pageIds: ['p1', 'p2', 'p3'], ...extra },
  )

describe('inserting and appending pages', () => {
  it('a page inserted before page 2 moves the blocks of pages 2 and 3 down one page; page 1 and the header stay', async () => {
    const { ctx, block, pagesOf } = await openEditor(docOf([threePages()]), { template: true })
    ctx.insertBlankPage(0, 1)
    expect(['a', 'b', 'c', 'h'].map((id) => block(id).y)).toEqual([20, 2 * PAGE + 20, 3 * PAGE + 20, -10])
    const s = ctx.doc.value!.pages[0]
    expect(s.pageNames).toEqual(['一', '', '二', '三'])
    expect(s.pageIds!.filter((id, i) => i !== 1)).toEqual(['p1', 'p2', 'p3'])
    expect(s.pageIds![1]).toMatch(/^[0-9a-f-]{36}$/)
    expect(pagesOf(0)).toHaveLength(4)
    expect(ctx.propsTarget.value).toEqual({ type: 'page', section: 0, seq: 1 })
    ctx.undo()
    expect(block('b').y).toBe(PAGE + 20)
  })

  it('appending to a section without pages gives it one page', async () => {
    const { ctx, pagesOf } = await openEditor(docOf([threePages(), section([], { empty: true })]), { template: true })
    ctx.appendPage(1)
    expect(ctx.doc.value!.pages[1].empty).toBe(false)
    expect(pagesOf(1)).toHaveLength(1)
    ctx.appendPage(0)
    expect(pagesOf(0)).toHaveLength(4)
  })

  it.each([
    [undefined, '本节只允许从模板加页。'],
    ['template', '本节只允许从模板加页。'],
    ['none', '本节不允许加页。'],
    ['blank', null],
  ])('in document mode a section with addPageMode %s: %s', async (mode, refusal) => {
    const { ctx, pagesOf } = await openEditor(docOf([threePages({ name: '工序一', addPageMode: mode })]))
    const index = ctx.doc.value!.pages.findIndex((s) => s.name === '工序一')
    ctx.insertBlankPage(index, 0)
    expect(warnings()).toEqual(refusal ? [refusal] : [])
    expect(pagesOf(index)).toHaveLength(refusal ? 3 : 4)
  })

  it('the cover takes no further page', async () => {
    const { ctx } = await openEditor(docOf([section([box('x', 10, 10)], { role: 'cover' })]), { template: true, whole: true })
    ctx.appendPage(0)
    expect(warnings()).toEqual(['封面固定单页，不能加页。'])
    expect(ctx.canUndo.value).toBe(false)
  })

  it('a document made from a template that forbids sections cannot add one; otherwise the new section is marked added', async () => {
    const { ctx } = await openEditor(docOf([threePages({ name: 'A' })], { sectionAddable: false }))
    const count = ctx.doc.value!.pages.length
    ctx.addSection()
    expect(warnings()).toEqual(['模板里未允许新增节。'])
    ctx.doc.value!.sectionAddable = true
    ctx.addSection()
    const added = ctx.doc.value!.pages[count]
    expect([added.no, added.role, added.fillAdded, added.pageNames]).toEqual([count + 1, 'content', true, ['']])
    expect(ctx.activeSection.value).toBe(count)
  })
})

describe('splitting, moving and merging', () => {
  it('splitting a four-page section at page 3 moves pages 3 and 4 up two pages into a new section after it', async () => {
    const doc = docOf([
      section(
        [
          box('a', 20, 20),
          { id: 'g', kind: 'group' },
          box('c', 20, 2 * PAGE + 20, 20, 10, { parentId: 'g' }),
          box('d', 20, 3 * PAGE + 20, 20, 10, { parentId: 'g' }),
          box('f', 0, 0, 20, 8, { headerFooterArea: 'footer' }),
        ],
        { pageNames: ['1', '2', '3', '4'], pageIds: ['p1', 'p2', 'p3', 'p4'], header: '页眉', margin: 12 },
      ),
      section([box('z', 10, 10)]),
    ])
    const { ctx, blockIds, pageOfBlocks, block } = await openEditor(doc, { template: true })
    ctx.splitSection(0, 2)
    const [kept, split, after] = ctx.doc.value!.pages
    expect(blockIds(0)).toEqual(['a', 'f'])
    expect(split.blocks.map((b) => b.id).slice(0, 3)).toEqual(['g', 'c', 'd'])
    const copy = split.blocks[3]
    expect([copy.headerFooterArea, copy.id === 'f', copy.parentId]).toEqual(['footer', false, null])
    expect([block('c').y, block('d').y]).toEqual([20, PAGE + 20])
    expect(pageOfBlocks(1)).toEqual({ c: 0, d: 1 })
    expect([kept.pageNames, kept.pageIds, split.pageNames, split.pageIds]).toEqual([['1', '2'], ['p1', 'p2'], ['3', '4'], ['p3', 'p4']])
    expect([split.header, split.margin, split.no, after.no, split.name]).toEqual(['页眉', 12, 2, 3, ''])
    expect(ctx.activeSection.value).toBe(1)
  })

  it('special sections are neither split nor merged, and a one-page section is left alone', async () => {
    const doc = docOf([section([box('x', 10, 10)], { processId: 'p' }), threePages(), section([box('y', 10, 10)])])
    const { ctx } = await openEditor(doc, { template: true })
    ctx.splitSection(0, 1)
    ctx.mergeSectionIntoPage(1, 0, 0)
    ctx.splitSection(2, 1)
    expect(warnings()).toEqual(['固定节 / 工序节不允许拆分。', '固定节 / 工序节不允许合并。'])
    expect(ctx.canUndo.value).toBe(false)
  })

  it('moves a page into another section of the same type, rebasing its blocks, and removes the emptied source', async () => {
    const doc = docOf([
      section([box('s0', 20, 20), box('s1', 20, PAGE + 30)], { pageIds: ['sp0', 'sp1'], pageNames: ['源一', '源二'], pageDataAddable: { sp1: true } }),
      section([box('t0', 20, 40)], { pageIds: ['tp0'] }),
      section([box('only', 20, 50)], { pageIds: ['op'] }),
    ])
    const { ctx, block, pageOfBlocks } = await openEditor(doc, { template: true })
    ctx.movePageToSection(0, 1, 1, 0)
    expect([block('s1').y, block('t0').y]).toEqual([30, PAGE + 40])
    const [source, target] = ctx.doc.value!.pages
    expect(pageOfBlocks(1)).toEqual({ s1: 0, t0: 1 })
    expect([source.pageIds, target.pageIds, target.pageNames]).toEqual([['sp0'], ['sp1', 'tp0'], ['源二', '']])
    expect(target.pageDataAddable).toEqual({ sp1: true })
    expect(ctx.activeSection.value).toBe(1)

    ctx.movePageToSection(2, 0, 1, 9)
    expect(ctx.doc.value!.pages).toHaveLength(2)
    expect(ctx.doc.value!.pages.map((s) => s.no)).toEqual([1, 2])
    expect(pageOfBlocks(1)).toEqual({ s1: 0, t0: 1, only: 2 })
  })

  it.each([
    ['the cover', { role: 'cover' }, {}, '封面固定单页，不能跨节移动页。'],
    ['different types', { templateType: '工序' }, { templateType: '封面' }, '页面只能在同类型的节之间移动，不能从「工序」移动到「封面」。'],
    ['an untyped target', { templateType: '工序' }, { templateType: '' }, '页面只能在同类型的节之间移动，不能从「工序」移动到「未设置类型」。'],
  ])('refuses to move a page across sections: %s', async (_what, from, to, refusal) => {
    const doc = docOf([section([box('a', 10, 10)], from), section([box('b', 10, 10)], to)])
    const { ctx } = await openEditor(doc, { template: true, whole: true })
    const [fromIndex, toIndex] = ['a', 'b'].map((id) => ctx.doc.value!.pages.findIndex((s) => s.blocks.some((b) => b.id === id)))
    ctx.movePageToSection(fromIndex, 0, toIndex, 0)
    expect(warnings()).toEqual([refusal])
    expect(ctx.canUndo.value).toBe(false)
  })

  it('a sign-off section whose only page moves out stays as an empty section', async () => {
    const doc = docOf([section([box('a', 10, 10)], { name: 'A' }), section([box('s', 10, 10), box('sf', 0, 0, 10, 5, { headerFooterArea: 'footer' })], { role: 'sign' })])
    const { ctx } = await openEditor(doc, { template: true, whole: true })
    const pages = ctx.doc.value!.pages
    const a = pages.findIndex((s) => s.name === 'A')
    ctx.movePageToSection(pages.length - 1, 0, a, 1)
    const sign = ctx.doc.value!.pages[ctx.doc.value!.pages.length - 1]
    expect([sign.role, sign.empty, sign.pageIds, sign.blocks.map((b) => b.id)]).toEqual(['sign', true, [], ['sf']])
  })

  it('merging a two-page section after page 1 of a three-page one gives target 1, source 1, source 2, target 2, target 3', async () => {
    const doc = docOf([
      section([box('t0', 20, 20), box('t1', 20, PAGE + 20), box('t2', 20, 2 * PAGE + 20)], { pageNames: ['T1', 'T2', 'T3'] }),
      section([box('s0', 20, 30), box('s1', 20, PAGE + 30)], { pageNames: ['S1', 'S2'], pageDataAddable: { x: true } }),
    ])
    const { ctx, pageOfBlocks } = await openEditor(doc, { template: true })
    ctx.mergeSectionIntoPage(1, 0, 1)
    expect(ctx.doc.value!.pages).toHaveLength(1)
    expect(pageOfBlocks(0)).toEqual({ t0: 0, s0: 1, s1: 2, t1: 3, t2: 4 })
    expect(ctx.doc.value!.pages[0].pageNames).toEqual(['T1', 'S1', 'S2', 'T2', 'T3'])
    expect(ctx.doc.value!.pages[0].pageDataAddable).toEqual({ x: true })
  })

  it('moves a page within its section with its blocks and page lists', async () => {
    const { ctx, pageOfBlocks } = await openEditor(docOf([threePages()]), { template: true })
    ctx.movePage(0, 0, 2)
    expect(pageOfBlocks(0)).toEqual({ b: 0, c: 1, a: 2 })
    expect(ctx.doc.value!.pages[0].pageNames).toEqual(['二', '三', '一'])
    expect(ctx.doc.value!.pages[0].pageIds).toEqual(['p2', 'p3', 'p1'])
  })
})

describe('moving and deleting sections and pages', () => {
  it.each([
    ['a special section', { template: true }, 0, 2, '固定节 / 工序节不允许拖动重排。'],
    ['a section not added while writing', {}, 3, 4, '编写工艺规程时只能移动新增的节。'],
    ['to before the cover', { template: true }, 3, 0, '不能插入封面之前。'],
  ])('refuses to move %s', async (_what, options, from, to, refusal) => {
    const doc = docOf([section([box('a', 10, 10)], { name: 'A' }), section([box('b', 10, 10)], { name: 'B' })])
    const { ctx } = await openEditor(doc, { ...options, whole: true })
    ctx.moveSection(from, to)
    expect(warnings()).toEqual([refusal])
  })

  it('moves a section and renumbers', async () => {
    const doc = docOf([section([box('a', 10, 10)], { name: 'A' }), section([box('b', 10, 10)], { name: 'B' })])
    const { ctx } = await openEditor(doc, { template: true, whole: true })
    ctx.moveSection(4, 3)
    expect(ctx.doc.value!.pages.map((s) => `${s.no}${s.name}`).slice(3, 5)).toEqual(['4B', '5A'])
    expect(ctx.activeSection.value).toBe(3)
  })

  it.each([
    ['a special section', { template: true }, 0, '固定节 / 工序节不允许删除。'],
    ['any section while writing', {}, 3, '编写工艺规程时不允许删除节。'],
  ])('refuses to delete %s', async (_what, options, index, refusal) => {
    const { ctx } = await openEditor(docOf([section([box('a', 10, 10)], { name: 'A' })]), { ...options, whole: true })
    await ctx.removeSectionAt(index)
    expect(warnings()).toEqual([refusal])
  })

  it('keeps the last section, asks before deleting and moves the active index down', async () => {
    const { ctx } = await openEditor(docOf([section([box('a', 10, 10)], { name: 'A' }), section([box('b', 10, 10)], { name: '乙' })]), { template: true })
    ctx.activeSection.value = 1
    answer.value = false
    await ctx.removeSectionAt(0)
    expect(ctx.doc.value!.pages).toHaveLength(2)
    answer.value = true
    await ctx.removeSectionAt(0)
    expect(questions.map(([q, t]) => `${t}:${q}`)).toEqual(['删除节:确定删除「A」吗？该节上的块会一起删除。', '删除节:确定删除「A」吗？该节上的块会一起删除。'])
    expect([ctx.doc.value!.pages.map((s) => s.name), ctx.activeSection.value]).toEqual([['乙'], 0])
    await ctx.removeSection()
    expect(warnings()).toEqual(['至少保留一节！'])
  })

  it('deletes a page with its blocks after confirmation; later pages move up', async () => {
    const { ctx, block, blockIds } = await openEditor(docOf([threePages()]), { template: true })
    answer.value = false
    await ctx.removePage(0, 1)
    expect(ctx.canUndo.value).toBe(false)
    answer.value = true
    await ctx.removePage(0, 1)
    expect(questions[1]).toEqual(['确定删除「第1节」的「二」吗？该页上的图元会一起删除。', '删除页'])
    expect(blockIds(0)).toEqual(['a', 'c', 'h'])
    expect(block('c').y).toBe(PAGE + 20)
    expect(ctx.doc.value!.pages[0].pageIds).toEqual(['p1', 'p3'])
    expect(ctx.propsTarget.value).toEqual({ type: 'page', section: 0, seq: 1 })
  })

  it('deleting the only page clears the cover but keeps a page; an ordinary section becomes empty with its header blocks', async () => {
    const doc = docOf([
      section([box('c', 10, 10)], { role: 'cover' }),
      section([box('x', 10, 10), box('h', 0, -10, 20, 8, { headerFooterArea: 'header' })], { name: '甲' }),
    ])
    const { ctx, pagesOf } = await openEditor(doc, { template: true, whole: true })
    await ctx.removePage(0, 0)
    expect(questions[0]).toEqual(['确定清空「封面」的内容吗？封面固定保留一页。', '清空封面'])
    expect([ctx.doc.value!.pages[0].blocks, pagesOf(0).length]).toEqual([[], 1])
    const index = ctx.doc.value!.pages.findIndex((s) => s.name === '甲')
    await ctx.removePage(index, 0)
    expect(questions[1]).toEqual(['确定删除「甲」的最后一页吗？删除后本节保留为空节。', '删除页'])
    const emptied = ctx.doc.value!.pages[index]
    expect([emptied.empty, emptied.blocks.map((b) => b.id), pagesOf(index).length]).toEqual([true, ['h'], 0])
    expect(ctx.propsTarget.value).toEqual({ type: 'section', index })
  })
})

describe('margins and section settings', () => {
  it.each([
    [3.4, 5],
    [62, 50],
    [17.6, 18],
  ])('a margin of %s mm is stored as %s', async (mm, stored) => {
    const { ctx } = await openEditor(docOf([threePages()]), { template: true })
    ctx.setSectionMargin('top', mm)
    expect(ctx.doc.value!.pages[0].marginTop).toBe(stored)
    expect(ctx.dirty.value).toBe(true)
    expect(ctx.canUndo.value).toBe(false)
  })

  it('header and footer blocks keep their place on the content width when a side margin changes', async () => {
    const doc = docOf([
      section([
        box('right', 247, 0, 20, 5, { headerFooterArea: 'footer' }),
        box('left', 0, 0, 20, 5, { headerFooterArea: 'footer' }),
        box('mid', 123.5, 0, 20, 5, { headerFooterArea: 'footer' }),
        box('body', 100, 100),
      ]),
    ])
    const { ctx, block } = await openEditor(doc, { template: true })
    ctx.setSectionMarginAt(0, 'left', 25)
    expect([block('right').x, block('left').x, block('mid').x, block('body').x]).toEqual([237, 0, 118.5, 100])
  })

  it('in document mode paper and margins stay as the template set them', async () => {
    const { ctx } = await openEditor(docOf([threePages({ name: 'A' })]))
    ctx.setSectionMarginAt(3, 'left', 30)
    ctx.setSectionPaperAt(3, 'A3L')
    ctx.setDocPaper('A3P')
    expect(warnings()).toEqual(['编写工艺规程时不允许修改页边距。', '编写工艺规程时不允许修改纸张大小和方向。', '编写工艺规程时不允许修改纸张大小和方向。'])
    expect([ctx.doc.value!.pages[3].marginLeft, ctx.doc.value!.pages[3].paper, ctx.doc.value!.paper]).toEqual([undefined, '', 'A4L'])
  })

  it('labels sections by name, role or number and renames only ordinary sections in template design', async () => {
    const { ctx } = await openEditor(docOf([section([box('a', 1, 1)], { name: ' 下料 ' }), section([box('b', 1, 1)])]), { template: true, whole: true })
    expect(ctx.sectionLabels.value).toEqual(['封面', '更改记录', '目录', '下料', '第5节', '审签记录'])
    ctx.renameSection(0, '首页')
    ctx.renameSection(4, ' 装配 ')
    expect(ctx.sectionLabels.value[0]).toBe('封面')
    expect(ctx.doc.value!.pages[4].name).toBe('装配')
  })
})
