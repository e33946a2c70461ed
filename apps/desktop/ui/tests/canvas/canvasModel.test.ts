// The canvas's view of an edited document (its flow entries, the entry of a block, the size of the
// document area) is made page by page from what the last edit left; after each edit it must be what
// the pages give when read from scratch, and pages the edit did not lay out again keep their entries.
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { reactive, ref } from 'vue'
import { contentSize } from '../../src/canvas/pageArrangement'
import { useCanvasModel } from '../../src/canvas/view/useCanvasModel'
import type { CanvasProps } from '../../src/canvas/view/docCanvasTypes'
import { editorLayout } from '../../src/editor/editorHooks'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import { estimateMeasurer, setTextMeasurer } from '../../src/layout/textMeasurer'
import type { BlockRecord, DocumentRecord } from '../../src/model/types'
import { box, docOf, section } from '../editor-core/fixtures'

beforeAll(() => setTextMeasurer(estimateMeasurer))
afterAll(() => setTextMeasurer(null))

const para = (words: number) => `<p>${Array.from({ length: words }, (_, i) => `工序${i} 粗车外圆`).join('，')}</p>`
// Three pages: boxes and a text on each, a floating box low on the last.
const documentOf = () =>
  reactive(
    docOf([
      section([
        box('a1', 20, 20, 100, 40, { layout: 'flow' }), { id: 't1', kind: 'text', layout: 'flow', x: 20, y: 70, w: 120, h: 10, fontSize: 10.5, text: para(6) },
        box('a2', 20, 230, 100, 40, { layout: 'flow' }), box('f2', 200, 260, 30, 20),
        box('a3', 20, 440, 100, 40, { layout: 'flow' }), box('f3', 200, 560, 30, 30),
      ]),
    ]),
  ) as DocumentRecord

const blockOf = (doc: DocumentRecord, id: string) => doc.pages[0].blocks.find((b) => b.id === id) as BlockRecord

const edits: [string, (doc: DocumentRecord) => void][] = [
  ['a key typed in the text', (d) => (blockOf(d, 't1').text = String(blockOf(d, 't1').text).replace('</p>', 'a</p>'))],
  ['the text grown so the pages after it move', (d) => (blockOf(d, 't1').text = para(300))],
  ['the lowest floating box moved lower', (d) => (blockOf(d, 'f3').y = 600)],
  ['a box made floating', (d) => (blockOf(d, 'a2').layout = 'float')],
  ['a block given another id', (d) => (blockOf(d, 'f2').id = 'f2b')],
  ['a block removed', (d) => d.pages[0].blocks.splice(2, 1)],
]

/** What the pages give read from scratch. */
function fromScratch(pages: PageRecord[], model: ReturnType<typeof useCanvasModel>) {
  const entries = model.metrics.value.flatMap((m) => [...m.page.blocks, ...m.page.headerFooterBlocks].map((lb) => ({ lb, page: m.page, topMm: m.topMm, leftMm: m.leftMm, section: m.page.section })))
  let low = 0
  for (const m of model.metrics.value) for (const lb of m.page.blocks) if (lb.block.layout === 'float') low = Math.max(low, m.topMm + lb.y + lb.h)
  expect(model.metrics.value.map((m) => m.page)).toEqual(pages)
  return { entries, size: contentSize(model.metrics.value, low) }
}

function modelOf(doc: DocumentRecord) {
  const props = reactive({ doc, pages: editorLayout(doc).pages, scale: 1, pageView: 'single' }) as unknown as CanvasProps & { pages: PageRecord[]; pageView: string }
  const model = useCanvasModel(props, ref(null))
  model.containerWidth.value = 1200
  return { props, model, relayout: () => ((props as { pages: PageRecord[] }).pages = editorLayout(doc).pages) }
}

function expectAsFromScratch(doc: DocumentRecord, model: ReturnType<typeof useCanvasModel>, pages: PageRecord[]) {
  const expected = fromScratch(pages, model)
  expect(model.entries.value).toEqual(expected.entries)
  expect(model.size.value).toEqual(expected.size)
  for (const block of doc.pages[0].blocks) expect(model.entryOf(block.id)).toBe(model.entries.value.find((e) => e.lb.block.id === block.id) ?? null)
  expect(model.entryOf('no such block')).toBeNull()
}

describe('the canvas model of an edited document', () => {
  it.each(edits)('after %s is what its pages give from scratch', (_, edit) => {
    const doc = documentOf()
    const { model, relayout, props } = modelOf(doc)
    expectAsFromScratch(doc, model, props.pages)
    edit(doc)
    relayout()
    expectAsFromScratch(doc, model, props.pages)
  })

  it('follows a change of the page arrangement', () => {
    const doc = documentOf()
    const { model, props } = modelOf(doc)
    const before = model.entries.value
    ;(props as { pageView: string }).pageView = 'double'
    expectAsFromScratch(doc, model, props.pages)
    expect(model.entries.value.find((e) => e.page.pageNo === 2)!.leftMm).not.toBe(before.find((e) => e.page.pageNo === 2)!.leftMm)
  })

  it('keeps the entries of the pages a key press did not lay out again', () => {
    const doc = documentOf()
    const { model, relayout } = modelOf(doc)
    const before = model.entries.value
    ;(blockOf(doc, 'f3') as Record<string, unknown>).shapeFill = '#c00'
    relayout()
    const after = model.entries.value
    const same = (id: string) => after.find((e) => e.lb.block.id === id) === before.find((e) => e.lb.block.id === id)
    expect(['a1', 't1', 'a2', 'f2'].map(same)).toEqual([true, true, true, true])
    expect(same('f3')).toBe(false)
  })
})
