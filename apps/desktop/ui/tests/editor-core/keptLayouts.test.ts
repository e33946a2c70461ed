// @vitest-environment happy-dom
// The editor keeps each section's layout, field-tree node and JSON while the section is unchanged:
// what must be laid out, built and written anew after each kind of change, and what may be kept.
import { afterEach, describe, expect, it } from 'vitest'
import { nextTick, reactive } from 'vue'
import { paginate } from '../../src/layout/pagination'
import { serialiseDocument } from '../../src/editor/undo/undoHistory'
import { changedBlocks, documentRevision, keptSectionLayout } from '../../src/editor/members/sectionLayouts'
import type { DocumentRecord } from '../../src/model/types'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import { docOf, openEditor, resetEnvironment, section } from './fixtures'

afterEach(resetEnvironment)

const text = (id: string, y: number, extra: Record<string, unknown> = {}) => ({ id, kind: 'text', layout: 'float', x: 20, y, w: 80, h: 10, text: `<p>${id}</p>`, ...extra })

/** Three sections: a page each, then two pages; headers number the pages through the document. */
const threeSections = () =>
  docOf([
    section([text('a1', 20)], { header: '&p/&P' }),
    section([text('b1', 20), text('b2', 230)], { header: '&p/&P' }),
    section([text('c1', 20)], { header: '&p/&P' }),
  ])

const pagesOf = (pages: PageRecord[], sectionIndex: number) => pages.filter((p) => p.section === sectionIndex)
const comparable = (pages: PageRecord[]) => JSON.parse(JSON.stringify(pages))

describe('kept section layouts', () => {
  it.each([
    ['a text typed in section 1', (d: DocumentRecord) => (d.pages[1].blocks[0].text = '<p>b1 更多</p>'), [1]],
    ['a colour in section 0, which moves nothing', (d: DocumentRecord) => (d.pages[0].blocks[0].bgColor = '#f00'), [0]],
    ['a block added to section 2', (d: DocumentRecord) => d.pages[2].blocks.push(text('c2', 40) as never), [2]],
    ['the paper of the document', (d: DocumentRecord) => (d.paper = 'A3L'), [0, 1, 2]],
  ])('after %s, lay out again only the sections it touches', (_what, change, touched) => {
    const doc = reactive(threeSections()) as DocumentRecord
    const before = paginate(doc, keptSectionLayout).pages
    expect(paginate(doc, keptSectionLayout).pages).toEqual(before)
    change(doc)
    const after = paginate(doc, keptSectionLayout).pages
    for (let s = 0; s < 3; s++) {
      const same = pagesOf(after, s).every((p, i) => p === pagesOf(before, s)[i])
      expect(same, `section ${s}`).toBe(!touched.includes(s))
    }
    // Whatever is kept, the pages are those of a layout from scratch.
    expect(comparable(after)).toEqual(comparable(paginate(JSON.parse(JSON.stringify(doc))).pages))
  })

  it('equals a layout from scratch after each of a run of edits, block edits laid out from where they start', () => {
    const box = (id: string, y: number, h: number) => ({ id, kind: 'shape', layout: 'flow', x: 20, y, w: 100, h })
    const doc = reactive(docOf([section([box('a', 20, 60), text('t', 90, { layout: 'flow' }), box('b', 150, 120), box('c', 280, 90), box('d', 380, 60)])])) as DocumentRecord
    const blocks = () => doc.pages[0].blocks
    const edits: ((d: DocumentRecord) => void)[] = [
      () => (blocks()[1].text = '<p>' + '工序内容 粗车外圆，'.repeat(60) + '</p>'),
      () => (blocks()[3].h = 20),
      (d) => ((d.pages[0] as unknown as Record<string, unknown>).margin = 30),
      () => (blocks()[0].h = 150),
      (d) => (d.paper = 'A4'),
      () => (blocks()[4].y = 10),
      () => (blocks()[2].h = 10),
      () => blocks().splice(1, 1),
      () => (blocks()[0].h = 20),
    ]
    paginate(doc, keptSectionLayout)
    for (const [step, edit] of edits.entries()) {
      edit(doc)
      const kept = comparable(paginate(doc, keptSectionLayout).pages)
      expect(kept, `after edit ${step}`).toEqual(comparable(paginate(JSON.parse(JSON.stringify(doc))).pages))
    }
  })

  it('keeps the pages of a section laid out again that came out the same, and tells what changed on the others', () => {
    const doc = reactive(threeSections()) as DocumentRecord
    const [, b1Page, b2Page] = paginate(doc, keptSectionLayout).pages
    doc.pages[1].blocks[0].text = '<p>b1 改</p>'
    const [, b1After, b2After] = paginate(doc, keptSectionLayout).pages
    expect(b2After).toBe(b2Page)
    expect(b1After).not.toBe(b1Page)
    expect(changedBlocks(b1Page, b1After)).toEqual(['b1'])
    // Moved, the block makes the page one laid out otherwise.
    doc.pages[1].blocks[0].y = 40
    const [, b1Moved] = paginate(doc, keptSectionLayout).pages
    expect(changedBlocks(b1After, b1Moved)).toBeNull()
  })

  it('numbers the later pages anew when a section gains a page, and keeps the earlier ones', () => {
    const doc = reactive(threeSections()) as DocumentRecord
    const before = paginate(doc, keptSectionLayout).pages
    doc.pages[1].blocks.push(text('b3', 440) as never)
    const after = paginate(doc, keptSectionLayout).pages
    expect(after.map((p) => p.header)).toEqual(['1/5', '2/5', '3/5', '4/5', '5/5'])
    expect(after.map((p) => p.pageNo)).toEqual([1, 2, 3, 4, 5])
    // Section 0 keeps its layout, but its page now says "of 5": a new page object with the new total.
    expect(after[0]).not.toBe(before[0])
    expect(after[4].header).toBe('5/5')
  })

  it('lays a moved section out at its new place, and a plain document every time', () => {
    const doc = reactive(threeSections()) as DocumentRecord
    paginate(doc, keptSectionLayout)
    doc.pages.reverse()
    const pages = paginate(doc, keptSectionLayout).pages
    expect(pages.map((p) => [p.section, p.blocks[0]?.block.id])).toEqual([[0, 'c1'], [1, 'b1'], [1, 'b2'], [2, 'a1']])
    const plain = threeSections()
    paginate(plain, keptSectionLayout)
    plain.pages[0].blocks[0].y = 300
    expect(paginate(plain, keptSectionLayout).pages.filter((p) => p.section === 0)).toHaveLength(2)
  })

  it('gives a new document revision for a change inside a section and for one of the document itself', () => {
    const doc = reactive(threeSections()) as DocumentRecord
    const revisions = [documentRevision(doc)]
    doc.pages[2].blocks[0].text = 'x'
    revisions.push(documentRevision(doc))
    doc.props = [{ name: '零件号', type: 'text', value: 'A-1' }] as never
    revisions.push(documentRevision(doc))
    revisions.push(documentRevision(doc))
    expect(new Set(revisions).size).toBe(3)
    expect(revisions[0].split(',')[1]).toBe(revisions[1].split(',')[1])
  })

  it('writes the same JSON as a whole serialisation after every kind of change', () => {
    const doc = reactive(threeSections()) as DocumentRecord
    const changes: ((d: DocumentRecord) => void)[] = [
      () => {},
      (d) => (d.pages[1].blocks[0].text = '<p>新</p>'),
      (d) => (d.title = '改名'),
      (d) => d.pages.splice(0, 1),
      (d) => (d.pages[0].blocks[0].extra = undefined as never),
      (d) => d.pages.push(d.pages[0]),
    ]
    for (const change of changes) {
      change(doc)
      expect(serialiseDocument(doc)).toBe(JSON.stringify(doc))
    }
  })
})

describe('kept layouts in the editor', () => {
  it('lays out again the section of a chip whose field changed, and keeps the others', async () => {
    const doc = docOf(
      [
        section([text('plain', 20)]),
        section([{ ...text('chip', 20), text: '<span class="quon-data" data-src="self::doc / 零件号">?</span>' }]),
      ],
      { props: [{ name: '零件号', type: 'text', value: 'A-1' }] },
    )
    const { ctx, editor } = await openEditor(doc)
    await editor.dataFields.mount()
    editor.activate()
    await nextTick()
    const find = (id: string) => ctx.pages.value.find((p) => p.blocks.some((b) => b.block.id === id))!
    const plainPage = find('plain')
    const chipPage = find('chip')
    ctx.doc.value!.props[0].value = 'B-2'
    await nextTick()
    await nextTick()
    expect(find('plain')).toBe(plainPage)
    expect(find('chip')).not.toBe(chipPage)
    editor.dispose()
  })
})
