import { describe, expect, it } from 'vitest'
import { checkTableData, dataFromRows, headersFromData, rowsFromData, tableDataCountText } from '../../src/table/tableData'

describe('table data to grid', () => {
  it('gives 列1…列m and padded rows for an array of arrays', () => {
    const text = '[["a","b","c"],["d"]]'
    const headers = headersFromData(text)
    expect(headers).toEqual(['列1', '列2', '列3'])
    expect(rowsFromData(text, headers)).toEqual([['a', 'b', 'c'], ['d', '', '']])
  })

  it('collects object keys in order of first appearance', () => {
    expect(headersFromData('[{"工序号":"10","工序名称":"下料"},{"工序名称":"车","设备":"C6140"},3,null]'))
      .toEqual(['工序号', '工序名称', '设备'])
  })

  it.each(['', '   ', 'not json', '{"a":1}', '[]', '"text"'])('gives no headers for %j', (text) => {
    expect(headersFromData(text)).toEqual([])
  })

  it('fills object rows by header, else by the position of their values', () => {
    const rows = rowsFromData('[{"工序号":"10","工序名称":"下料"},{"x":"20","y":"车削"}]', [' 工序号 ', '工序名称'])
    expect(rows).toEqual([['10', '下料'], ['20', '车削']])
    expect(rowsFromData('[{"a":"1","b":"2"}]', ['', 'a'])).toEqual([['1', '1']])
  })

  it('turns values into text and puts plain elements in the first cell', () => {
    const rows = rowsFromData('[[1,true,null,{"k":[1]}],"word",7,null]', ['p', 'q', 'r', 's'])
    expect(rows).toEqual([
      ['1', 'true', '', '{"k":[1]}'],
      ['word', '', '', ''],
      ['7', '', '', ''],
      ['', '', '', ''],
    ])
  })

  it('keeps at least one column and drops array positions beyond the headers', () => {
    expect(rowsFromData('[["a","b"]]', [])).toEqual([['a']])
    expect(rowsFromData('broken', ['a'])).toEqual([])
    expect(rowsFromData('{"a":1}', ['a'])).toEqual([])
  })
})

describe('grid to table data', () => {
  it('keeps non-blank rows, keys them by trimmed headers and names blank headers by column', () => {
    const text = dataFromRows([' 工序号 ', '', '设备'], [['10', '下料'], ['  ', '', ''], ['', 'x', 'C6140', 'extra']])
    expect(JSON.parse(text)).toEqual([
      { 工序号: '10', 列2: '下料', 设备: '' },
      { 工序号: '', 列2: 'x', 设备: 'C6140' },
    ])
    expect(text).toContain('\n  {\n    "工序号": "10",')
  })

  it('round-trips through rowsFromData', () => {
    const headers = ['工序号', '工序名称']
    const rows = [['10', '下料'], ['20', '车削']]
    const text = dataFromRows(headers, rows)
    expect(rowsFromData(text, headersFromData(text))).toEqual(rows)
    expect(dataFromRows(headers, [])).toBe('[]')
  })
})

describe('table data texts', () => {
  it.each([
    ['', '0 行数据'], ['  ', '0 行数据'], ['[1,2,3]', '3 行数据'], ['{"a":1}', '格式有误'], ['[1,', '格式有误'],
  ])('counts %j as %s', (text, expected) => {
    expect(tableDataCountText(text)).toBe(expected)
  })

  it('words validation for the data panel and the table data editor', () => {
    expect(checkTableData('', 'panel')).toEqual({ ok: true, count: 0, message: '合法的 JSON 数组 · 0 条' })
    expect(checkTableData('[{"a":"1"},{}]', 'editor')).toEqual({ ok: true, count: 2, message: '合法的 JSON 数组 · 2 条' })
    expect(checkTableData('[', 'panel')).toEqual({ ok: false, message: 'JSON 格式有误' })
    expect(checkTableData('[', 'editor')).toEqual({ ok: false, message: '不是有效的 JSON' })
    expect(checkTableData('{"a":1}', 'editor')).toEqual({ ok: false, message: '不是有效的表格数据（应为 JSON 数组）' })
  })
})
