import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { register } from '../../src/binding'
import { MAX_SECTION_PAGES, paginate, pageLimitWarning } from '../../src/layout/pagination'
import { estimateMeasurer, setTextMeasurer } from '../../src/layout/textMeasurer'
import { boxBlock, docOf, ids, sectionOf } from './fixtures'

beforeAll(() => setTextMeasurer(estimateMeasurer))
afterAll(() => setTextMeasurer(null))

const pagesOf = (sections: Record<string, unknown>[], paper = 'A4L') => paginate(docOf(sections, paper))

describe('flow rows', () => {
  it.each([
    ['within the tolerance share a row', 31.5, 30],
    ['2 mm apart exactly share a row', 32, 30],
    ['beyond the tolerance form two rows', 32.5, 32.5],
  ])('blocks %s', (_name, secondY, placedY) => {
    const { pages } = pagesOf([sectionOf([boxBlock('a', 20, 30, 50, 10), boxBlock('b', 100, secondY, 50, 10)])])
    const [a, b] = pages[0].blocks
    expect(a.y).toBe(30)
    expect(b.y).toBeCloseTo(placedY, 6)
  })

  it('offsets a shorter member by its own distance below the row', () => {
    const { pages } = pagesOf([sectionOf([boxBlock('tall', 20, 30, 50, 20), boxBlock('short', 100, 31, 50, 5)])])
    expect(pages[0].blocks.map((b) => [b.block.id, b.y, b.h])).toEqual([
      ['tall', 30, 20],
      ['short', 31, 5],
    ])
  })

  it('keeps gaps between rows and clamps x into the body', () => {
    const { pages } = pagesOf([sectionOf([boxBlock('a', 0, 20, 50, 10), boxBlock('b', 290, 40, 50, 10)])])
    const [a, b] = pages[0].blocks
    expect([a.x, a.y]).toEqual([15, 20])
    // 297 - 15 - 50: a box is kept inside the right margin.
    expect([b.x, b.y]).toEqual([232, 40])
  })

  it('moves a row that does not fit to a new page at the top margin', () => {
    // A4 landscape: body from 15 to 195.
    const { pages } = pagesOf([sectionOf([boxBlock('a', 20, 20, 50, 100), boxBlock('b', 20, 130, 50, 100)])])
    expect(pages).toHaveLength(2)
    expect(ids(pages[0].blocks)).toEqual(['a'])
    expect(pages[1].blocks[0]).toMatchObject({ y: 15, h: 100 })
  })

  it('keeps a too-tall row on an empty page, cut to the body height', () => {
    const { pages } = pagesOf([sectionOf([boxBlock('big', 20, 40, 50, 400)])])
    expect(pages).toHaveLength(1)
    expect(pages[0].blocks[0]).toMatchObject({ y: 15, h: 180 })
  })
})

describe('floating blocks', () => {
  const float = (id: string, y: number, extra: Record<string, unknown> = {}) =>
    boxBlock(id, 30, y, 20, 10, { layout: 'float', ...extra })

  it('go to the page of their anchor, at a page-local y', () => {
    const { pages } = pagesOf([sectionOf([float('low', 400)])])
    expect(pages).toHaveLength(2)
    expect(pages[0].blocks).toEqual([])
    expect(pages[1].blocks[0]).toMatchObject({ x: 30, y: 190, w: 20, h: 10 })
  })

  it('anchor a rotated block at its turned centre line', () => {
    // Rotated 90°: anchor = y + w/2 - h/2 = 205 + 10 - 5 = 210, the top of page 1.
    const { pages } = pagesOf([sectionOf([float('turned', 205, { rotation: 90 }), float('plain', 201)])])
    expect(ids(pages[0].blocks)).toEqual(['plain'])
    expect(pages[1].blocks[0]).toMatchObject({ y: -5 })
  })

  it('a row goes whole to the page of its topmost member', () => {
    const { pages } = pagesOf([sectionOf([float('a', 209), float('b', 211)])])
    expect(pages).toHaveLength(1)
    expect(pages[0].blocks.map((b) => b.y)).toEqual([209, 211])
  })

  it('a block far below the page is clamped to the section page limit with a warning', () => {
    const doc = docOf([sectionOf([float('lost', 1e9), float('near', 30)]), sectionOf([float('next', 20)])])
    const { pages, sectionStart, warnings } = paginate(doc)
    expect(sectionStart).toEqual([0, MAX_SECTION_PAGES])
    expect(pages).toHaveLength(MAX_SECTION_PAGES + 1)
    const last = pages[MAX_SECTION_PAGES - 1]
    expect(ids(last.blocks)).toEqual(['lost'])
    expect(last.blocks[0].y).toBeGreaterThanOrEqual(0)
    expect(last.blocks[0].y).toBeLessThanOrEqual(210 - 10)
    expect(warnings).toEqual([pageLimitWarning(0)])
    // The stored position is left as it was.
    expect(doc.pages[0].blocks[0].y).toBe(1e9)
  })
})

describe('section page limit', () => {
  it.each([
    ['page names', sectionOf([], { pageNames: Array.from({ length: MAX_SECTION_PAGES + 500 }, (_, i) => `p${i}`) })],
    ['a floating data table', sectionOf([{ id: 'd', kind: 'table', layout: 'float', x: 20, y: 5e8, w: 40, h: 10, rows: [['a'], ['']], jsonData: 'd', props: [{ name: 'd', type: 'table', value: '[["1"]]' }] }])],
  ])('also holds for %s', (_name, section) => {
    const { pages, warnings } = pagesOf([section])
    expect(pages).toHaveLength(MAX_SECTION_PAGES)
    expect(warnings).toEqual([pageLimitWarning(0)])
  })
})

describe('bound blocks', () => {
  it('are laid out with their source content in their own box', () => {
    const source = { id: 'src', kind: 'table', rows: [['a'], ['b'], ['c']], h: 30, w: 40 }
    try {
      register([{ key: 'other::src', path: '别的文档', block: source as never }])
      const bound = { id: 'b', kind: 'table', layout: 'flow', x: 20, y: 20, w: 60, h: 5, rows: [['x']], bind: 'other::src' }
      const { pages } = pagesOf([sectionOf([bound])])
      const laid = pages[0].blocks[0]
      expect(laid.block.rows).toEqual([['a'], ['b'], ['c']])
      expect(laid.block.id).toBe('b')
      // The box, and so the table's height, stay the bound block's own.
      expect(laid).toMatchObject({ x: 20, w: 60, h: 5 })
    } finally {
      register([])
    }
  })
})

describe('sections', () => {
  const header = { id: 'h', kind: 'shape', x: 0, y: -8, w: 20, h: 5, headerFooterArea: 'header' }

  it('a section with only header blocks and no page names has no page', () => {
    const { pages, sectionStart } = pagesOf([sectionOf([header]), sectionOf([boxBlock('a', 20, 20, 10, 10)])])
    expect(pages.map((p) => p.section)).toEqual([1])
    expect(sectionStart).toEqual([0, 0])
  })

  it('one page name gives it a page with its header block, the band raised to 10 mm', () => {
    const { pages } = pagesOf([sectionOf([header], { pageNames: ['首页'] })])
    expect(pages).toHaveLength(1)
    expect(pages[0].headerH).toBe(10)
    expect(pages[0].headerFooterBlocks[0]).toMatchObject({ x: 15, y: 7, w: 20, h: 5, pageRef: '0:0' })
  })

  it('an empty section has no page, page lists add pages', () => {
    const { pages } = pagesOf([
      sectionOf([boxBlock('a', 20, 20, 10, 10)], { empty: true }),
      sectionOf([], { pageNames: ['a', 'b'], pageProps: [[], [], []] }),
    ])
    expect(pages.map((p) => [p.section, p.seq, p.pageNo])).toEqual([
      [1, 0, 1],
      [1, 1, 2],
      [1, 2, 3],
    ])
  })

  it('a cover keeps one page: what lies below it is not shown', () => {
    const blocks = [0, 1, 2].map((k) => boxBlock(`c${k}`, 20, 30 + k * 210, 20, 10, { layout: 'float' }))
    const { pages } = pagesOf([sectionOf(blocks, { role: 'cover' }), sectionOf([], { pageNames: ['x'] })])
    expect(pages.map((p) => p.section)).toEqual([0, 1])
    expect(ids(pages[0].blocks)).toEqual(['c0'])
  })

  it('a different first page has no bands or band blocks; the second has both', () => {
    const footer = { id: 'f', kind: 'shape', x: 5, y: 2, w: 20, h: 5, headerFooterArea: 'footer' }
    const { pages } = pagesOf([
      sectionOf([header, footer], { pageNames: ['a', 'b'], header: '第&p页', firstPageDifferent: true }),
    ])
    expect(pages[0]).toMatchObject({ headerH: 0, footerH: 0, header: '', headerFooterBlocks: [] })
    expect(pages[1]).toMatchObject({ headerH: 10, footerH: 10, header: '第2页' })
    expect(ids(pages[1].headerFooterBlocks)).toEqual(['h', 'f'])
    expect(pages[1].headerFooterBlocks[1]).toMatchObject({ x: 20, y: 197 })
  })

  it('replaces page tokens in band texts and header text blocks across the document', () => {
    const text = { id: 't', kind: 'text', x: 0, y: -8, w: 40, h: 5, fixedHeight: true, headerFooterArea: 'header', text: '<b>{{quon:pageNo}}/{{quon:totalPages}}</b>&amp;p&nbsp;' }
    const doc = docOf([
      sectionOf([], { pageNames: ['a'] }),
      sectionOf([text], { pageNames: ['a', 'b'], footer: '&n-{{quon:sectionPages:roman}}' }),
    ])
    const { pages } = paginate(doc)
    expect(pages[2].footer).toBe('2-II')
    // In block HTML "&amp;" is a character reference, not the page token.
    const stored = doc.pages[1].blocks[0].text
    expect(stored).toContain('&amp;p')
    expect(pages[2].headerFooterBlocks[0].displayText).toBe(stored.replace('{{quon:pageNo}}/{{quon:totalPages}}', '3/3'))
  })
})
