import { describe, expect, it } from 'vitest'
import {
  dragDivider, dragPlainLine, drawDivider, eraseDivider, mapSelection, normaliseGrid, readPenStroke, reindexDividerStyles,
  snapLinePosition, type PenPoint,
} from '../../src/table'
import { sorted, table } from './fixtures'

describe('dragging a line outside the selection', () => {
  it.each<[string, Parameters<typeof dragPlainLine>[0], number[] | undefined]>([
    ['after the middle the first column grows', { orient: 'v', sizes: [20, 20, 20], index: 0, delta: 5, side: 'after' }, [25, 15, 20]],
    ['before the middle the second column gives way', { orient: 'v', sizes: [20, 20, 20], index: 0, delta: 5, side: 'before' }, [25, 15, 20]],
    ['a column never gets narrower than 6 mm', { orient: 'v', sizes: [20, 20, 20], index: 1, delta: 30, side: 'after' }, [20, 34, 6]],
    ['a pair under 12 mm does not move', { orient: 'v', sizes: [5, 6, 20], index: 0, delta: 1, side: 'after' }, undefined],
    ['rows are scaled back to the table height', { orient: 'h', sizes: [8, 8], index: 0, delta: 2, side: 'after', tableHeight: 20 }, [12.5, 7.5]],
    ['a line past the last band is ignored', { orient: 'v', sizes: [20, 20], index: 1, delta: 2, side: 'after' }, undefined],
  ])('%s', (_name, drag, expected) => {
    expect(dragPlainLine(drag)).toEqual(expected)
  })

  it('snaps to another line within 1.2 mm only', () => {
    expect(snapLinePosition(30.9, [10, 30, 50])).toBe(30)
    expect(snapLinePosition(31.5, [10, 30, 50])).toBe(31.5)
  })
})

describe('dragging a line of the selection', () => {
  const t = table(3, 3, [], { w: 30, colWidths: [10, 10, 10] })
  const base = { orient: 'v' as const, sizes: [10, 10, 10], snap: 0.3, minSize: 6 }

  it('on its edge moves the line over the selected rows only', () => {
    const done = dragDivider(t, { ...base, index: 0, r1: 0, r2: 0, c1: 0, c2: 0, delta: 3, mode: 'edge' })!
    expect(done.patch.colWidths.reduce((a, b) => a + b, 0)).toBeCloseTo(30, 5)
    // Row 0's line moved; rows 1 and 2 keep theirs, so a new grid line and a merge appear.
    expect(done.patch.colWidths).toHaveLength(4)
    expect(done.patch.merges.length).toBeGreaterThan(0)
    expect(done.sel.r1).toBe(0)
  })

  it('inside the selection starts a new line over the affected rows', () => {
    const done = dragDivider(t, { ...base, index: 0, r1: 0, r2: 1, c1: 0, c2: 1, delta: 2, mode: 'inner' })!
    expect(done.patch.colWidths).toHaveLength(4)
    expect(done.patch.rows.map((row) => row.length)).toEqual([4, 4, 4])
  })

  it('changes nothing for a move within the snap distance', () => {
    expect(dragDivider(t, { ...base, index: 0, r1: 0, r2: 0, c1: 0, c2: 0, delta: 0.2, mode: 'edge' })).toBeUndefined()
    expect(dragDivider(t, { ...base, index: 0, r1: 0, r2: 1, c1: 0, c2: 1, delta: 0.2, mode: 'inner' })).toBeUndefined()
  })
})

describe('the table pen', () => {
  // Three rows of 10 mm and two columns of 20 mm, at 4 px per mm.
  const grid = { colX: [0, 20, 40], rowY: [0, 10, 20, 30], pxPerMm: 4 }
  const stroke = (a: PenPoint, b: PenPoint, mode: 'draw' | 'erase' = 'draw') => readPenStroke(grid, a, b, mode)

  it.each<[string, PenPoint, PenPoint, 'draw' | 'erase', object | undefined]>([
    ['a 3 px stroke does nothing', { x: 1, y: 5 }, { x: 1.75, y: 5 }, 'draw', undefined],
    ['a stroke close to a row line snaps to it', { x: 2, y: 10.5 }, { x: 38, y: 10.5 }, 'draw', { orient: 'h', index: 1, from: 0, to: 1 }],
    ['a stroke in the middle of a row splits that row', { x: 2, y: 14 }, { x: 18, y: 14 }, 'draw', { orient: 'h', band: 1, keep: 4, rest: 6, from: 0, to: 0 }],
    ['erasing always snaps to the nearest line', { x: 22, y: 14 }, { x: 38, y: 14 }, 'erase', { orient: 'h', index: 1, from: 1, to: 1 }],
    ['a tall stroke is vertical and covers the rows it crosses', { x: 10, y: 2 }, { x: 10, y: 25 }, 'draw', { orient: 'v', band: 0, keep: 10, rest: 10, from: 0, to: 2 }],
    ['a part under 1 mm would remain: snap to the line', { x: 2, y: 19.5 }, { x: 38, y: 19.5 }, 'draw', { orient: 'h', index: 2, from: 0, to: 1 }],
  ])('%s', (_name, a, b, mode, expected) => {
    expect(stroke(a, b, mode)).toEqual(expected)
  })

  it('drawn along a line, splits merges only over the stroked columns', () => {
    const t = table(2, 2, [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }, { r: 0, c: 1, rowSpan: 2, colSpan: 1 }])
    const s = stroke({ x: 2, y: 10.3 }, { x: 18, y: 10.3 })!
    expect(s).toEqual({ orient: 'h', index: 1, from: 0, to: 0 })
    expect(drawDivider(t, { ...s, sizes: [10, 10] })!.merges).toEqual([{ r: 0, c: 1, rowSpan: 2, colSpan: 1 }])
  })

  it('erasing a line between a single cell and a merge that form no rectangle does nothing', () => {
    const t = table(2, 2, [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }])
    expect(eraseDivider(t.rows!, t.merges, 'v', 1, 0, 0)).toBeUndefined()
  })
})

describe('tidying the grid', () => {
  it('drops unused lines and re-keys divider styles through the removed columns', () => {
    // Columns 1 and 2 are joined in every row: the line between them is unused.
    const t = table(2, 4, [{ r: 0, c: 1, rowSpan: 1, colSpan: 2 }, { r: 1, c: 1, rowSpan: 1, colSpan: 2 }], {
      dividerStyles: { 'v:0': { style: 'dashed' }, 'v:1': { style: 'dotted' }, 'v:2': { style: 'double' }, 'h:0:2-3': { width: 1 } },
    })
    const done = normaliseGrid(t)!
    expect(done.patch.rows[0]).toHaveLength(3)
    expect(done.patch.dividerStyles).toEqual({ 'v:0': { style: 'dashed' }, 'v:1': { style: 'double' }, 'h:0:1-2': { width: 1 } })
    expect(mapSelection({ r1: 0, c1: 2, r2: 1, c2: 3 }, done.rowIndex, done.colIndex)).toEqual({ r1: 0, c1: 2, r2: 1, c2: 2 })
  })

  it('leaves a tidy grid alone', () => {
    expect(normaliseGrid(table(2, 2))).toBeUndefined()
    expect(reindexDividerStyles(null, [0], [0])).toBeNull()
  })
})
