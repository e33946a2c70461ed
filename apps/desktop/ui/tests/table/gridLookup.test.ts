import { describe, expect, it } from 'vitest'
import { cellBorderWidths, cellSpanAt, colLineWidth, dividerStyleAt, rowLineWidth } from '../../src/table'
import { table } from './fixtures'

describe('cellSpanAt', () => {
  it('finds the merge covering a cell, else the cell alone', () => {
    const t = table(3, 3, [{ r: 0, c: 1, rowSpan: 2, colSpan: 2 }])
    expect(cellSpanAt(t, 1, 2)).toEqual({ r: 0, c: 1, rowSpan: 2, colSpan: 2 })
    expect(cellSpanAt(t, 2, 2)).toEqual({ r: 2, c: 2, rowSpan: 1, colSpan: 1 })
  })
})

describe('border widths', () => {
  const t = table(3, 3, [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }], {
    borderWidth: 0.3, outerBorderWidth: 0.8, cellBorders: { '1:1:t': 0, '2:2:b': 0.1, '0:1:r': 2 },
  })

  it('gives the outer width on the edge, the inner width inside and an entry over both', () => {
    expect(cellBorderWidths(t, 2, 1)).toEqual({ t: 0.3, b: 0.8, l: 0.3, r: 0.3 })
    expect(cellBorderWidths(t, 2, 2)).toEqual({ t: 0.3, b: 0.1, l: 0.3, r: 0.8 })
    // Any cell of a merge reads the borders of its anchor.
    expect(cellBorderWidths(t, 1, 0)).toEqual({ t: 0.8, b: 0.3, l: 0.8, r: 0.3 })
  })

  it('reads outerBorderWidth 0 as the inner width and never goes below 0', () => {
    const inner = table(2, 2, [], { borderWidth: 0.4, outerBorderWidth: 0, cellBorders: { '0:0:l': -3 } })
    expect(cellBorderWidths(inner, 1, 1)).toEqual({ t: 0.4, b: 0.4, l: 0.4, r: 0.4 })
    expect(cellBorderWidths(inner, 0, 0).l).toBe(0)
  })

  it('gives grid lines the larger side, 0 inside a merge and the frame at the ends', () => {
    expect(rowLineWidth(t, 1, 0)).toBe(0)
    expect(rowLineWidth(t, 1, 1)).toBe(0.3)
    expect(rowLineWidth(t, 0, 1)).toBe(0.8)
    expect(rowLineWidth(t, 3, 2)).toBe(0.1)
    expect(rowLineWidth(t, 9, 2)).toBe(0.1)
    expect(colLineWidth(t, 0, 2)).toBe(2)
    expect(colLineWidth(t, 1, 0)).toBe(0.8)
  })
})

describe('dividerStyleAt', () => {
  const t = table(4, 5, [], {
    dividerStyles: {
      'h:2': { width: 0.5 },
      'h:2:1-3': { width: 1, color: '#f00' },
      'h:0:4-9': { style: 'dashed' },
      'v:1': { width: 2 },
    },
  })

  it('looks up line n by the key of the row above it, the shortest segment winning', () => {
    expect(dividerStyleAt(t, 'h', 3, 2, 2)).toEqual({ width: 1, color: '#f00' })
    expect(dividerStyleAt(t, 'h', 3, 0, 0)).toEqual({ width: 0.5 })
    expect(dividerStyleAt(t, 'h', 3, 0, 1)).toEqual({ width: 1, color: '#f00' })
    expect(dividerStyleAt(t, 'h', 1, 4, 4)).toEqual({ style: 'dashed' })
    expect(dividerStyleAt(t, 'v', 2, 0, 3)).toEqual({ width: 2 })
  })

  it('has no style at the outer frame or on unstyled lines', () => {
    expect(dividerStyleAt(t, 'h', 0, 0, 4)).toBeUndefined()
    expect(dividerStyleAt(t, 'h', 4, 0, 4)).toBeUndefined()
    expect(dividerStyleAt(t, 'h', 2, 0, 4)).toBeUndefined()
    expect(dividerStyleAt(t, 'h', 1, 0, 3)).toBeUndefined()
  })
})
