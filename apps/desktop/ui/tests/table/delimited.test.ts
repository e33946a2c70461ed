import { describe, expect, it } from 'vitest'
import { parseDelimited, placeRows } from '../../src/table/delimited'

describe('parseDelimited', () => {
  it.each<[string, string, string[][]]>([
    ['quoted commas', 'x,"a,b",z', [['x', 'a,b', 'z']]],
    ['doubled quotes', '"say ""hi""",2', [['say "hi"', '2']]],
    ['commas under a tab delimiter', 'a,b\tc\n1,2\t3', [['a,b', 'c'], ['1,2', '3']]],
    ['untrimmed cells and empty fields', ' a ,,b ', [[' a ', '', 'b ']]],
    ['CR LF and lone CR line ends', 'a\tb\r\nc\td\re\tf', [['a', 'b'], ['c', 'd'], ['e', 'f']]],
    ['trailing blank lines', 'a,b\n\n  \n', [['a', 'b']]],
    ['inner blank lines', 'a,b\n\nc,d', [['a', 'b'], [''], ['c', 'd']]],
    ['a line without delimiter', 'single', [['single']]],
    ['a stray quote that stays in its line', '3/4" pipe,x\nnext,row', [['3/4 pipe,x'], ['next', 'row']]],
  ])('handles %s', (_name, text, rows) => {
    expect(parseDelimited(text)).toEqual(rows)
  })

  it('gives no rows for blank text', () => {
    expect(parseDelimited('')).toEqual([])
    expect(parseDelimited('\n \r\n')).toEqual([])
  })
})

describe('placeRows', () => {
  const grid = () => ({ headers: ['工序号', '工序名称'], rows: [['10', '下料']] })

  it('drops a repeated header line when pasting at the first cell only', () => {
    const block = [[' 工序号', '工序名称 '], ['20', '车削']]
    expect(placeRows(grid(), block, 0, 0).rows).toEqual([['20', '车削']])
    expect(placeRows(grid(), block, 1, 0).rows).toEqual([['10', '下料'], [' 工序号', '工序名称 '], ['20', '车削']])
  })

  it('does nothing for a paste of only the header line, or of no rows', () => {
    const before = grid()
    expect(placeRows(before, [['工序号', '工序名称']], 0, 0)).toBe(before)
    expect(placeRows(before, [], 0, 0)).toBe(before)
  })

  it('drops cells beyond the last column, appends rows and leaves the input alone', () => {
    const before = grid()
    const after = placeRows(before, [['a', 'b', 'c'], ['d']], 2, 1)
    expect(after.rows).toEqual([['10', '下料'], ['', ''], ['', 'a'], ['', 'd']])
    expect(before.rows).toEqual([['10', '下料']])
  })

  it('compares against headers only when some header is non-empty', () => {
    const blank = { headers: ['', ''], rows: [] }
    expect(placeRows(blank, [['', ''], ['x', 'y']], 0, 0).rows).toEqual([['', ''], ['x', 'y']])
  })
})
