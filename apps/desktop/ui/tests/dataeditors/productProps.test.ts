import { describe, expect, it } from 'vitest'
import { customRows, definitionRows, emptyCustomRow, keepEmptyCustomRow, productPropsToSave } from '../../src/dataeditors/productProps'
import type { DocAttrDef } from '../../src/docattrs/attrDefinitions'
import type { AttributeValue } from '../../src/model/types'

const def = (name: string, extra: Partial<DocAttrDef> = {}): DocAttrDef => ({ name, type: 'text', options: [], multiple: false, preset: '', editable: true, required: false, ...extra })
const value = (name: string, v: string, extra: Record<string, unknown> = {}) => ({ name, type: 'text', value: v, source: '', ...extra }) as AttributeValue

const DEFS = [def('产品名称', { required: true }), def('材料', { editable: false, preset: 'Q235' }), def('批次')]

describe('product properties', () => {
  it('rows take values and flags from the definitions and the document', () => {
    const rows = definitionRows(DEFS, [value('产品名称', '支架'), value('材料', '铝'), value('批次', '', { editable: false }), value('备注', 'x', { type: 'json', required: true })])
    expect(rows.map((r) => [r.def.name, r.value, r.editable, r.required])).toEqual([
      ['产品名称', '支架', true, true],
      ['材料', 'Q235', false, false],
      ['批次', '', false, false],
    ])
    expect(customRows(DEFS, [value('备注', 'x', { type: 'json', required: true })])).toEqual([
      { name: '备注', type: 'table', value: 'x', options: [], multiple: false, editable: true, required: true, existing: true },
    ])
  })

  it.each([
    ['a blank required definition', [value('产品名称', '')], [], '请填写必填属性：产品名称'],
    ['a blank required custom value', [value('产品名称', '支架')], [{ ...emptyCustomRow(), name: '图号', required: true }], '请填写必填数据：图号'],
  ])('in a document, %s stops saving', (_, props, custom, warning) => {
    expect(productPropsToSave(definitionRows(DEFS, props), custom, false)).toEqual({ ok: false, warning })
  })

  it('a document keeps the fixed preset and leaves blank values out', () => {
    const rows = definitionRows(DEFS, [value('产品名称', '支架')])
    const result = productPropsToSave(rows, [{ ...emptyCustomRow(), name: ' 图号 ', value: 'A-1' }, emptyCustomRow()], false)
    expect(result).toEqual({ ok: true, props: [
      { name: '产品名称', type: 'text', value: '支架', source: '' },
      { name: '材料', type: 'text', value: 'Q235', source: '' },
      { name: '图号', type: 'text', value: 'A-1', source: '' },
    ] })
  })

  it('a template stores a fixed or required definition even when its example is blank, with its flags', () => {
    const rows = definitionRows([def('产品名称', { required: true }), def('批次'), def('材料', { editable: false })], [])
    const result = productPropsToSave(rows, [{ ...emptyCustomRow(), name: '选项', type: 'multiselect', value: 'a', options: ['a', 'b'], editable: false }], true)
    expect(result.ok && result.props).toEqual([
      { name: '产品名称', type: 'text', value: '', source: '', editable: true, required: true },
      { name: '材料', type: 'text', value: '', source: '', editable: false, required: false },
      { name: '选项', type: 'multiselect', value: 'a', source: '', options: ['a', 'b'], multiple: true, editable: false },
    ])
  })

  it('keeps one empty custom row at the end only while adding is allowed', () => {
    const rows = [{ ...emptyCustomRow(), name: 'x' }]
    expect(keepEmptyCustomRow(rows, false)).toBe(false)
    expect(keepEmptyCustomRow(rows, true)).toBe(true)
    expect(keepEmptyCustomRow(rows, true)).toBe(false)
    expect(rows).toHaveLength(2)
  })
})
