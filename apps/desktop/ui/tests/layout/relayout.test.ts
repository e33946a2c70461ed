// The fast layout of a section after an edit of some of its blocks must give what laying the
// section out from scratch gives, and must leave the pages before the edit as they were.
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { layoutSection, relayoutSection } from '../../src/layout/pagination/paginate'
import { estimateMeasurer, setTextMeasurer } from '../../src/layout/textMeasurer'
import type { BlockRecord } from '../../src/model/types'
import { boxBlock, docOf, sectionOf } from './fixtures'

beforeAll(() => setTextMeasurer(estimateMeasurer))
afterAll(() => setTextMeasurer(null))

const para = (words: number) => `<p>${Array.from({ length: words }, (_, i) => `工序${i} 粗车外圆`).join('，')}</p>`
const text = (id: string, y: number, words: number, extra: Record<string, unknown> = {}) => ({ id, kind: 'text', layout: 'flow', x: 20, y, w: 120, h: 10, fontSize: 10.5, text: para(words), ...extra })
const float = (id: string, y: number, extra: Record<string, unknown> = {}) => boxBlock(id, 200, y, 30, 20, { layout: 'float', ...extra })
const dataTable = (id: string, y: number, layout = 'flow') => ({
  id, kind: 'table', layout, x: 20, y, w: 80, h: 30, rowHeight: 5, rows: [['号', '内容'], ['', ''], ['', '']], jsonData: '表',
  props: [{ name: '表', type: 'table', value: JSON.stringify(Array.from({ length: 40 }, (_, i) => [`r${i}`, 'x'])) }],
})

/** Flow boxes and texts over several A4 landscape pages (body 15-195 mm), floating blocks between them. */
const base = () => [
  boxBlock('head', 20, 20, 100, 40),
  boxBlock('side', 140, 21, 60, 30),
  text('t1', 70, 8),
  float('f1', 90),
  boxBlock('b2', 20, 120, 100, 60),
  text('t2', 190, 20),
  boxBlock('b3', 20, 260, 100, 80),
  float('f2', 500, { rotation: 30 }),
  boxBlock('b4', 20, 350, 100, 70),
  text('t3', 430, 4),
  boxBlock('b5', 20, 450, 100, 90),
  boxBlock('b6', 20, 560, 100, 50),
]

// An edit, whether the layout can go on from the last one (a block that moved takes the rows
// apart: the section is laid out anew) and the blocks it starts from.
type Edit = [string, (blocks: Record<string, unknown>[]) => Record<string, unknown>[], 'continues' | 'anew', Record<string, unknown>[]?]
const patch = (id: string, change: Record<string, unknown>) => (blocks: Record<string, unknown>[]) => blocks.map((b) => (b.id === id ? { ...b, ...change } : b))
const both = (...edits: ((b: Record<string, unknown>[]) => Record<string, unknown>[])[]) => (blocks: Record<string, unknown>[]) => edits.reduce((acc, e) => e(acc), blocks)

const edits: Edit[] = [
  ['a key typed that keeps the height', patch('t2', { text: para(20).replace('</p>', 'a</p>') }), 'continues'],
  ['a text on page 1 grown over lines', patch('t1', { text: para(40) }), 'continues'],
  ['a text grown past the page, pushing every page after', patch('t1', { text: para(160) }), 'continues'],
  ['a text shrunk', patch('t2', { text: para(2) }), 'continues'],
  ['the last block grown onto a new page', patch('b6', { h: 170 }), 'continues'],
  ['a box shrunk so a later row moves up a page', patch('b3', { h: 10 }), 'continues'],
  ['a member of a two-block row grown taller than the row', patch('side', { h: 70 }), 'continues'],
  ['only a colour changed', patch('b2', { bgColor: '#c00' }), 'continues'],
  ['a floating block grown', patch('f1', { h: 60 }), 'continues'],
  ['a floating block moved to another page', patch('f2', { y: 20 }), 'anew'],
  ['a block moved (another row)', patch('b4', { y: 125 }), 'anew'],
  ['a block shifted sideways', patch('b5', { x: 60 }), 'anew'],
  ['a flow block made floating', patch('t3', { layout: 'float' }), 'anew'],
  ['two blocks far apart changed', both(patch('t1', { text: para(30) }), patch('b5', { h: 20 })), 'continues'],
  ['a block grown above a data table', patch('b2', { h: 100 }), 'continues', [...base().slice(0, 6), dataTable('dt', 200), ...base().slice(6)]],
  ['a block grown above a floating data table', patch('b3', { h: 150 }), 'continues', [...base().slice(0, 9), dataTable('dt', 300, 'float'), ...base().slice(9)]],
  ['a block grown to beyond the body of one page', patch('head', { h: 500 }), 'continues'],
  ['a block made a header block', patch('b6', { headerFooterArea: 'header', y: -8, h: 5 }), 'anew'],
  ['a cover page grown', patch('b2', { h: 120 }), 'continues'],
]

function sections(blocks: Record<string, unknown>[], extra: Record<string, unknown> = {}) {
  const doc = docOf([sectionOf(blocks, { header: '页眉', footer: '第 &p 页', pageNames: ['', ''], ...extra })])
  return { doc, section: doc.pages[0] }
}

describe('a section laid out again after an edit', () => {
  it.each(edits)('equals a full layout: %s', (name, edit, road, start = base()) => {
    const cover = name.startsWith('a cover') ? { role: 'cover' } : {}
    const { doc, section } = sections(start, cover)
    const before = layoutSection(doc, section, 0)
    // The edited section holds the unchanged blocks themselves, as the editor's document does.
    const changedIds = new Set<string>()
    const edited = edit(section.blocks.map((b) => ({ ...b })) as never).map((b, i) => {
      const same = JSON.stringify(b) === JSON.stringify(section.blocks[i])
      if (!same) changedIds.add(String(b.id))
      return same ? section.blocks[i] : (b as unknown as BlockRecord)
    })
    const next = { ...section, blocks: edited }
    const changed = new Set(edited.flatMap((b, i) => (changedIds.has(b.id) ? [i] : [])))
    expect(changed.size).toBeGreaterThan(0)
    const fast = relayoutSection(before, doc, next, 0, changed)
    const full = layoutSection(doc, next, 0)
    expect(JSON.stringify(fast.pages)).toBe(JSON.stringify(full.pages))
    expect(fast.clamped).toBe(full.clamped)
    if (road === 'anew') return
    // The pages before the first one holding a changed block are the old pages, not laid out again.
    const firstTouched = before.pages.findIndex((p) => p.blocks.some((lb) => changedIds.has(lb.block.id)))
    for (let seq = 0; seq < firstTouched; seq++) expect(fast.pages[seq]).toBe(before.pages[seq])
  })

  it('does not lay out the rows before the edit, and stops once the flow stands where it stood', () => {
    const { doc, section } = sections(base())
    const before = layoutSection(doc, section, 0)
    const i = section.blocks.findIndex((b) => b.id === 'b4')
    const next = { ...section, blocks: section.blocks.map((b, j) => (j === i ? { ...b, bgColor: '#0c0' } : b)) }
    const fast = relayoutSection(before, doc, next, 0, new Set([i]))
    const laid = (pages: typeof fast.pages) => pages.flatMap((p) => p.blocks)
    const old = new Map(laid(before.pages).map((lb) => [lb.block.id, lb]))
    // Every block but the one changed keeps its placement object: none of them was placed again.
    for (const lb of laid(fast.pages)) {
      if (lb.block.id === 'b4') expect(lb).not.toBe(old.get('b4'))
      else expect(lb).toBe(old.get(lb.block.id))
    }
    // Pages without the changed block are the old pages.
    const touched = fast.pages.findIndex((p) => p.blocks.some((lb) => lb.block.id === 'b4'))
    fast.pages.forEach((page, seq) => (seq === touched ? expect(page).not.toBe(before.pages[seq]) : expect(page).toBe(before.pages[seq])))
  })

  it('lays the section out anew when blocks were added or removed', () => {
    const { doc, section } = sections(base())
    const before = layoutSection(doc, section, 0)
    const next = { ...section, blocks: section.blocks.slice(1) }
    const fast = relayoutSection(before, doc, next, 0, new Set([0]))
    expect(JSON.stringify(fast.pages)).toBe(JSON.stringify(layoutSection(doc, next, 0).pages))
  })
})
