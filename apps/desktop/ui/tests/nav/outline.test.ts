import { describe, expect, it } from 'vitest'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import type { DocumentRecord, SectionRecord } from '../../src/model/types'
import { dropOperation, sectionOverSection } from '../../src/nav/outlineDrop'
import { outlineInsertMenu, outlineSectionMenu, thumbSectionMenu } from '../../src/nav/outlineMenus'
import { outlineRows } from '../../src/nav/outlineTree'
import { isDraggable, onlyLayers, readNavTab } from '../../src/nav/navRules'

const sec = (extra: Partial<SectionRecord> = {}): SectionRecord =>
  ({ no: 1, name: '', role: 'content', paper: '', header: '', footer: '', blocks: [], pageNames: [], pageProps: [], props: [], ...extra }) as SectionRecord
const docWith = (pages: SectionRecord[], extra: Partial<DocumentRecord> = {}) => ({ pages, ...extra }) as DocumentRecord
const page = (section: number, seq: number, pageNo: number, blocks: { id: string; y: number; text: string; outlineLevel: number; kind?: string }[] = []): PageRecord =>
  ({ section, seq, pageNo, w: 297, h: 210, blocks: blocks.map((b) => ({ block: { kind: 'text', ...b }, x: 0, y: b.y, w: 10, h: 5 })), headerFooterBlocks: [] }) as unknown as PageRecord

const shape = (rows: ReturnType<typeof outlineRows>) =>
  rows.map((r) => (r.type === 'section' ? `S${r.section}` : r.type === 'page' ? `P${r.section}.${r.seq}` : r.type === 'process-group' ? `G${r.count}` : r.type === 'insert' ? '+' : 'E'))

describe('outline structure', () => {
  const labels = ['封面', '一', '二', '三', '工序A', '四', '工序B']
  const doc = docWith([
    sec({ role: 'cover' }), sec(), sec({ addPageMode: 'none' }), sec(), sec({ processId: 'p1' }), sec(), sec({ processId: 'p2' }),
  ])
  const pages = [page(0, 0, 1), page(1, 0, 2), page(1, 1, 3), page(4, 0, 4), page(6, 0, 5)]
  const rows = (processCollapsed = false, collapsed: number[] = []) =>
    shape(outlineRows({ doc, pages, labels, template: false, collapsedSections: new Set(collapsed), processCollapsed }))

  it('gathers process sections under one row before the first, and lists pages of non-cover sections', () => {
    // The cover lists no pages; a section in mode "none" without pages offers no button; section 3 does.
    expect(rows()).toEqual(['S0', 'S1', 'P1.0', '+', 'P1.1', '+', 'S2', 'S3', 'E', 'G2', 'S4', 'P4.0', '+', 'S5', 'E', 'S6', 'P6.0', '+'])
    expect(rows(true)).toEqual(['S0', 'S1', 'P1.0', '+', 'P1.1', '+', 'S2', 'S3', 'E', 'G2', 'S5', 'E'])
    expect(rows(false, [1])).toEqual(['S0', 'S1', 'S2', 'S3', 'E', 'G2', 'S4', 'P4.0', '+', 'S5', 'E', 'S6', 'P6.0', '+'])
  })

  it('lists the headings of a page by height, cut to 40 characters and indented by level', () => {
    const long = '长'.repeat(50)
    const withHeadings = [page(1, 0, 2, [
      { id: 'b', y: 80, text: `<p>${long}</p>`, outlineLevel: 3 },
      { id: 'a', y: 10, text: '  总则\n第二行', outlineLevel: 1 },
      { id: 'n', y: 40, text: '正文', outlineLevel: 0 },
      { id: 'e', y: 60, text: '', outlineLevel: 9 },
    ])]
    const row = outlineRows({ doc, pages: withHeadings, labels, template: false, collapsedSections: new Set(), processCollapsed: false }).find((r) => r.type === 'page')
    expect(row?.type === 'page' && row.headings.map((h) => [h.id, h.text.length > 5 ? h.text.length : h.text, h.indent])).toEqual([
      ['a', '总则', 8],
      ['e', '未命名标题', 44],
      ['b', 40, 32],
    ])
  })
})

describe('outline menus and dragging', () => {
  it('offers the cover its own entries and no blank pages', () => {
    expect(outlineSectionMenu(sec({ role: 'cover' }), false, 3).map((e) => e.label)).toEqual(['用模板替换封面', '清空封面内容'])
    const inTemplate = outlineSectionMenu(sec(), true, 1)
    expect(inTemplate.map((e) => e.label)).toEqual(['重命名节', '插入空白页', '末尾加空白页', '从模板加页', '', '删除本节'])
    expect(inTemplate.at(-1)!.disabled).toBe(true)
  })

  it('offers a document section in mode "none" no page entries', () => {
    expect(outlineSectionMenu(sec({ addPageMode: 'none' }), false, 3).map((e) => e.key)).toEqual([])
    expect(outlineInsertMenu({ section: sec({ addPageMode: 'none' }), template: false, hasNext: true }).map((e) => e.key)).toEqual(['split'])
    expect(outlineInsertMenu({ section: sec({ addPageMode: 'template' }), template: false, hasNext: false }).map((e) => e.key)).toEqual(['fromTemplate'])
    expect(outlineInsertMenu({ section: sec({ role: 'sign' }), template: true, hasNext: true }).map((e) => e.key)).toEqual(['insertBlank'])
    expect(thumbSectionMenu(sec({ addPageMode: 'none' }), false, 2).map((e) => e.key)).toEqual([])
  })

  it('drags sections only where allowed', () => {
    expect(isDraggable(sec({ role: 'cover' }), null, true)).toBe(false)
    expect(isDraggable(sec(), null, true)).toBe(true)
    expect(isDraggable(sec({ fillAdded: true }), docWith([]), false)).toBe(true)
    expect(isDraggable(sec({ fillAdded: true }), docWith([], { sectionAddable: false }), false)).toBe(false)
    expect(isDraggable(sec(), docWith([]), false)).toBe(false)
  })

  it.each([
    ['a section just after itself', { kind: 'section', section: 2 }, { kind: 'section', section: 2, where: 'after' }, null],
    ['section 1 after section 3', { kind: 'section', section: 1 }, { kind: 'section', section: 3, where: 'after' }, { op: 'moveSection', from: 1, to: 3 }],
    ['section 3 before section 1', { kind: 'section', section: 3 }, { kind: 'section', section: 1, where: 'before' }, { op: 'moveSection', from: 3, to: 1 }],
    ['a section after a page of another', { kind: 'section', section: 3 }, { kind: 'page', section: 1, seq: 0, where: 'after' }, { op: 'mergeSectionIntoPage', from: 3, to: 1, at: 1 }],
    ['a page after a later page', { kind: 'page', section: 1, seq: 0 }, { kind: 'page', section: 1, seq: 2, where: 'after' }, { op: 'movePage', section: 1, from: 0, to: 2 }],
    ['a page just before the next', { kind: 'page', section: 1, seq: 0 }, { kind: 'page', section: 1, seq: 1, where: 'before' }, null],
    ['a page into another section', { kind: 'page', section: 1, seq: 2 }, { kind: 'page', section: 4, seq: 0, where: 'before' }, { op: 'movePageToSection', from: 1, seq: 2, to: 4, at: 0 }],
    ['a page on its own section row', { kind: 'page', section: 1, seq: 2 }, { kind: 'section', section: 1, where: 'after' }, null],
  ] as const)('dropping %s', (_name, dragged, target, op) => expect(dropOperation(dragged, target)).toEqual(op))

  it('places a dragged section by the row halves, else by the nearest page row', () => {
    const row = { top: 100, height: 20 }
    const pages = [{ seq: 0, top: 130, height: 20 }, { seq: 1, top: 160, height: 20 }]
    expect(sectionOverSection(2, 105, row, pages)).toEqual({ kind: 'section', section: 2, where: 'before' })
    expect(sectionOverSection(2, 115, row, pages)).toEqual({ kind: 'section', section: 2, where: 'after' })
    expect(sectionOverSection(2, 172, row, pages)).toEqual({ kind: 'page', section: 2, seq: 1, where: 'after' })
    expect(sectionOverSection(2, 140, row, [])).toEqual({ kind: 'section', section: 2, where: 'after' })
  })

  it('reads an unknown stored tab as the outline and shows only the layers in a section-type template', () => {
    expect(['thumbs', 'layers', 'bogus', null].map((v) => readNavTab(v))).toEqual(['thumbs', 'layers', 'outline', 'outline'])
    expect([onlyLayers(true, '工序'), onlyLayers(true, ' 全文 '), onlyLayers(true, ''), onlyLayers(false, '工序')]).toEqual([true, false, false, false])
  })
})
