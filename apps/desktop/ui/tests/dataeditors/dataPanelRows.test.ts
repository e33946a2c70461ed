import { describe, expect, it } from 'vitest'
import { addableFlag, localTime, objectValues, shownValue, systemFields, valueRows } from '../../src/dataeditors/dataPanelRows'
import { panelTarget, targetLabel } from '../../src/dataeditors/dataPanelTarget'
import type { DocAttrDef } from '../../src/docattrs/attrDefinitions'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import type { AttributeValue, BlockRecord } from '../../src/model/types'
import { docOf, section } from '../editor-core/fixtures'

const def = (name: string, extra: Partial<DocAttrDef> = {}): DocAttrDef => ({ name, type: 'text', options: [], multiple: false, preset: '', editable: true, required: false, ...extra })
const value = (name: string, v: string, extra: Record<string, unknown> = {}) => ({ name, type: 'text', value: v, source: '', ...extra }) as AttributeValue
const page = (section: number, seq: number, pageNo: number) => ({ section, seq, pageNo }) as PageRecord

const doc = docOf(
  [
    section([{ id: 'g', kind: 'group', x: 0, y: 0, w: 1, h: 1 }, { id: 'm', kind: 'text', parentId: 'g', x: 0, y: 0, w: 1, h: 1, locked: true }], {
      name: ' 下料 ', props: [value('节值', 'x')], pageIds: ['p0', 'p1'], pageDataAddable: { p1: true }, pageProps: [[], [value('页值', '1')]],
    }),
    section([]),
  ],
  { updatedBy: '张工', updatedAt: 'not a time', version: 3, dataAddable: true, props: [value('材料', '铝'), value('工序清单', '[{"a":1},{"a":2}]', { type: 'table' }), value('备注', '', { source: 'self::备注源' })] },
)
const pages = [page(0, 0, 1), page(0, 1, 2), page(1, 0, 3)]
const block = (id: string) => doc.pages[0].blocks.find((b) => b.id === id) as BlockRecord

describe('data panel rows', () => {
  it.each([
    ['a selected block wins', block('m'), { type: 'section', index: 0 }, { type: 'block' }],
    ['an existing section', null, { type: 'section', index: 1 }, { type: 'section', index: 1 }],
    ['a gone section falls back to the document', null, { type: 'section', index: 9 }, { type: 'doc' }],
    ['a page of an existing section', null, { type: 'page', section: 0, seq: 1 }, { type: 'page', section: 0, seq: 1 }],
  ] as const)('%s', (_, b, target, expected) => expect(panelTarget(doc, b, target)).toEqual(expected))

  it('labels and system fields follow the target', () => {
    expect([targetLabel({ type: 'block' }, block('g')), targetLabel({ type: 'block' }, block('m')), targetLabel({ type: 'page', section: 0, seq: 0 }, null)]).toEqual(['组', '图元', '页'])
    expect(systemFields({ type: 'doc' }, doc, pages, null).map((f) => f.value)).toEqual(['张工', 'not a time', '3', '2', '3'])
    expect(systemFields({ type: 'section', index: 0 }, doc, pages, null).map((f) => f.value)).toEqual(['1', '下料', '2'])
    expect(systemFields({ type: 'section', index: 1 }, doc, pages, null)[1].value).toBe('第2节')
    expect(systemFields({ type: 'page', section: 0, seq: 1 }, doc, pages, null).map((f) => f.value)).toEqual(['第 2 页', '第 2 页'])
    expect(systemFields({ type: 'block' }, doc, pages, block('g')).map((f) => [f.key, f.value])).toEqual([['sys:kind', '组'], ['sys:members', '1']])
    expect(systemFields({ type: 'block' }, doc, pages, block('m'))[1]).toMatchObject({ key: 'sys:locked', value: '是' })
    expect(localTime('')).toBe('—')
  })

  it('document values take the definitions\' type and fixed presets; rows show table counts and sources', () => {
    const defs = [def('材料', { editable: false, preset: 'Q235', type: 'option', options: ['Q235', '铝'] }), def('工序清单', { type: 'table', required: true })]
    const values = objectValues({ type: 'doc' }, doc, null, defs)
    expect(values[0]).toMatchObject({ value: 'Q235', type: 'option', options: ['Q235', '铝'] })
    expect(valueRows(values, defs).map((r) => [r.key, r.value, r.source, r.required])).toEqual([
      ['prop:0:材料', '■Q235 □铝', '手动录入', false],
      ['prop:1:工序清单', '2 行数据', '手动录入', true],
      ['prop:2:备注', '—', 'self::备注源', false],
    ])
    expect(objectValues({ type: 'page', section: 0, seq: 1 }, doc, null, defs)).toEqual([value('页值', '1')])
    expect([shownValue('table', ''), shownValue('table', '{}'), shownValue('json', '[1]')]).toEqual(['0 行数据', '格式有误', '1 行数据'])
  })

  it.each([
    [{ type: 'doc' }, null, true],
    [{ type: 'section', index: 0 }, null, false],
    [{ type: 'page', section: 0, seq: 1 }, null, true],
    [{ type: 'page', section: 0, seq: 0 }, null, false],
    [{ type: 'page', section: 1, seq: 0 }, null, false],
  ] as const)('addable flag of %j', (target, b, flag) => expect(addableFlag(target, doc, b)).toBe(flag))
})
