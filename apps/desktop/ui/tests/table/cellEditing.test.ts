import { describe, expect, it } from 'vitest'
import {
  coversExactlyOnce, mergeCells, nextCell, pasteCells, pasteInsertCells, pasteIntoFillCells, rowColumnEdit, SpanIndex,
  spanSelection, splitCells, widenToMerges, type CellDirection,
} from '../../src/table'
import { sorted, table } from './fixtures'

/** 3 by 4: a 2 by 2 merge at (0, 1) and a vertical merge over rows 1–2 of column 3. */
const merged = () => table(3, 4, [{ r: 0, c: 1, rowSpan: 2, colSpan: 2 }, { r: 1, c: 3, rowSpan: 2, colSpan: 1 }])

describe('moving between cells', () => {
  it.each<[string, number, number, CellDirection, [number, number, number, number] | undefined]>([
    ['right into a merge selects all of it', 0, 0, 'right', [0, 1, 1, 2]],
    ['right out of a merge starts beyond it', 0, 1, 'right', [0, 3, 0, 3]],
    ['from a covered cell of a merge, right, leaves the whole merge', 1, 2, 'right', [1, 3, 2, 3]],
    ['down out of a vertical merge', 1, 3, 'down', undefined],
    ['down into a merge from above its lower row', 0, 3, 'down', [1, 3, 2, 3]],
    ['up from below a merge lands on its owner', 2, 1, 'up', [0, 1, 1, 2]],
    ['left from the first column stays put', 2, 0, 'left', undefined],
  ])('%s', (_name, r, c, direction, expected) => {
    const target = nextCell(merged(), r, c, direction)
    const sel = target ? spanSelection(target) : undefined
    expect(sel ? [sel.r1, sel.c1, sel.r2, sel.c2] : undefined).toEqual(expected)
  })

  it('skips cells that take no typing and stays put when none is left', () => {
    const t = table(1, 4)
    expect(nextCell(t, 0, 0, 'right', (_r, c) => c === 3)).toEqual({ r: 0, c: 3, rowSpan: 1, colSpan: 1 })
    expect(nextCell(t, 0, 0, 'right', () => false)).toBeUndefined()
  })

  it('widens a selection until no merge is cut, across chains of merges', () => {
    expect(widenToMerges(merged().merges, { r1: 0, c1: 0, r2: 0, c2: 1 })).toEqual({ r1: 0, c1: 0, r2: 1, c2: 2 })
    // A selection touching both merges takes in the second through the first.
    expect(widenToMerges(merged().merges, { r1: 1, c1: 2, r2: 1, c2: 3 })).toEqual({ r1: 0, c1: 1, r2: 2, c2: 3 })
  })
})

describe('merging and splitting', () => {
  it('joins the non-blank contents into the top-left cell and shrinks the selection to it', () => {
    const t = table(2, 2, [], { cellNames: { '0:1': 'x', '1:1': 'y', '0:0': 'keep' }, cellFlow: { '1:0': true } })
    const done = mergeCells(t, { r1: 1, c1: 1, r2: 0, c2: 0 })!
    expect(done.patch.rows).toEqual([['0,0<br>0,1<br>1,0<br>1,1', ''], ['', '']])
    expect(done.patch.merges).toEqual([{ r: 0, c: 0, rowSpan: 2, colSpan: 2 }])
    expect(done.patch.cellNames).toEqual({ '0:0': 'keep' })
    expect(done.patch.cellFlow).toBeNull()
    expect(done.selection).toEqual({ r1: 0, c1: 0, r2: 0, c2: 0 })
  })

  it('escapes plain texts before joining them, so typed angle brackets stay text', () => {
    const t = table(1, 3, [], { rows: [['x<1 & y>0', '', '<i>rich</i>']] })
    expect(mergeCells(t, { r1: 0, c1: 0, r2: 0, c2: 2 })!.patch.rows[0][0]).toBe('x&lt;1 &amp; y&gt;0<br><i>rich</i>')
  })

  it('refuses a single cell and a selection cutting through a merge', () => {
    expect(mergeCells(merged(), { r1: 2, c1: 0, r2: 2, c2: 0 })).toBeUndefined()
    expect(mergeCells(merged(), { r1: 0, c1: 0, r2: 0, c2: 1 })).toBeUndefined()
  })

  it('replaces merges inside the selection by one', () => {
    const done = mergeCells(merged(), { r1: 0, c1: 1, r2: 2, c2: 3 })!
    expect(sorted(done.patch.merges)).toEqual([{ r: 0, c: 1, rowSpan: 3, colSpan: 3 }])
  })

  it('splits only merges touching the selection and reports none touched', () => {
    expect(splitCells(merged(), { r1: 2, c1: 2, r2: 2, c2: 3 })).toEqual({ merges: [{ r: 0, c: 1, rowSpan: 2, colSpan: 2 }] })
    expect(splitCells(merged(), { r1: 2, c1: 0, r2: 2, c2: 0 })).toBeUndefined()
  })
})

describe('rows and columns around merges', () => {
  it.each<[string, Parameters<typeof rowColumnEdit>[1], [number, number, number, number], number, number, object[]]>([
    ['a row inserted inside a merge grows it', 'row-below', [0, 0, 0, 0], 4, 4, [{ r: 0, c: 1, rowSpan: 3, colSpan: 2 }, { r: 2, c: 3, rowSpan: 2, colSpan: 1 }]],
    ['a row inserted above a merge moves it', 'row-above', [0, 0, 0, 0], 4, 4, [{ r: 1, c: 1, rowSpan: 2, colSpan: 2 }, { r: 2, c: 3, rowSpan: 2, colSpan: 1 }]],
    ['a column inserted inside a merge grows it', 'col-left', [0, 2, 0, 2], 3, 5, [{ r: 0, c: 1, rowSpan: 2, colSpan: 3 }, { r: 1, c: 4, rowSpan: 2, colSpan: 1 }]],
    ['deleting a row that a merge covers drops that merge', 'row-del', [1, 0, 1, 0], 2, 4, []],
    ['deleting the last column drops the merge on it only', 'col-del', [0, 3, 0, 3], 3, 3, [{ r: 0, c: 1, rowSpan: 2, colSpan: 2 }]],
  ])('%s', (_name, edit, [r1, c1, r2, c2], rows, cols, merges) => {
    const done = rowColumnEdit(merged(), edit, { r1, c1, r2, c2 })!
    expect([done.rows.length, done.rows[0].length]).toEqual([rows, cols])
    expect(sorted(done.merges)).toEqual(merges)
    expect(coversExactlyOnce(new SpanIndex(rows, cols, done.merges).spans, rows, cols)).toBe(true)
  })

  it('moves styles and names with the rows, copies the styles of the row at the insertion, and keeps heights adding up', () => {
    const t = table(2, 2, [], {
      rowHeights: [6, 9], cellFills: { '1:0': '#f00' }, cellNames: { '1:1': 'n' }, rowSpacers: [false, true],
    } as never)
    const done = rowColumnEdit(t, 'row-above', { r1: 1, c1: 0, r2: 1, c2: 0 })!
    expect(done.rows).toEqual([['0,0', '0,1'], ['', ''], ['1,0', '1,1']])
    expect(done.rowHeights).toEqual([6, 9, 9])
    expect(done.h).toBe(24)
    expect(done.cellFills).toEqual({ '1:0': '#f00', '2:0': '#f00' })
    expect(done.cellNames).toEqual({ '2:1': 'n' })
    expect(done.rowSpacers).toEqual([false, false, true])
  })

  it('refuses to delete every row or every column', () => {
    expect(rowColumnEdit(table(2, 2), 'row-del', { r1: 0, c1: 0, r2: 1, c2: 0 })).toBeUndefined()
    expect(rowColumnEdit(table(2, 2), 'col-del', { r1: 0, c1: 0, r2: 0, c2: 1 })).toBeUndefined()
  })

  it('gives a new column the width of the first selected column and keeps the table width', () => {
    const t = table(1, 2, [], { colWidths: [30, 10], w: 40 })
    expect(rowColumnEdit(t, 'col-right', { r1: 0, c1: 0, r2: 0, c2: 0 })!.colWidths).toEqual([17.14, 17.14, 5.71])
  })
})

describe('pasting cells', () => {
  const block3 = [['a', 'b', 'c'], ['d', 'e', 'f'], ['g', 'h', 'i']]

  it('grows a table to hold the whole clipboard and keeps its width', () => {
    const done = pasteCells(table(2, 2), block3, { r1: 1, c1: 1, r2: 1, c2: 1 })!
    expect(done.patch.rows).toEqual([['0,0', '0,1', '', ''], ['1,0', 'a', 'b', 'c'], ['', 'd', 'e', 'f'], ['', 'g', 'h', 'i']])
    expect(done.patch.colWidths).toEqual([5, 5, 5, 5])
    expect(done.selection).toEqual({ r1: 1, c1: 1, r2: 3, c2: 3 })
  })

  it('in fill mode writes only editable cells that no merge covers, and reports no change as none', () => {
    const t = table(2, 2, [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }])
    const done = pasteIntoFillCells(t, [['x', 'y'], ['z', 'w']], { r1: 0, c1: 0, r2: 0, c2: 0 }, () => true)!
    expect(done.patch.rows).toEqual([['x', ''], ['z', 'w']])
    expect(pasteIntoFillCells(t, [['0,0']], { r1: 0, c1: 0, r2: 0, c2: 0 }, () => true)).toBeUndefined()
    expect(pasteIntoFillCells(t, [['q']], { r1: 1, c1: 0, r2: 1, c2: 0 }, () => false)).toBeUndefined()
  })

  it('inserts copied rows above the selection, moving what was there down', () => {
    const t = table(2, 2, [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }])
    const done = pasteInsertCells(t, [['p', 'q']], { r1: 1, c1: 0, r2: 1, c2: 0 })!
    expect(done.patch.rows).toEqual([['0,0', '0,1'], ['p', 'q'], ['', '1,1']])
    expect(done.patch.merges).toEqual([{ r: 0, c: 0, rowSpan: 3, colSpan: 1 }])
    expect(done.selection).toEqual({ r1: 1, c1: 0, r2: 1, c2: 1 })
  })
})
