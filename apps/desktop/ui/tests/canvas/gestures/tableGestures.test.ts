import { describe, expect, it } from 'vitest'
import type { BlockRecord } from '../../../src/model/types'
import { normaliseBlock } from '../../../src/model/blockNormalise'
import type { CellSelection, CellSpan } from '../../../src/table'
import { axisSelecting } from '../../../src/canvas/gestures/axisSelecting'
import { bandAt } from '../../../src/table/tablePen'
import { cellSelecting, type CellPress } from '../../../src/canvas/gestures/cellSelecting'
import { lineDragging, lineDragStep, type LineDragStart } from '../../../src/canvas/gestures/lineDragging'
import { penBar, penPatch, penStroke, type PenLine } from '../../../src/canvas/gestures/penStroke'
import { edgeButtonAt } from '../../../src/canvas/blocks/table/useEdgeButtons'
import { drive } from './gestureFixture'

const cell = (r: number, c: number, rowSpan = 1, colSpan = 1): CellSpan => ({ r, c, rowSpan, colSpan })
const grid3 = (fields: Partial<BlockRecord> = {}): BlockRecord =>
  normaliseBlock({ id: 't', kind: 'table', x: 0, y: 0, w: 60, h: 30, rows: [['a', 'b', 'c'], ['d', 'e', 'f'], ['g', 'h', 'i']], colWidths: [20, 20, 20], rowHeights: [10, 10, 10], ...fields } as never)

describe('selecting cells with the pointer', () => {
  /** Presses `press`, enters the cells `over` in turn and releases; what was selected on the way. */
  function run(press: Partial<CellPress> & { span: CellSpan }, over: CellSpan[], current: CellSelection | null = null, allowed = (_s: CellSelection) => true) {
    const selected: CellSelection[] = []
    let dropped = 0
    const g = cellSelecting({ inText: false, shift: false, modifier: false, ...press }, current, { select: (s) => selected.push(s), dropTextSelection: () => dropped++, allowed })
    const d = drive(g)
    const dragging = [g.dragging()]
    for (const span of over) {
      g.over(span)
      dragging.push(g.dragging())
    }
    d.up()
    return { selected, dropped, dragging }
  }

  it.each<[string, () => ReturnType<typeof run>, CellSelection[], number, boolean[]]>([
    ['a press on the text selects that cell and leaves the caret to it', () => run({ span: cell(0, 0), inText: true }, [cell(0, 0)]), [{ r1: 0, c1: 0, r2: 0, c2: 0 }], 0, [false, false]],
    ['entering another cell turns it into a range from the pressed cell', () => run({ span: cell(0, 0), inText: true }, [cell(1, 1), cell(1, 2)]),
      [{ r1: 0, c1: 0, r2: 0, c2: 0 }, { r1: 0, c1: 0, r2: 1, c2: 1 }, { r1: 0, c1: 0, r2: 1, c2: 2 }], 1, [false, true, true]],
    ['a press beside the text drags a range at once', () => run({ span: cell(1, 1) }, [cell(0, 0)]), [{ r1: 1, c1: 1, r2: 1, c2: 1 }, { r1: 1, c1: 1, r2: 0, c2: 0 }], 0, [true, true]],
    ['with a modifier a press on the text drags a range too', () => run({ span: cell(0, 0), inText: true, modifier: true }, []), [{ r1: 0, c1: 0, r2: 0, c2: 0 }], 0, [true]],
    ['Shift stretches the current selection to the pressed cell', () => run({ span: cell(2, 2), shift: true, modifier: true }, [], { r1: 0, c1: 1, r2: 0, c2: 1 }), [{ r1: 0, c1: 1, r2: 2, c2: 2 }], 0, [true]],
    ['a merged cell entered is taken whole', () => run({ span: cell(0, 0) }, [cell(1, 1, 2, 2)]), [{ r1: 0, c1: 0, r2: 0, c2: 0 }, { r1: 0, c1: 0, r2: 2, c2: 2 }], 0, [true, true]],
    ['a range that may not be selected leaves the selection as it was', () => run({ span: cell(0, 0) }, [cell(2, 2)], null, (s) => s.r2 < 2), [{ r1: 0, c1: 0, r2: 0, c2: 0 }], 0, [true, true]],
  ])('%s', (_name, go, selected, dropped, dragging) => {
    const got = go()
    expect(got.selected).toEqual(selected)
    expect(got.dropped).toBe(dropped)
    expect(got.dragging).toEqual(dragging)
  })
})

describe('selecting rows or columns from the edge', () => {
  it.each<[number, number]>([[-3, 0], [0, 0], [9.9, 0], [10, 1], [25, 2], [30, 2], [99, 2]])('the band at %d mm is %d', (pos, band) => {
    expect(bandAt([0, 10, 20, 30], pos)).toBe(band)
  })

  it('runs from the pressed row to the one under the pointer, ignoring moves once the grid is gone', () => {
    const picked: [number, number][] = []
    let gone = false
    const g = drive(axisSelecting(1, { along: (e) => (gone ? null : e.clientY / 2), lines: () => [0, 10, 20, 30], select: (a, b) => picked.push([a, b]) }))
    g.move(0, 50).move(0, 10)
    gone = true
    g.move(0, 60).up()
    expect(picked).toEqual([[1, 1], [1, 2], [1, 0]])
  })
})

describe('dragging a table line by its grip', () => {
  const start = (fields: Partial<LineDragStart> = {}): LineDragStart => ({
    table: grid3(), orient: 'v', index: 0, inSelection: false, side: 'after', sizes: [20, 20, 20], sel: null, pxPerMm: 4, ...fields,
  })

  it.each<[string, LineDragStart, number, Partial<BlockRecord> | null]>([
    ['a line outside the selection trades width between its columns', start(), 5, { colWidths: [25, 15, 20] }],
    ['a row line trades height and drops the uniform row height', start({ orient: 'h', sizes: [10, 10, 10] }), 2, { rowHeights: [12, 8, 10], rowHeight: 0 }],
    ['a move that would squeeze a column under its minimum is no draft', start({ sizes: [5, 6, 20] }), 1, null],
  ])('%s', (_name, s, travel, draft) => {
    expect(lineDragStep(s, travel).draft).toEqual(draft)
  })

  it("moves a line on the selection's edge over the selected rows only, and the selection follows", () => {
    const step = lineDragStep(start({ inSelection: true, sel: { r1: 0, c1: 0, r2: 0, c2: 0 } }), 3)
    // Only row 0's line moved, so the grid gains a column and the rows below get merges.
    expect(step.draft?.colWidths).toHaveLength(4)
    expect((step.draft?.merges ?? []).length).toBeGreaterThan(0)
    expect(step.sel).toMatchObject({ r1: 0, r2: 0 })
  })

  it('snaps a line moved over the selection to another line within 1.2 mm', () => {
    const sel = { r1: 0, c1: 1, r2: 0, c2: 1 }
    // The selection's right edge (at 40) dragged 19 mm lands on 59 and snaps to the table's edge at 60.
    const snapped = lineDragStep(start({ index: 1, inSelection: true, sel }), 19)
    const exact = lineDragStep(start({ index: 1, inSelection: true, sel }), 20)
    expect(snapped.draft).not.toBeNull()
    expect(snapped.draft).toEqual(exact.draft)
  })

  it.each<[string, number, boolean]>([
    ['a travel of 2 px leaves the line chosen', 2, false],
    ['a travel of 3 px is a move', 3, true],
  ])('%s', (_name, px, moved) => {
    const drafts: (Partial<BlockRecord> | null)[] = []
    const released: [boolean, Partial<BlockRecord> | null][] = []
    drive(lineDragging(start(), 100, { draft: (d) => drafts.push(d), select: () => {}, release: (m, d) => released.push([m, d]) })).move(100 + px, 0).up()
    expect(released.map(([m]) => m)).toEqual([moved])
    // The draft shown is dropped on release; the release carries it.
    expect(drafts.at(-1)).toBeNull()
    expect(released[0][1]).toEqual(drafts[0])
  })

  it('dropped mid-way it clears its draft and applies nothing', () => {
    const drafts: (Partial<BlockRecord> | null)[] = []
    let released = 0
    drive(lineDragging(start(), 0, { draft: (d) => drafts.push(d), select: () => {}, release: () => released++ })).move(40, 0).cancel()
    expect([drafts.length > 1, drafts.at(-1), released]).toEqual([true, null, 0])
  })
})

describe('the table pen', () => {
  const grid = () => ({ colX: [0, 20, 40, 60], rowY: [0, 10, 20, 30], pxPerMm: 4 })

  it.each<[string, PenLine, Record<string, string>]>([
    ['a mostly horizontal stroke shows a horizontal bar', { x1: 10, y1: 40, x2: 100, y2: 44 }, { left: '10px', top: '39px', width: '90px', height: '2px' }],
    ['a stroke drawn upwards shows a vertical bar from its top', { x1: 80, y1: 100, x2: 82, y2: 20 }, { left: '79px', top: '20px', width: '2px', height: '80px' }],
  ])('%s', (_name, line, bar) => {
    expect(penBar(line)).toEqual(bar)
  })

  function stroke(mode: 'draw' | 'erase', from: [number, number], to: [number, number]) {
    const lines: (PenLine | null)[] = []
    const strokes: unknown[] = []
    drive(penStroke({ left: 100, top: 100 }, from[0], from[1], mode, grid, { line: (l) => lines.push(l), stroke: (s) => strokes.push(s) }))
      .move(100 + to[0], 100 + to[1])
      .up()
    return { lines, stroke: strokes[0] as Parameters<typeof penPatch>[2] | undefined }
  }

  it('shows the stroke from the press and reads it against the grid on release', () => {
    // Across row 1's middle, from column 0 into column 2: a new line splitting row 1.
    const { lines, stroke: s } = stroke('draw', [4, 60], [236, 60])
    expect(lines).toEqual([{ x1: 4, y1: 60, x2: 4, y2: 60 }, { x1: 4, y1: 60, x2: 236, y2: 60 }, null])
    expect(s).toMatchObject({ orient: 'h', band: 1 })
    expect(penPatch(grid3(), 'draw', s!, () => [20, 20, 20])?.rows).toHaveLength(4)
  })

  it('reads a stroke under 4 px as no line', () => {
    expect(stroke('draw', [40, 40], [42, 41]).stroke).toBeUndefined()
  })

  it('erases a line along its stroke, merging the cells beside it', () => {
    // Down the line between columns 0 and 1 over rows 0 and 1.
    const { stroke: s } = stroke('erase', [80, 4], [80, 76])
    expect(s).toMatchObject({ orient: 'v', index: 1 })
    expect(penPatch(grid3(), 'erase', s!, () => [])?.merges).toEqual([{ r: 0, c: 0, rowSpan: 2, colSpan: 2 }])
  })
})

describe('the buttons at the table edges', () => {
  const L = { rowY: [0, 10, 20, 30], colX: [0, 20, 40, 60], rowHeights: [10, 10, 10], colWidths: [20, 20, 20] }
  it.each<[string, number, number, boolean, ReturnType<typeof edgeButtonAt>]>([
    ['near an inner row line: insert a row there', 100, 42, false, { kind: 'row-insert', index: 1, x: -10, y: 40 }],
    ['near an inner column line: insert a column there', 84, 100, false, { kind: 'col-insert', index: 1, x: 80, y: -10 }],
    ['a data table takes no inserts: the left strip selects the row', 10, 42, true, { kind: 'row-select', index: 1, x: -10, y: 60 }],
    ['the top strip selects the column', 130, 8, false, { kind: 'col-select', index: 1, x: 120, y: -10 }],
    ['inside the grid: none', 130, 60, false, null],
  ])('%s', (_name, x, y, data, expected) => {
    expect(edgeButtonAt(L, 4, 3, x, y, data)).toEqual(expected)
  })
})
