import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { setFieldMap } from '../../src/fields'
import { normaliseBlock } from '../../src/model/blockNormalise'
import {
  dataRows,
  headerPlainText,
  paginate,
  repeatPartWidth,
  shownRows,
  tableHeight,
} from '../../src/layout/pagination'
import { estimateMeasurer, setTextMeasurer } from '../../src/layout/textMeasurer'
import { docOf, sectionOf } from './fixtures'

beforeAll(() => setTextMeasurer(estimateMeasurer))
afterAll(() => setTextMeasurer(null))

/** A table of one header row and `designRows` rows of 5 mm, fed by `items`. */
function dataTable(header: string[], designRows: number, items: unknown, extra: Record<string, unknown> = {}) {
  return {
    id: 'tbl',
    kind: 'table',
    layout: 'flow',
    x: 15,
    y: 20,
    w: 20 * header.length,
    h: 5 * (designRows + 1),
    rowHeight: 5,
    rows: [header, ...Array.from({ length: designRows }, () => header.map(() => ''))],
    jsonData: '工序表',
    props: [{ name: '工序表', type: 'table', value: typeof items === 'string' ? items : JSON.stringify(items) }],
    ...extra,
  }
}

const numbered = (n: number) => Array.from({ length: n }, (_, i) => [`r${i + 1}`, 'x'])
const slicesOf = (table: Record<string, unknown>, extra: Record<string, unknown> = {}) =>
  paginate(docOf([sectionOf([table], extra)])).pages.flatMap((p, page) =>
    p.blocks.filter((b) => b.tableSlice).map((b) => ({ page, y: b.y, h: b.h, slice: b.tableSlice! })),
  )

describe('data rows', () => {
  it.each([
    ['a list of lists', [['a', 1], [null, true]], [['a', '1'], ['', 'true']]],
    ['objects by header name', [{ 工序: 'a', 设备: { m: 1 } }], [['a', '{"m":1}']]],
    ['other items in the first column', ['x', 3], [['x', ''], ['3', '']]],
  ])('%s become rows of texts', (_name, items, rows) => {
    const t = normaliseBlock(dataTable(['工序', '设备'], 2, items))
    expect(shownRows(t)).toEqual([['工序', '设备'], ...rows])
  })

  it.each([
    ['blank data', ''],
    ['data that is not JSON', '[1,'],
    ['JSON that is not a list', '{"a":1}'],
  ])('%s make an ordinary table', (_name, value) => {
    const t = normaliseBlock(dataTable(['a'], 2, value))
    expect(dataRows(t)).toBeNull()
    expect(shownRows(t)).toEqual(t.rows)
    expect(tableHeight(t)).toBe(15)
  })

  it('come from the document field of that name when the table has no attribute of its own', () => {
    const table = normaliseBlock(dataTable(['a'], 2, [], { props: [] }))
    try {
      setFieldMap([
        { ref: 'self::section:0:工序表', name: '工序表', ownerKind: 'section', ownerRef: '0', value: '[["section"]]' },
        { ref: 'other::工序表', name: '工序表', value: '[["other document"]]' },
      ])
      expect(dataRows(table)).toBeNull()
      setFieldMap([
        { ref: 'self::工序表', label: '工序表', name: '工序表', value: '', source: 'self::源' },
        { ref: 'self::源', name: '源', value: '[["followed"]]' },
      ])
      expect(dataRows(table)).toEqual([['followed']])
    } finally {
      setFieldMap([])
    }
  })

  it('an own attribute that follows a data item takes that item\'s value', () => {
    const table = normaliseBlock(dataTable(['a'], 2, '[["typed"]]'))
    table.props[0].source = 'self::源'
    try {
      setFieldMap([{ ref: 'self::源', name: '源', value: '[["linked"]]' }])
      expect(dataRows(table)).toEqual([['linked']])
    } finally {
      setFieldMap([])
    }
  })

  it('reads header cells as plain text', () => {
    expect(headerPlainText('<b>a</b><br/>b&nbsp;&lt;c&gt;&amp;')).toBe('a b <c>&')
  })

  it('finds the repeated part of a header', () => {
    const t = (header: string[]) => normaliseBlock({ kind: 'table', rows: [header] })
    expect(repeatPartWidth(t(['序号', '名称', '序号', '名称', '序号', '名称']))).toBe(2)
    expect(repeatPartWidth(t(['', '', '', '']))).toBe(4)
    expect(repeatPartWidth(t(['a', 'b', 'a', 'c']))).toBe(4)
    expect(repeatPartWidth(t(['a', 'b', 'c']))).toBe(3)
  })
})

describe('data table slices', () => {
  it('spreads 25 single-line rows over slices of 9, 9 and 7, repeating the header', () => {
    const slices = slicesOf(dataTable(['序号', '内容'], 9, numbered(25)))
    expect(slices.map((s) => s.slice.rows.length)).toEqual([9, 9, 7])
    expect(slices.map((s) => s.page)).toEqual([0, 1, 2])
    expect(slices[1].y).toBe(15)
    expect(slices[0].slice.headerSpan).toBe(1)
    expect(slices[0].slice.rows[0]).toEqual({ cells: ['r1', 'x'], at: 1, span: 1 })
    expect(slices[2].slice.rows.at(-1)).toEqual({ cells: ['r25', 'x'], at: 7, span: 1 })
  })

  it('fills side-by-side parts of a header repeated three times, all on one page', () => {
    const header = ['序号', '工序', '设备', '备注']
    const slices = slicesOf(dataTable([...header, ...header, ...header], 9, Array.from({ length: 25 }, (_, i) => [`${i + 1}`, 'a', 'b', 'c'])))
    expect(slices).toHaveLength(1)
    const rows = slices[0].slice.rows
    expect(rows).toHaveLength(25)
    const partOf = (cells: string[]) => cells.findIndex((c) => c !== '') / 4
    expect(rows.map((r) => partOf(r.cells))).toEqual([...Array(9).fill(0), ...Array(9).fill(1), ...Array(7).fill(2)])
    expect(rows[9]).toMatchObject({ at: 1, cells: ['', '', '', '', '10', 'a', 'b', 'c', '', '', '', ''] })
  })

  // Columns of 20 mm hold four 10.5 pt characters a line in the estimate metric.
  const long = '一二三四五六七八九十甲乙'

  it('moves a row that needs more lines than a part has left to the next part', () => {
    const items = [...numbered(7), [long, 'x']]
    const slices = slicesOf(dataTable(['a', 'b'], 9, items))
    expect(slices.map((s) => s.slice.rows.length)).toEqual([7, 1])
    expect(slices[1].slice.rows[0]).toEqual({ cells: [long, 'x'], at: 1, span: 3 })
  })

  it('cuts such a row to the rows left when it comes first after the header', () => {
    const slices = slicesOf(dataTable(['a', 'b'], 2, [[long, 'x'], ['y', 'z']]))
    expect(slices.map((s) => s.slice.rows)).toEqual([[{ cells: [long, 'x'], at: 1, span: 2 }], [{ cells: ['y', 'z'], at: 1, span: 1 }]])
  })

  it('a spacer on a grid row adds a line to the row placed there', () => {
    const slices = slicesOf(dataTable(['a', 'b'], 3, numbered(3), { rowSpacers: [false, true, false, false] }))
    expect(slices[0].slice.rows.map((r) => [r.at, r.span])).toEqual([[1, 2], [3, 1]])
  })

  it('a table without data rows yields one slice holding only the header', () => {
    const slices = slicesOf(dataTable(['a', 'b'], 3, []))
    expect(slices).toHaveLength(1)
    expect(slices[0].slice.rows).toEqual([])
  })

  it('a floating data table starts on the page of its y; the flow continues below it', () => {
    const table = dataTable(['a', 'b'], 3, numbered(2), { layout: 'float', y: 250 })
    const after = { id: 'after', kind: 'shape', layout: 'flow', x: 20, y: 280, w: 10, h: 10 }
    const { pages } = paginate(docOf([sectionOf([table, after])]))
    const slice = pages[1].blocks.find((b) => b.tableSlice)!
    expect(slice.y).toBe(40)
    const next = pages[1].blocks.find((b) => b.block.id === 'after')!
    // The gap of 10 mm below the table's 20 mm is kept after the slice.
    expect(next.y).toBe(slice.y + slice.h + 10)
  })

  it('a data table keeps a row of its own, so a block beside it never turns it into a plain table', () => {
    const beside = { id: 'note', kind: 'shape', layout: 'flow', x: 200, y: 21, w: 10, h: 10 }
    const { pages } = paginate(docOf([sectionOf([dataTable(['a', 'b'], 9, numbered(25)), beside])]))
    expect(pages.flatMap((p) => p.blocks.filter((b) => b.tableSlice))).toHaveLength(3)
  })
})
