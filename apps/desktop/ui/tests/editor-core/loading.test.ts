// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import type { DocumentRecord } from '../../src/model/types'
import { box, docOf, notices, openEditor, resetEnvironment, section } from './fixtures'

afterEach(resetEnvironment)

/** Every special section already present: loading a document of this frame adds nothing. */
function framed(content: Record<string, unknown>[]): DocumentRecord {
  return docOf([
    section([], { role: 'cover', pageIds: ['cv'] }),
    section([], { role: 'change', empty: true }),
    section([], { role: 'contents', empty: true }),
    ...content,
    section([], { role: 'sign', empty: true }),
  ])
}

describe('loading', () => {
  it('normalises what it is handed', async () => {
    const raw = { title: 5, pages: [{ name: '甲', blocks: [{ id: 'b', layout: 'odd', x: 20, y: 20, w: 20, h: 10, kind: 'shape' }, 'junk'] }] }
    const { ctx } = await openEditor(raw as unknown as DocumentRecord, { template: true })
    const doc = ctx.doc.value!
    expect([doc.title, doc.paper, doc.scope, doc.pages[0].no, doc.pages[0].blocks.length]).toEqual(['卡片', 'A4L', 'platform', 1, 1])
  })

  it('a body block above the page becomes a header block: dirty, and the saved copy keeps the stored area', async () => {
    let savedCopy: DocumentRecord | null = null
    const services = { saveDocChanges: (_d: DocumentRecord, last: DocumentRecord | null) => ((savedCopy = last), {}) }
    const doc = framed([
      section(
        [box('up', 10, -5, 20, 4), box('high', 10, -40, 20, 4, { headerFooterArea: 'header' }), box('low', 10, 30, 20, 5, { headerFooterArea: 'footer' }), box('body', 20, 20)],
        { name: '甲' },
      ),
    ])
    const { ctx, block, dirtyEvents } = await openEditor(doc, { services })
    expect([block('up').headerFooterArea, block('high').y, block('low').y]).toEqual(['header', -15, 10])
    expect(ctx.dirty.value).toBe(true)
    expect(dirtyEvents).toEqual([true])
    await ctx.save()
    const copied = savedCopy!.pages[3].blocks
    expect(copied.find((b) => b.id === 'up')!.headerFooterArea).toBeUndefined()
    expect(copied.find((b) => b.id === 'high')!.headerFooterArea).toBe('header')
  })

  it('a document that needs no repair opens clean', async () => {
    const { ctx, dirtyEvents } = await openEditor(framed([section([box('a', 20, 20)], { name: '甲' })]))
    expect([ctx.dirty.value, dirtyEvents]).toEqual([false, []])
    expect(ctx.activeSection.value).toBe(0)
    expect(ctx.selectedIds.value).toEqual([])
  })

  it('turns flow blocks into floating ones where they were laid out, except tables fed by table data', async () => {
    const doc = framed([
      section(
        [
          box('tall', 5, 30, 30, 150, { layout: 'flow' }),
          box('next', 20, 200, 30, 50, { layout: 'flow' }),
          { id: 'data', kind: 'table', layout: 'flow', x: 20, y: 400, w: 40, rows: [['名称']], jsonData: '行', props: [{ name: '行', type: 'table', value: '[["x"]]' }] },
        ],
        { name: '甲' },
      ),
    ])
    const { block } = await openEditor(doc)
    expect([block('tall').layout, block('tall').x, block('tall').y]).toEqual(['float', 15, 30])
    // 30 + 150 leaves no room for 50 mm more before the bottom margin at 195: the next page's top margin.
    expect([block('next').layout, block('next').y]).toEqual(['float', 210 + 15])
    expect(block('data').layout).toBe('flow')
  })

  it('locks every block in template design and all but fill places in document mode', async () => {
    const blocks = [box('plain', 1, 1, 5, 5, { locked: false }), box('fill', 1, 20, 5, 5, { fill: true, locked: true })]
    const inTemplate = await openEditor(docOf([section(blocks)]), { template: true })
    expect([inTemplate.block('plain').locked, inTemplate.block('fill').locked]).toEqual([true, true])
    const inDocument = await openEditor(framed([section(blocks, { name: '甲' })]))
    expect([inDocument.block('plain').locked, inDocument.block('fill').locked]).toEqual([true, false])
  })

  it('completes special sections: an empty first section becomes the cover, the others follow, sign-off last', async () => {
    const { ctx, dirtyEvents, pagesOf } = await openEditor(docOf([section([])]))
    expect(ctx.doc.value!.pages.map((s) => `${s.no}${s.role}`)).toEqual(['1cover', '2change', '3contents', '4sign'])
    expect(pagesOf(0)).toHaveLength(1)
    expect(ctx.doc.value!.pages[0].pageIds).toHaveLength(1)
    expect([ctx.dirty.value, dirtyEvents]).toEqual([true, [true]])
  })

  it('moves a sign-off section that is not last to the end and adds the missing ones in order', async () => {
    const doc = docOf([section([box('s', 1, 1)], { role: 'sign' }), section([box('a', 1, 1)], { name: 'A' }), section([], { role: 'change', empty: true })])
    const { ctx } = await openEditor(doc, { template: true, whole: true })
    // Missing sections go after the last one of an earlier role; present ones keep their place.
    expect(ctx.doc.value!.pages.map((s) => s.name || s.role)).toEqual(['cover', 'A', 'change', 'contents', 'sign'])
  })

  it('a typed template gets no special sections; its first section takes the document type, and it takes the template name', async () => {
    const { ctx } = await openEditor(docOf([section([])], { title: '', templateType: '工序' }), { template: true, props: { docTitle: '' } })
    const first = ctx.doc.value!.pages[0]
    expect([ctx.doc.value!.pages.length, first.templateType, ctx.doc.value!.title]).toEqual([1, '工序', '卡片'])
  })

  it('completes page ids to the laid-out pages, page names and page attributes', async () => {
    const doc = framed([section([box('a', 1, 1), box('b', 1, 500)], { name: '甲', pageIds: ['keep', ''], pageNames: ['', '', '', ''] })])
    const { ctx } = await openEditor(doc)
    const ids = ctx.doc.value!.pages[3].pageIds!
    expect(ids).toHaveLength(4)
    expect(ids[0]).toBe('keep')
    expect(new Set(ids).size).toBe(4)
    expect(ctx.doc.value!.pages.every((s) => typeof s.id === 'string' && s.id.length > 0)).toBe(true)
  })

  it('repairs section-scoped data chips and links processes to their sections', async () => {
    const chip = (key: string, field: string) => `<span class="quon-data" data-src="self::s${key} / ${field}">x</span>`
    const doc = framed([
      section([], { id: 'A', name: '甲', props: [{ name: '材料', value: '钢' }] }),
      section(
        [
          { id: 't', kind: 'text', layout: 'float', x: 1, y: 1, w: 50, h: 10, fixedHeight: true, text: chip('gone', '节名称') + chip('A', '节名称') + chip('A', '工序号') + chip('A', '图号') },
        ],
        { id: 'B', name: '10 车削' },
      ),
    ], )
    doc.processes = [{ id: 'p10', no: '10', name: '车削' }]
    const { ctx, block } = await openEditor(doc)
    expect(block('t').text).toBe(chip('B', '节名称') + chip('A', '节名称') + chip('B', '工序号') + chip('A', '图号'))
    expect(ctx.doc.value!.pages[4].processId).toBe('p10')
    expect(ctx.dirty.value).toBe(true)
  })

  it('selects the block the routing names and remembers where a jump came from', async () => {
    const services = { query: () => ({ block: 'b', from: 'other', fromBlock: 'ob' }) }
    const { ctx } = await openEditor(framed([section([box('a', 1, 1), box('b', 1, 300)], { name: '甲' })]), { services })
    expect(ctx.selectedIds.value).toEqual(['b'])
    expect(ctx.activeSection.value).toBe(3)
    expect(ctx.jumpBack.value).toEqual({ docId: 'other', blockId: 'ob' })
  })

  it('loads reference values in document mode when there is a document id, and says when that fails', async () => {
    const ok = await openEditor(framed([]), { services: { loadRefs: async () => ({ vars: { a: 1, b: 2 }, refs: {} }) }, props: { docId: 'd1' } })
    await Promise.resolve()
    expect(ok.ctx.refsCount.value).toBe(2)
    await openEditor(framed([]), { services: { loadRefs: async () => Promise.reject(new Error('')) }, props: { docId: 'd1' } })
    await new Promise((r) => setTimeout(r, 0))
    expect(notices).toContainEqual(['error', '引用解析失败'])
  })
})
