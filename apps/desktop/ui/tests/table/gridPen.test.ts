import { describe, expect, it } from 'vitest'
import { coversExactlyOnce, drawDivider, eraseDivider, SpanIndex } from '../../src/table'
import { sorted, table } from './fixtures'

describe('eraseDivider', () => {
  it('joins the cells on both sides of a line into one merge with their contents', () => {
    const t = table(3, 3)
    const out = eraseDivider(t.rows!, t.merges, 'v', 1, 0, 1, { '1:1': 'name', '0:0': 'keep', '2:2': 'outside' })!
    expect(out.merges).toEqual([{ r: 0, c: 0, rowSpan: 2, colSpan: 2 }])
    expect(out.rows[0][0]).toBe('0,0<br>0,1<br>1,0<br>1,1')
    expect(out.rows[1]).toEqual(['', '', '1,2'])
    expect(out.cellNames).toEqual({ '0:0': 'keep', '2:2': 'outside' })
  })

  it('escapes plain text before joining it with markup, and keeps a single content as it is', () => {
    const t = table(1, 3)
    t.rows![0] = ['a < b', '<b>粗</b>', 'x &amp; y']
    expect(eraseDivider(t.rows!, [], 'v', 1, 0, 0)!.rows[0][0]).toBe('a &lt; b<br><b>粗</b>')
    expect(eraseDivider(t.rows!, [], 'v', 2, 0, 0)!.rows[0][1]).toBe('<b>粗</b><br>x &amp; y')
    t.rows![0] = ['', 'a < b', '']
    expect(eraseDivider(t.rows!, [], 'v', 1, 0, 0)!.rows[0][0]).toBe('a < b')
  })

  it('does nothing when the cells do not fill their box', () => {
    // A 2 by 1 merge beside a single cell: together an L, not a rectangle.
    const t = table(2, 2, [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }])
    expect(eraseDivider(t.rows!, t.merges, 'v', 1, 0, 0)).toBeUndefined()
  })

  it('does nothing inside a merge, on the frame, or outside the table', () => {
    const t = table(2, 2, [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }])
    expect(eraseDivider(t.rows!, t.merges, 'v', 1, 0, 0)).toBeUndefined()
    expect(eraseDivider(t.rows!, t.merges, 'v', 0, 0, 1)).toBeUndefined()
    expect(eraseDivider(t.rows!, t.merges, 'h', 2, 0, 1)).toBeUndefined()
    expect(eraseDivider(t.rows!, t.merges, 'h', 1, 5, 9)).toBeUndefined()
  })

  it('absorbs whole merges on either side and drops empty name maps', () => {
    const t = table(3, 2, [{ r: 1, c: 0, rowSpan: 2, colSpan: 2 }])
    const out = eraseDivider(t.rows!, t.merges, 'h', 1, 0, 1, { '0:1': 'gone' })!
    expect(out.merges).toEqual([{ r: 0, c: 0, rowSpan: 3, colSpan: 2 }])
    expect(out.rows[0][0]).toBe('0,0<br>0,1<br>1,0')
    expect(out.cellNames).toBeNull()
  })
})

describe('drawDivider', () => {
  it('along an existing line cuts only the merges it crosses within the range', () => {
    const t = table(3, 3, [{ r: 0, c: 0, rowSpan: 3, colSpan: 1 }, { r: 0, c: 1, rowSpan: 3, colSpan: 1 }])
    const out = drawDivider(t, { orient: 'h', index: 1, from: 1, to: 2 })!
    expect(sorted(out.merges)).toEqual([{ r: 0, c: 0, rowSpan: 3, colSpan: 1 }, { r: 1, c: 1, rowSpan: 2, colSpan: 1 }])
    expect(drawDivider(t, { orient: 'h', index: 1, from: 2, to: 2 })).toBeUndefined()
  })

  it('inside a band adds a row that shows a line over the range only', () => {
    const t = table(2, 3, [], { cellFills: { '1:0': '#eee' }, cellNames: { '1:2': 'n' } })
    const out = drawDivider(t, { orient: 'h', band: 0, from: 1, to: 1, keep: 3, rest: 5, sizes: [8, 8] })!
    expect(out.rows).toEqual([['0,0', '0,1', '0,2'], ['', '', ''], ['1,0', '1,1', '1,2']])
    expect(sorted(out.merges)).toEqual([{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }, { r: 0, c: 2, rowSpan: 2, colSpan: 1 }])
    expect(out.rowHeights).toEqual([3, 5, 8])
    expect(out.h).toBe(16)
    // Fills of the new row come from the row after it; names only move.
    expect(out.cellFills).toEqual({ '1:0': '#eee', '2:0': '#eee' })
    expect(out.cellNames).toEqual({ '2:2': 'n' })
    expect(coversExactlyOnce(new SpanIndex(3, 3, out.merges).spans, 3, 3)).toBe(true)
  })

  it('extends a band merge outside the range and cuts one that reaches into it', () => {
    const t = table(2, 4, [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }, { r: 0, c: 2, rowSpan: 2, colSpan: 1 }])
    const out = drawDivider(t, { orient: 'h', band: 0, from: 3, to: 3, keep: 4, rest: 4, sizes: [8, 8] })!
    expect(sorted(out.merges)).toEqual([
      { r: 0, c: 0, rowSpan: 2, colSpan: 2 }, { r: 0, c: 2, rowSpan: 3, colSpan: 1 },
    ])
  })

  it('splits a column and scales the widths to the table width', () => {
    const t = table(2, 2, [], { w: 40, colWidths: [20, 20] })
    const out = drawDivider(t, { orient: 'v', band: 1, from: 0, to: 1, keep: 5, rest: 15, sizes: [20, 20] })!
    expect(out.rows).toEqual([['0,0', '0,1', ''], ['1,0', '1,1', '']])
    expect(out.merges).toEqual([])
    expect(out.colWidths).toEqual([20, 5, 15])
    expect(out.rowHeights).toBeUndefined()
  })
})
