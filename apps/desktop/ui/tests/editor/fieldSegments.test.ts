// The editor's field index and bind entries, built segment by segment from the last build, must
// equal those built from every field of the trees at once, and an edit must build its own
// section's segment alone.
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { reactive } from 'vue'
import { buildBindIndex } from '../../src/binding/bindRegistry'
import { buildFieldSegments, samePrints, type FieldSegments } from '../../src/editor/data/fieldSegments'
import { bindablesSignature, fieldsSignature } from '../../src/editor/data/fieldSignature'
import { editorLayout } from '../../src/editor/editorHooks'
import { sectionRevision } from '../../src/editor/members/sectionLayouts'
import { bindableBlocks, buildFieldTree, flattenFields, type FieldNode } from '../../src/fieldtree'
import { buildFieldIndex } from '../../src/fields/dataField'
import { estimateMeasurer, setTextMeasurer } from '../../src/layout/textMeasurer'
import { normaliseDocument } from '../../src/model/documentNormalise'
import type { BlockRecord, DocumentRecord } from '../../src/model/types'

beforeAll(() => setTextMeasurer(estimateMeasurer))
afterAll(() => setTextMeasurer(null))

const para = (words: number) => `<p>${Array.from({ length: words }, (_, i) => `工序${i} 粗车外圆`).join('，')}</p>`
const text = (id: string, y: number, words: number, extra: Record<string, unknown> = {}) => ({ id, kind: 'text', layout: 'flow', x: 20, y, w: 120, h: 10, fontSize: 10.5, text: para(words), ...extra })
const table = (id: string, y: number) => ({ id, kind: 'table', layout: 'flow', x: 20, y, w: 80, h: 20, rows: [['号', '内容'], ['10', '粗车']], colWidths: [40, 40], cellNames: { '1:1': '首道工序' } })
const section = (id: string, name: string) => ({
  id, name, props: [{ name: '车间', value: '一车间' }],
  blocks: [text(`${id}-t1`, 20, 8), table(`${id}-tb`, 60), text(`${id}-t2`, 100, 30, { name: '要求' }), text(`${id}-t3`, 150, 4), { id: `${id}-g`, kind: 'group', layout: 'float', x: 200, y: 30, w: 40, h: 20 }, text(`${id}-m`, 30, 2, { layout: 'float', x: 200, w: 40, parentId: `${id}-g` })],
})

// Three sections, two of them of the same name: their fields have the same labels, the later
// section's answering for them.
const documentOf = (): DocumentRecord =>
  reactive(normaliseDocument({ title: '工艺规程', props: [{ name: '产品', value: '轴' }], pages: [section('A', '工序卡'), section('B', '工序卡'), section('C', '检验卡')] })) as DocumentRecord
const other = normaliseDocument({ id: 'other', title: '另一文档', pages: [section('O', '工序卡')] })
const otherTree = buildFieldTree(other, 'other', '另一文档')

const treesOf = (doc: DocumentRecord): FieldNode[] => [buildFieldTree(doc, 'self', '本文档', { pages: editorLayout(doc).pages, sectionRevision }), otherTree]

const blockOf = (doc: DocumentRecord, id: string) => doc.pages.flatMap((s) => s.blocks).find((b) => b.id === id) as BlockRecord
const typed = (id: string) => (doc: DocumentRecord) => {
  const block = blockOf(doc, id)
  const was = String(block.text)
  block.text = was.includes('</p>') ? was.replace('</p>', 'a</p>') : `${was}a`
}

const edits: [string, (doc: DocumentRecord) => void][] = [
  ['a key typed in a text', typed('B-t1')],
  ['a key typed in the text of the later same-named section', typed('B-t3')],
  ['a text grown so the blocks after it move to the next page', (d) => (blockOf(d, 'A-t2').text = para(400))],
  ['a named table cell typed into', (d) => (blockOf(d, 'C-tb').rows![1][1] = '精车')],
  ['a block renamed', (d) => (blockOf(d, 'A-t1').name = '标题')],
  ['a block given the name another block has', (d) => (blockOf(d, 'A-t3').name = '要求')],
  ['a block added', (d) => d.pages[2].blocks.push(text('C-new', 200, 3) as BlockRecord)],
  ['a block removed', (d) => d.pages[0].blocks.splice(0, 1)],
  ['a group member moved out of its group', (d) => (blockOf(d, 'B-m').parentId = null)],
  ['a section renamed to the name of another', (d) => (d.pages[2].name = '工序卡')],
  ['a section property changed', (d) => (d.pages[1].props![0].value = '二车间')],
  ['a document property changed', (d) => (d.props![0].value = '齿轮')],
  ['the document renamed (every path)', (d) => (d.title = '新名称')],
  ['a section added', (d) => d.pages.push(normaliseDocument({ pages: [section('D', '检验卡')] }).pages[0])],
  ['a section removed', (d) => d.pages.splice(1, 1)],
  ['two sections swapped', (d) => d.pages.splice(0, 2, d.pages[1], d.pages[0])],
  ['nothing changed', () => {}],
]

const entriesOf = (index: ReadonlyMap<string, unknown>) => [...index.entries()]

/** The build from the last one against the build from scratch; also whether their fingerprints agree. */
function expectSameAsFull(roots: FieldNode[], built: FieldSegments) {
  const fields = buildFieldIndex(flattenFields(roots))
  const bindings = buildBindIndex(bindableBlocks(roots))
  expect(entriesOf(built.fields)).toEqual(entriesOf(fields))
  expect(entriesOf(built.bindings)).toEqual(entriesOf(bindings))
  expect(built.fields.size).toBe(fields.size)
  for (const [key, value] of fields) expect(built.fields.get(key)).toBe(value)
  for (const [key, value] of bindings) expect(built.bindings.get(key)?.block).toBe(value.block)
  expect(built.fields.get('no such key')).toBeUndefined()
}

describe('the field index and bind entries built segment by segment', () => {
  it.each(edits)('after %s equal a build from scratch, and tell a change as the whole fingerprint does', (_, edit) => {
    const doc = documentOf()
    const rootsBefore = treesOf(doc)
    const before = buildFieldSegments(rootsBefore)
    expectSameAsFull(rootsBefore, before)
    edit(doc)
    const roots = treesOf(doc)
    const after = buildFieldSegments(roots, before)
    expectSameAsFull(roots, after)
    expect(samePrints(before.fieldPrints, after.fieldPrints)).toBe(fieldsSignature(rootsBefore) === fieldsSignature(roots))
    expect(samePrints(before.bindPrints, after.bindPrints)).toBe(bindablesSignature(rootsBefore) === bindablesSignature(roots))
  })

  it('stay equal to a build from scratch over every edit in turn', () => {
    const doc = documentOf()
    let built = buildFieldSegments(treesOf(doc))
    for (const [, edit] of edits) {
      edit(doc)
      const roots = treesOf(doc)
      built = buildFieldSegments(roots, built)
      expectSameAsFull(roots, built)
    }
  })

  it('build only the segment of the section typed in', () => {
    const doc = documentOf()
    const before = buildFieldSegments(treesOf(doc))
    typed('B-t1')(doc)
    const after = buildFieldSegments(treesOf(doc), before)
    // Segments: the document's own fields, its three sections, the other document's own fields and its section.
    const shared = after.fields.segments.map((segment, i) => segment === before.fields.segments[i])
    expect(shared).toEqual([false, true, false, true, true, true])
    expect(after.fields.get('self::sB::bB-t1 / 内容')?.value).toMatch(/a$/)
    expect(after.fields.get('self::sB::bB-t1 / 内容')).not.toBe(before.fields.get('self::sB::bB-t1 / 内容'))
  })
})
