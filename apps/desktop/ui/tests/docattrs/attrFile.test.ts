import { describe, expect, it } from 'vitest'
import { defaultTableHeaders, defsOfRows, exportFileName, exportText, parseImportedDefs, presetParts, rowsOf, typedOptions, upkeepRows } from '../../src/docattrs'

describe('importing an attribute file', () => {
  it.each([
    ['no JSON', '{', '导入失败：文件不是合法的 JSON'],
    ['one object', '{"name":"零件号"}', '导入失败：文件内容不是文档属性清单'],
    ['no named entry', '[1, {}, {"name":"  "}]', '导入失败：清单里没有有效属性'],
  ])('refuses %s with its message', (_what, text, message) => {
    expect(parseImportedDefs(text)).toEqual({ ok: false, message })
  })

  it('keeps the named objects, normalised like stored ones', () => {
    const outcome = parseImportedDefs(JSON.stringify([
      7, {}, { name: '零件号' },
      { name: '类别', type: 'option', multiple: true, options: ['a', '', 'b'], preset: 'a,b', required: true },
      { name: '只读', type: 'JSON', editable: false, required: true },
    ]))
    expect(outcome).toEqual({
      ok: true,
      defs: [
        { name: '零件号', type: 'text', options: [], multiple: false, preset: '', editable: true, required: false },
        { name: '类别', type: 'multiselect', options: ['a', 'b'], multiple: true, preset: 'a,b', editable: true, required: true },
        { name: '只读', type: 'table', options: [], multiple: false, preset: '', editable: false, required: false },
      ],
    })
  })

  it('round-trips an export', () => {
    const defs = rowsOf([{ name: '零件号', preset: 'A' }, { name: '等级', type: 'option', options: ['一', '二'] }])
    const outcome = parseImportedDefs(exportText(defsOfRows(defs)))
    expect(outcome.ok && outcome.defs).toEqual(defsOfRows(defs))
    expect(exportText(defsOfRows(defs))).toContain('\n  {\n    "name"')
  })

  it.each([
    ['2025-03-01T15:59:00Z', '文档属性-2025-03-01.json'],
    // 00:30 in UTC+8 is still the previous day in UTC.
    ['2025-03-02T00:30:00+08:00', '文档属性-2025-03-01.json'],
  ])('names the export after the UTC date of %s', (moment, name) => {
    expect(exportFileName(new Date(moment))).toBe(name)
  })
})

describe('dialog rows', () => {
  it('end in one blank row, follow the type and drop 必填 when not editable', () => {
    const rows = rowsOf([{ name: '甲', type: 'option', multiple: true, required: true }])
    expect(rows).toHaveLength(2)
    expect(rows[0]).toMatchObject({ type: 'multiselect', multiple: true, required: true })
    rows[0].editable = false
    rows[1].name = '乙'
    upkeepRows(rows)
    expect(rows[0].required).toBe(false)
    expect(rows.map((r) => r.name)).toEqual(['甲', '乙', ''])
    upkeepRows(rows)
    expect(rows).toHaveLength(3)
  })

  it('give definitions without unnamed rows, options only for choice types', () => {
    const rows = rowsOf([])
    rows[0] = { ...rows[0], name: ' 数量 ', type: 'number', options: ['x'], required: true, editable: false }
    expect(defsOfRows(rows)).toEqual([{ name: '数量', type: 'number', options: [], multiple: false, preset: '', editable: false, required: false }])
  })

  it('split presets and typed options', () => {
    expect(presetParts(' a，b,, c ')).toEqual(['a', 'b', 'c'])
    expect(typedOptions('一\n二、三；四;五,六，\n\n')).toEqual(['一', '二', '三', '四', '五', '六'])
  })

  it('know the default columns of the two table attributes only', () => {
    expect(defaultTableHeaders('更改记录')).toEqual(['更改日期', '更改单号', '工艺规程版次', '更改原因', '类别'])
    expect(defaultTableHeaders('工序清单')).toHaveLength(12)
    expect(defaultTableHeaders('其他')).toBeUndefined()
    defaultTableHeaders('更改记录')!.pop()
    expect(defaultTableHeaders('更改记录')).toHaveLength(5)
  })
})
