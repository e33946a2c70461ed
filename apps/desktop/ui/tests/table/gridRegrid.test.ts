import { describe, expect, it } from 'vitest'
import { collapseGridLines, distributeSizes, dragDivider, mergeBorderlessCells } from '../../src/table'
import { sorted, table } from './fixtures'

describe('distributeSizes', () => {
  it('gives three columns of 10, 20 and 30 mm 20 mm each', () => {
    const t = table(2, 3, [], { colWidths: [10, 20, 30], w: 60 })
    const out = distributeSizes(t, { orient: 'v', sizes: [10, 20, 30], r1: 0, r2: 1, c1: 0, c2: 2 })!
    expect(out.patch.colWidths).toEqual([20, 20, 20])
    expect(out.patch.rows).toEqual(t.rows)
    expect(out.sel).toEqual({ r1: 0, c1: 0, r2: 1, c2: 2 })
  })

  it('counts a merged cell of the first row as one share', () => {
    const t = table(2, 3, [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }], { colWidths: [10, 20, 30], w: 60 })
    const out = distributeSizes(t, { orient: 'v', sizes: [10, 20, 30], r1: 0, r2: 1, c1: 0, c2: 2 })!
    expect(out.patch.colWidths).toEqual([15, 15, 30])
    expect(out.patch.merges).toEqual([{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }])
  })

  it('equalises rows and sets the table height', () => {
    const t = table(3, 1, [], { rowHeights: [4, 8, 12], h: 24 })
    const out = distributeSizes(t, { orient: 'h', sizes: [4, 8, 12], r1: 0, r2: 2, c1: 0, c2: 0 })!
    expect(out.patch.rowHeights).toEqual([8, 8, 8])
    expect(out.patch.h).toBe(24)
  })

  it('needs two shares and sizes that fit the table', () => {
    const t = table(2, 2, [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }])
    expect(distributeSizes(t, { orient: 'v', sizes: [10, 10], r1: 0, r2: 1, c1: 0, c2: 1 })).toBeUndefined()
    expect(distributeSizes(table(2, 2), { orient: 'v', sizes: [10], r1: 0, r2: 1, c1: 0, c2: 1 })).toBeUndefined()
    expect(distributeSizes(table(2, 2), { orient: 'v', sizes: [10, 10], r1: 0, r2: 1, c1: 0, c2: 1 })).toBeUndefined()
  })

  it('changes nothing when a cell left in place would fall between merged grid lines', () => {
    // The 0.2 mm column of row 1 cannot be placed on the new grid, whose lines are 0.3 mm apart at least.
    const t = table(2, 3, [], { colWidths: [10, 0.2, 10], w: 20.2 })
    expect(distributeSizes(t, { orient: 'v', sizes: [10, 0.2, 10], r1: 0, r2: 0, c1: 0, c2: 2 })).toBeUndefined()
    const widths = distributeSizes(t, { orient: 'v', sizes: [10, 0.2, 10], r1: 0, r2: 1, c1: 0, c2: 2 })!.patch.colWidths
    expect(widths).toHaveLength(3)
    widths.forEach((width) => expect(width).toBeCloseTo(6.73, 1))
    expect(widths.reduce((a, b) => a + b, 0)).toBeCloseTo(20.2, 6)
  })

  it('over part of the rows moves the lines there only', () => {
    const t = table(2, 2, [], { colWidths: [10, 30], w: 40 })
    const out = distributeSizes(t, { orient: 'v', sizes: [10, 30], r1: 0, r2: 0, c1: 0, c2: 1 })!
    // Row 0 now divides at 20 mm, row 1 still at 10 mm.
    expect(out.patch.colWidths).toEqual([10, 10, 20])
    expect(out.patch.rows).toEqual([['0,0', '', '0,1'], ['1,0', '1,1', '']])
    expect(sorted(out.patch.merges)).toEqual([{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }, { r: 1, c: 1, rowSpan: 1, colSpan: 2 }])
    expect(out.sel).toEqual({ r1: 0, c1: 0, r2: 0, c2: 2 })
  })
})

describe('dragDivider on the selection edge', () => {
  const sizes = [10, 20, 30]
  const base = { orient: 'v' as const, sizes, r1: 0, r2: 1, c1: 0, c2: 1, snap: 0.3, minSize: 2 }

  it('grows the selection into its neighbour and rescales the columns inside', () => {
    const out = dragDivider(table(2, 3, [], { colWidths: sizes, w: 60 }), { ...base, index: 1, delta: 6 })!
    expect(out.patch.colWidths).toEqual([12, 24, 24])
    expect(out.sel).toEqual({ r1: 0, c1: 0, r2: 1, c2: 1 })
  })

  it('stops at the neighbour minimum and keeps at least the minimum per band', () => {
    const t = table(2, 3, [], { colWidths: sizes, w: 60 })
    expect(dragDivider(t, { ...base, index: 1, delta: 100 })!.patch.colWidths).toEqual([19.33, 38.67, 2])
    expect(dragDivider(t, { ...base, index: 1, delta: -100 })!.patch.colWidths).toEqual([1.33, 2.67, 56])
  })

  it('splits a neighbour that reaches beyond the selected rows into borderless pieces', () => {
    const t = table(2, 2, [{ r: 0, c: 1, rowSpan: 2, colSpan: 1 }], { colWidths: [10, 30], w: 40 })
    const out = dragDivider(t, { ...base, sizes: [10, 30], r1: 0, r2: 0, c1: 0, c2: 0, index: 0, delta: 10 })!
    expect(out.patch.colWidths).toEqual([10, 10, 20])
    expect(out.patch.rows).toEqual([['0,0', '', '0,1'], ['1,0', '', '']])
    expect(sorted(out.patch.merges)).toEqual([{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }, { r: 1, c: 1, rowSpan: 1, colSpan: 2 }])
    expect(out.patch.cellBorders).toEqual({ '0:2:b': 0, '1:1:t': 0 })
    expect(out.sel).toEqual({ r1: 0, c1: 0, r2: 0, c2: 1 })
  })

  it('never shrinks when growing into a neighbour that is already at its minimum', () => {
    const t = table(2, 3, [], { colWidths: [10, 20, 1.5], w: 31.5 })
    expect(dragDivider(t, { ...base, sizes: [10, 20, 1.5], index: 1, delta: 5 })).toBeUndefined()
    const inner = { ...base, sizes: [10, 1.5, 20], index: 0, delta: -5, mode: 'inner' }
    expect(dragDivider(table(2, 3, [], { colWidths: [10, 1.5, 20] }), { ...inner, index: 1, delta: 5 })).toBeDefined()
    expect(dragDivider(table(2, 3, [], { colWidths: [10, 1.5, 20] }), { ...inner, index: 0, delta: 5 })).toBeUndefined()
  })

  it('changes nothing within the snap distance or away from the selection edges', () => {
    const t = table(2, 3, [], { colWidths: sizes, w: 60 })
    expect(dragDivider(t, { ...base, index: 1, delta: 0.2 })).toBeUndefined()
    expect(dragDivider(t, { ...base, index: 0, delta: 5 })).toBeUndefined()
    expect(dragDivider(t, { ...base, index: 2, delta: 5 })).toBeUndefined()
  })

  it('moves the first edge the other way when it grows', () => {
    const t = table(2, 3, [], { colWidths: sizes, w: 60 })
    const out = dragDivider(t, { ...base, c1: 1, c2: 2, index: 0, delta: 4 })!
    expect(out.patch.colWidths).toEqual([6, 21.6, 32.4])
  })
})

describe('dragDivider inside the selection', () => {
  it('inserts a band so that the line moves over the selected rows only', () => {
    const t = table(2, 2, [], { colWidths: [20, 20], w: 40 })
    const out = dragDivider(t, { orient: 'v', sizes: [20, 20], index: 0, r1: 0, r2: 0, c1: 0, c2: 1, delta: 5, snap: 0.3, minSize: 2, mode: 'inner' })!
    expect(out.patch.colWidths).toEqual([20, 5, 15])
    expect(sorted(out.patch.merges)).toEqual([{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }, { r: 1, c: 1, rowSpan: 1, colSpan: 2 }])
    // The cell after the line that grew over the band keeps its content at its new anchor.
    expect(out.patch.rows).toEqual([['0,0', '', '0,1'], ['1,0', '1,1', '']])
    expect(out.sel).toEqual({ r1: 0, c1: 0, r2: 0, c2: 2 })
  })

  it('joins part of a taller cell through borderless pieces', () => {
    const t = table(2, 2, [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }], { colWidths: [20, 20], w: 40 })
    const out = dragDivider(t, { orient: 'v', sizes: [20, 20], index: 0, r1: 0, r2: 0, c1: 0, c2: 1, delta: 5, snap: 0.3, minSize: 2, mode: 'inner' })!
    expect(sorted(out.patch.merges)).toEqual([{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }, { r: 1, c: 1, rowSpan: 1, colSpan: 2 }])
    expect(out.patch.cellBorders).toEqual({ '0:0:r': 0, '0:1:l': 0 })
    expect(out.patch.rows[0]).toEqual(['0,0', '', '0,1'])
  })

  it('changes nothing for a move within the snap distance', () => {
    const t = table(2, 2)
    expect(dragDivider(t, { orient: 'v', sizes: [10, 10], index: 0, r1: 0, r2: 0, c1: 0, c2: 1, delta: 0.2, snap: 0.3, minSize: 2, mode: 'inner' })).toBeUndefined()
  })
})

describe('collapseGridLines', () => {
  it('removes a column line that lies inside merges in every row and re-keys the maps', () => {
    const t = table(2, 3, [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }, { r: 1, c: 0, rowSpan: 1, colSpan: 2 }], {
      colWidths: [10, 15, 20], cellFills: { '0:2': '#abc', '1:1': '#dead' },
    })
    const out = collapseGridLines(t)!
    expect(out.patch.rows).toEqual([['0,0', '0,2'], ['1,0', '1,2']])
    expect(out.patch.merges).toEqual([])
    expect(out.patch.colWidths).toEqual([25, 20])
    expect(out.patch.cellFills).toEqual({ '0:1': '#abc' })
    expect(out.colIndex).toEqual([0, -1, 1])
    expect(out.rowIndex).toEqual([0, 1])
  })

  it('removes row lines and sums row heights', () => {
    const t = table(3, 2, [{ r: 1, c: 0, rowSpan: 2, colSpan: 2 }], { rowHeights: [5, 6, 7], h: 18 })
    const out = collapseGridLines(t)!
    expect(out.patch.rowHeights).toEqual([5, 13])
    expect(out.patch.h).toBe(18)
    expect(out.patch.merges).toEqual([{ r: 1, c: 0, rowSpan: 1, colSpan: 2 }])
    expect(out.rowIndex).toEqual([0, 1, -1])
  })

  it('gives nothing when every line is in use', () => {
    expect(collapseGridLines(table(2, 2, [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }]))).toBeUndefined()
  })
})

describe('mergeBorderlessCells', () => {
  const borderless = { '0:0:r': 0, '0:1:l': 0, '0:1:r': 0.5 }

  it('joins two empty neighbours without a border between them', () => {
    const t = table(1, 2, [], { cellBorders: borderless, cellNames: { '0:1': 'right' } })
    t.rows![0][1] = ' '
    const out = mergeBorderlessCells(t)!
    expect(out.merges).toEqual([{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }])
    expect(out.cellBorders).toEqual({ '0:0:r': 0.5 })
    expect(out.cellNames).toEqual({ '0:0': 'right' })
  })

  it('keeps them apart when the right one has a fill, content or a border of its own', () => {
    const filled = table(1, 2, [], { cellBorders: borderless, cellFills: { '0:1': '#ff0' } })
    filled.rows![0][1] = ''
    expect(mergeBorderlessCells(filled)).toBeUndefined()
    expect(mergeBorderlessCells(table(1, 2, [], { cellBorders: borderless }))).toBeUndefined()
    const topBorder = table(1, 2, [], { cellBorders: { ...borderless, '0:1:t': 0 } })
    topBorder.rows![0][1] = ''
    expect(mergeBorderlessCells(topBorder)).toBeUndefined()
  })

  it('joins down columns too, growing an existing merge', () => {
    const t = table(3, 1, [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }], { cellBorders: { '0:0:b': 0, '2:0:t': 0 } })
    t.rows![2][0] = ''
    expect(mergeBorderlessCells(t)!.merges).toEqual([{ r: 0, c: 0, rowSpan: 3, colSpan: 1 }])
  })
})
