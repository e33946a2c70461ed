// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { currentPanelPage, followSource, followValue, tableHeaderColumns } from '../../src/dataeditors/dataPanelSources'
import { displayedValue } from '../../src/dataeditors/dataPanelRows'
import type { DocAttrDef } from '../../src/docattrs/attrDefinitions'
import { buildFieldIndex, type DataField } from '../../src/fields/dataField'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import { createBlock } from '../../src/model/createBlock'
import type { AttributeValue, BlockRecord } from '../../src/model/types'

const field = (ref: string, extra: Partial<DataField> = {}): DataField => ({ ref, label: `L ${ref}`, name: ref, value: `v-${ref}`, typeKey: 'text', ...extra })
const index = buildFieldIndex([
  field('a', { source: 'b' }),
  field('b', { source: 'L c' }),
  field('c', { name: '材料', value: 'Q235', typeKey: 'option', options: ['Q235', '铝'] }),
  field('loop1', { source: 'loop2' }),
  field('loop2', { source: 'loop1' }),
  field('dangling', { source: 'gone', value: '留下' }),
])
const def = (name: string, extra: Partial<DocAttrDef> = {}): DocAttrDef => ({ name, type: 'text', options: [], multiple: false, preset: '', editable: true, required: false, ...extra })
const own = (source: string, extra: Partial<AttributeValue> = {}) => ({ name: '本名', type: 'number', value: '自己的值', source, ...extra }) as AttributeValue

describe('following a value\'s source', () => {
  it.each([
    ['a chain by refs and labels ends at the field without source', 'a', 'c'],
    ['a label starts a chain too', 'L b', 'c'],
    ['a loop ends at the last field reached', 'loop1', 'loop2'],
    ['a source naming nothing further ends at the field that has it', 'dangling', 'dangling'],
  ])('%s', (_what, source, last) => expect(followSource(source, index)?.ref).toBe(last))

  it('takes the source\'s name, type and value; a definition keeps its name and type; a lost source leaves the value its own', () => {
    expect(followValue(own('a'), index)).toMatchObject({ name: '材料', typeKey: 'option', value: 'Q235' })
    expect(followValue(own('a'), index, def('本名', { type: 'text' }))).toMatchObject({ name: '本名', typeKey: 'text', value: 'Q235' })
    expect(followValue(own('removed'), index)).toEqual({ name: '本名', typeKey: 'number', value: '自己的值' })
    expect(followValue(own(''), index)).toEqual({ name: '本名', typeKey: 'number', value: '自己的值' })
  })

  it.each([
    ['a followed choice as boxes over the source\'s options', own('a', { options: ['x'] }), undefined, false, '■Q235 □铝'],
    ['a fixed definition\'s preset wins over its source', own('a', { type: 'text' }), def('本名', { editable: false, preset: '固定' }), false, '固定'],
    ['own choice options without a source', own('', { type: 'option', value: '乙', options: ['甲', '乙'] }), undefined, false, '□甲 ■乙'],
    ['table data as a count in a document', own('', { type: 'table', value: '[{"a":1}]' }), undefined, false, '1 行数据'],
    ['table data as its text in a template', own('', { type: 'table', value: '[{"a":1}]' }), undefined, true, '[{"a":1}]'],
    ['nothing as a dash', own('', { value: '' }), undefined, true, '—'],
  ])('shows %s', (_what, value, d, template, shown) => {
    expect(displayedValue(value, d, followValue(value, index, d), template)).toBe(shown)
  })
})

describe('the data tab\'s grid columns and current page', () => {
  const table = (rows: string[][], extra: Record<string, unknown> = {}) => createBlock('table', { rows, colWidths: rows[0]?.map(() => 20) ?? [], ...extra }) as BlockRecord
  const chip = '<span class="quon-data" data-src="L c">旧</span>'

  it.each([
    ['first-row texts, chips resolved and mark-up removed', [[`<b> 工序 </b>`, `材料：${chip}`, '备<br>注'], ['1', '2', '3']], ['工序', '材料：■Q235 □铝', '备 注']],
    ['one part of a header repeated across the table', [['序号', '名称', '序号', '名称'], ['', '', '', '']], ['序号', '名称']],
    ['blank header cells kept in place', [['', '数量']], ['', '数量']],
    ['a table without cells', [], ['列1']],
  ])('%s', (_what, rows, headers) => expect(tableHeaderColumns(table(rows), index)).toEqual(headers))

  it('is the page holding the selected block, else the page target, else the section\'s first page', () => {
    const rec = (section: number, seq: number, ids: string[], hf: string[] = []) =>
      ({ section, seq, blocks: ids.map((id) => ({ block: { id } })), headerFooterBlocks: hf.map((id) => ({ block: { id } })) }) as unknown as PageRecord
    const pages = [rec(0, 0, ['x'], ['h']), rec(1, 0, []), rec(1, 1, ['y'], ['h'])]
    const block = (id: string) => ({ id }) as BlockRecord
    expect(currentPanelPage(pages, block('y'), { type: 'block' })).toEqual({ section: 1, seq: 1 })
    expect(currentPanelPage(pages, block('h'), { type: 'block' })).toEqual({ section: 0, seq: 0 })
    expect(currentPanelPage(pages, null, { type: 'page', section: 1, seq: 1 })).toEqual({ section: 1, seq: 1 })
    expect(currentPanelPage(pages, null, { type: 'section', index: 1 })).toEqual({ section: 1, seq: 0 })
    expect(currentPanelPage(pages, null, { type: 'doc' })).toBeUndefined()
  })
})
