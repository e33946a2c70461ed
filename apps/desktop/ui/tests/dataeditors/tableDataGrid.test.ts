import { describe, expect, it } from 'vitest'
import { applyColumns, arrowMove, gridHeaders, keepTrailingEmptyRow, openingGrid } from '../../src/dataeditors/tableDataGrid'

describe('table data grid', () => {
  it.each([
    ['fixed columns win', '[{"a":1}]', ['x'], ['d'], ['x']],
    ['the data\'s keys beat the defaults', '[{"a":1,"b":2}]', null, ['d'], ['a', 'b']],
    ['empty data takes the defaults', '', null, ['工序号', '工序名称'], ['工序号', '工序名称']],
    ['nothing at all gives one column', '[]', null, null, ['列1']],
  ])('%s', (_, data, fixed, defaults, headers) => expect(gridHeaders(data, fixed, defaults)).toEqual(headers))

  it('opens empty data with the default columns and one empty row, and keeps one empty row at the end', () => {
    const grid = openingGrid('', null, ['甲', '乙'])
    expect(grid).toEqual({ headers: ['甲', '乙'], rows: [['', '']] })
    expect(keepTrailingEmptyRow(grid)).toBe(false)
    grid.rows[0][1] = 'x'
    expect(keepTrailingEmptyRow(grid)).toBe(true)
    expect(grid.rows).toEqual([['', 'x'], ['', '']])
  })

  const grid = { headers: ['a', 'b'], rows: [['abc', 'de'], ['f', 'ghij']] }
  it.each([
    ['down keeps the offset within the target', { r: 0, c: 1 }, 'ArrowDown', [2, 2], { to: { r: 1, c: 1 }, caret: 2 }],
    ['up limits the offset to the target', { r: 1, c: 1 }, 'ArrowUp', [4, 4], { to: { r: 0, c: 1 }, caret: 2 }],
    ['up from the first row stays', { r: 0, c: 0 }, 'ArrowUp', [0, 0], null],
    ['left at the start wraps to the previous row\'s end', { r: 1, c: 0 }, 'ArrowLeft', [0, 0], { to: { r: 0, c: 1 }, caret: 2 }],
    ['left inside the text is the input\'s', { r: 0, c: 1 }, 'ArrowLeft', [1, 1], null],
    ['left with a selection is the input\'s', { r: 0, c: 1 }, 'ArrowLeft', [0, 2], null],
    ['right at the end wraps to the next row\'s start', { r: 0, c: 1 }, 'ArrowRight', [2, 2], { to: { r: 1, c: 0 }, caret: 0 }],
    ['right at the very last cell stays', { r: 1, c: 1 }, 'ArrowRight', [4, 4], null],
  ] as const)('%s', (_, at, key, [start, end], move) => expect(arrowMove(grid, at, key, { start, end })).toEqual(move))

  it('managing columns renames, reorders, adds and drops them with their cells', () => {
    expect(applyColumns(grid, [{ name: ' B ', from: 1 }, { name: '新', from: null }, { name: '', from: 0 }])).toEqual({
      headers: ['B', '新'],
      rows: [['de', ''], ['ghij', '']],
    })
    expect(applyColumns(grid, [{ name: ' ', from: 0 }])).toEqual({ headers: ['列1'], rows: [[''], ['']] })
  })
})
