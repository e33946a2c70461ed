import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { normaliseBlock } from '../../src/model/blockNormalise'
import type { BlockRecord } from '../../src/model/types'
import { estimateMeasurer, setTextMeasurer } from '../../src/layout/textMeasurer'
import { cellShrinkFactor, tableViewLayout, viewColumnWidths } from '../../src/canvas/blocks/table/tableViewLayout'
import { cellEditable, cellFillKind } from '../../src/canvas/blocks/table/tableCellRules'
import { lineGrips } from '../../src/canvas/blocks/table/lineGrips'
import { cellEdgeWidths } from '../../src/canvas/blocks/table/cellStyle'
import { createTableEditing } from '../../src/editor/blocks/tableEditingMembers'
import { fieldNumber, tableTabEnabled, toggledPen } from '../../src/ribbon/table/tableTabState'

beforeAll(() => setTextMeasurer(estimateMeasurer))
afterAll(() => setTextMeasurer(null))

const tableBlock = (fields: Partial<BlockRecord>): BlockRecord =>
  normaliseBlock({ kind: 'table', x: 0, y: 0, w: 60, h: 30, rows: [['', ''], ['', '']], colWidths: [30, 30], borderWidth: 0, ...fields } as never)

describe('live table layout', () => {
  it('gives columns without a width the average of the given ones, filling the inner width', () => {
    expect(viewColumnWidths([10, 30], 4, 100)).toEqual([12.5, 37.5, 25, 25])
  })

  it('scales stored row heights to the box, less borders and gap rows', () => {
    const t = tableBlock({ rowHeights: [10, 30], rowSpacers: [true, false], fontSize: 10.5, outerBorderWidth: 1, borderWidth: 0.5 })
    // The gap is 1.5 × 10.5 pt = 5.6 mm; 47.6 − 2 borders − 5.6 leaves the 40 mm the rows ask for.
    const L = tableViewLayout(t, 60, 47.6)
    expect(L.spacers).toEqual([5.6, 0])
    expect(L.rowHeights.map((h) => Math.round(h * 100) / 100)).toEqual([10, 30])
    expect(L.rowY.map((y) => Math.round(y * 100) / 100)).toEqual([0, 15.6, 45.6])
    // A smaller box scales the rows down in proportion.
    expect(tableViewLayout(t, 60, 27.6).rowHeights.map((h) => Math.round(h * 100) / 100)).toEqual([5, 15])
    expect(L.outer).toEqual({ t: 1, r: 1, b: 1, l: 1 })
  })

  it('draws no cell edge on the outside or where a divider style runs its whole length', () => {
    const t = tableBlock({ rows: [['', '', ''], ['', '', '']], colWidths: [20, 20, 20], borderWidth: 0.3, dividerStyles: { 'v:0:0-0': { style: 'dashed' } } })
    expect(cellEdgeWidths(t, { r: 0, c: 0, rowSpan: 1, colSpan: 1 })).toEqual({ t: 0, r: 0, b: 0.3, l: 0 })
    expect(cellEdgeWidths(t, { r: 1, c: 0, rowSpan: 1, colSpan: 1 })).toEqual({ t: 0.3, r: 0.3, b: 0, l: 0 })
  })

  it('shrinks only auto-fit cells whose text does not fit', () => {
    const long = '很长的一段需要缩小才能放进去的文字'
    const t = tableBlock({ rows: [[long, long], ['', '']], cellTextStyles: { '0:0': { autoFit: true, autoWrap: false } } })
    const L = tableViewLayout(t, 60, 30)
    const f = cellShrinkFactor(t, { r: 0, c: 0, rowSpan: 1, colSpan: 1 }, L, long)
    expect(f).toBeLessThan(1)
    expect(f).toBeGreaterThanOrEqual(0.5)
    expect(cellShrinkFactor(t, { r: 0, c: 1, rowSpan: 1, colSpan: 1 }, L, long)).toBe(1)
    expect(cellShrinkFactor(t, { r: 0, c: 0, rowSpan: 1, colSpan: 1 }, L, '短')).toBe(1)
    // A merged cell offers the room of all its columns.
    const wide = cellShrinkFactor({ ...t, merges: [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }] }, { r: 0, c: 0, rowSpan: 1, colSpan: 2 }, L, long)
    expect(wide).toBeGreaterThan(f)
  })
})

describe('which cells take typing', () => {
  const fillTable = tableBlock({ locked: true, fillCells: ['1:1'], fillCellTypes: { '1:0': { type: 'form' } } })
  it.each<[string, BlockRecord, boolean, [number, number], boolean]>([
    ['an unlocked table: every cell', tableBlock({}), false, [0, 0], true],
    ['a locked table outside fill mode: none', tableBlock({ locked: true }), false, [0, 0], false],
    ['fill mode: the fill cell', fillTable, false, [1, 1], true],
    ['fill mode: another cell', fillTable, false, [0, 1], false],
    ['a template: every cell of a locked table', tableBlock({ locked: true }), true, [0, 0], true],
    ['a form cell of a fill table takes no typing', tableBlock({ fill: true, fillCellTypes: { '0:0': { type: 'form' } } }), false, [0, 0], false],
  ])('%s', (_name, t, template, [r, c], expected) => {
    expect(cellEditable(t, r, c, template)).toBe(expected)
  })

  it("reads a cell's fill kind from its own entry, then the table, else rich", () => {
    const t = tableBlock({ fill: true, fillType: 'number' as never, fillCellTypes: { '0:1': { type: 'date' as never } } })
    expect([cellFillKind(t, 0, 1, false), cellFillKind(t, 0, 0, false), cellFillKind(t, 0, 0, true)]).toEqual(['date', 'number', 'rich'])
  })
})

describe('line grips', () => {
  it('cut a line where a merge crosses it and around the selected rows', () => {
    const t = tableBlock({ rows: [['', '', ''], ['', '', ''], ['', '', '']], colWidths: [20, 20, 20], merges: [{ r: 2, c: 0, rowSpan: 1, colSpan: 2 }] })
    const v0 = lineGrips(t, { r1: 1, c1: 0, r2: 1, c2: 0 }).filter((g) => g.orient === 'v' && g.index === 0)
    expect(v0).toEqual([
      { orient: 'v', index: 0, from: 0, to: 0, inSelection: false },
      { orient: 'v', index: 0, from: 1, to: 1, inSelection: true },
    ])
    const v1 = lineGrips(t, null).filter((g) => g.orient === 'v' && g.index === 1)
    expect(v1).toEqual([{ orient: 'v', index: 1, from: 0, to: 2, inSelection: false }])
  })
})

describe('the Table tab and the table state', () => {
  it('enables commands only while a table is open, distributing only over two or more bands', () => {
    expect(tableTabEnabled({ tableEditing: false, selection: { r1: 0, c1: 0, r2: 1, c2: 1 }, hasCopiedCells: true })).toEqual({ structure: false, paste: false, distributeCols: false, distributeRows: false })
    expect(tableTabEnabled({ tableEditing: true, selection: { r1: 2, c1: 1, r2: 0, c2: 1 }, hasCopiedCells: false })).toEqual({ structure: true, paste: false, distributeCols: false, distributeRows: true })
  })

  it('switches a pen off when it is clicked again and reads cleared number fields as 0', () => {
    expect([toggledPen('none', 'draw'), toggledPen('draw', 'draw'), toggledPen('draw', 'erase')]).toEqual(['draw', 'none', 'erase'])
    expect([fieldNumber('', 0, 100), fieldNumber('8', 0, 100), fieldNumber('500', 0, 100), fieldNumber('x', 0, 3)]).toEqual([0, 8, 100, 0])
  })

  it('keeps the pen off while no table is open and resets everything when the table closes', () => {
    const { members, reports } = createTableEditing()
    members.setTablePen('draw')
    expect(members.tablePen.value).toBe('none')
    reports.tableOpened(true)
    members.setTablePen('erase')
    reports.cellSelected({ r1: 0, c1: 0, r2: 1, c2: 1 })
    reports.dividerActive({ orient: 'v', index: 0 })
    expect([members.tablePen.value, members.cellSelection.value, members.tableDivider.value]).toEqual(['erase', { r1: 0, c1: 0, r2: 1, c2: 1 }, { orient: 'v', index: 0 }])
    reports.tableOpened(false)
    expect([members.tableEditing.value, members.tablePen.value, members.cellSelection.value, members.tableDivider.value]).toEqual([false, 'none', null, null])
  })
})
