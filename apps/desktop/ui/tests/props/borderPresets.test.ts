// The table's border chooser: the state it reads from a table or a cell selection, and the side
// widths each preset and each width field writes.
import { describe, expect, it } from 'vitest'
import { table } from '../table/fixtures'
import { cellBorderWidths } from '../../src/table/borders'
import {
  activePresets, borderStateLabel, cellBorderState, cellPresetPatch, cellWidthPatch, tableBorderState, tablePresetPatch, tableWidthEntry,
  tableWidthPatch, type BorderPresetKey,
} from '../../src/props/borderPresets'
import type { TableLike } from '../../src/table/tableGrid'

const apply = (t: TableLike, patch: Record<string, unknown>): TableLike => ({ ...t, ...patch }) as TableLike
const plain = (extra: Partial<TableLike> = {}) => table(3, 3, [], { borderWidth: 0.26, ...extra })
const none = () => apply(plain(), tablePresetPatch(plain(), 'none'))

describe('the table border state', () => {
  it.each<[string, TableLike, string, BorderPresetKey[]]>([
    ['a table with a border width', plain(), '所有框线', ['all', 'outer', 'top', 'bottom', 'left', 'right', 'h', 'v', 'inner']],
    ['no borders', plain({ borderWidth: 0 }), '无框线', ['none']],
    ['only the outline, twice as wide', plain({ borderWidth: 0, outerBorderWidth: 0.3, cellBorders: edges(0.7) }), '粗外框', ['thick', 'top', 'bottom', 'left', 'right']],
    ['only the outline', plain({ borderWidth: 0, outerBorderWidth: 0.3 }), '外侧框线', ['outer', 'top', 'bottom', 'left', 'right']],
    ['inner lines only', plain({ outerBorderWidth: 0, cellBorders: edges(0) }), '内部框线', ['h', 'v', 'inner']],
    ['top edge and inner rows', plain({ borderWidth: 0, cellBorders: { '0:0:t': 0.3, '0:1:t': 0.3, '0:2:t': 0.3, ...belowRow(0, 0.3), ...belowRow(1, 0.3) } }), '上+内横框线', ['top', 'h']],
  ])('%s', (_, t, label, on) => {
    const state = tableBorderState(t)
    expect(borderStateLabel(state)).toBe(label)
    expect([...activePresets(state)].sort()).toEqual([...on].sort())
  })

  it('a merge hides the boundary inside it: a table of one merged cell has no inner lines', () => {
    const state = tableBorderState(table(2, 2, [{ r: 0, c: 0, rowSpan: 2, colSpan: 2 }]))
    expect([state.h, state.v, state.all]).toEqual([false, false, true])
  })
})

describe('a preset on the whole table', () => {
  it('"所有框线" on a table that already has all borders removes every border', () => {
    const t = { ...plain({ cellBorders: { '0:0:t': 1 } }), borderColor: '#f00' }
    expect(tablePresetPatch(t, 'all')).toEqual({ borderWidth: 0, outerBorderWidth: 0, cellBorders: null, borderColor: '#f00' })
    expect(tablePresetPatch(plain({ borderWidth: 0 }), 'all')).toEqual({ borderWidth: 0.26, outerBorderWidth: 0.26, cellBorders: null, borderColor: '#333' })
  })

  // A table without any width of its own: the thick outline it is given must read back as thick.
  it('"粗外框" writes the thick width on every outer side and a second press takes it away', () => {
    const t = apply(none(), tablePresetPatch(none(), 'thick'))
    expect(t.cellBorders).toEqual(edges(0.53))
    expect(tableBorderState(t).thick).toBe(true)
    expect(tablePresetPatch(t, 'thick')).toEqual({ cellBorders: edges(0) })
  })

  it('an inner preset writes both sides of each boundary at the anchors of a merge', () => {
    const t = table(2, 3, [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }], { borderWidth: 0, outerBorderWidth: 0.5 })
    const borders = tablePresetPatch(t, 'v').cellBorders as Record<string, number>
    // The merge's right side is written once at its anchor; no covered cell carries an entry.
    expect(borders).toEqual({ '0:0:r': 0.26, '0:1:l': 0.26, '1:1:l': 0.26, '0:1:r': 0.26, '0:2:l': 0.26, '1:1:r': 0.26, '1:2:l': 0.26 })
    expect(tableBorderState(apply(t, { cellBorders: borders })).v).toBe(true)
  })

  it('a preset that turns an edge off toggles it', () => {
    const t = plain()
    const off = apply(t, tablePresetPatch(t, 'top'))
    expect([0, 1, 2].map((c) => cellBorderWidths(off, 0, c).t)).toEqual([0, 0, 0])
    expect(tableBorderState(off).t).toBe(false)
    expect(tableBorderState(apply(off, tablePresetPatch(off, 'top'))).t).toBe(true)
  })
})

describe('the outer and inner width fields', () => {
  it.each([
    ['0.26', 0.26],
    ['0.755', 0.76],
    ['abc', 0.26],
    ['-1', 0.26],
    ['', 0.26],
  ])('%s gives %s', (text, width) => expect(tableWidthEntry(text)).toBe(width))

  it('rescales the outer entries only: thick ones to twice the width, the rest to the width', () => {
    const t = plain({ cellBorders: { '0:0:t': 1.2, '0:1:t': 0.3, '0:0:b': 0.3, '2:2:r': 0 } })
    expect(tableWidthPatch(t, 'outer', '0.5')).toEqual({ outerBorderWidth: 0.5, cellBorders: { '0:0:t': 1, '0:1:t': 0.5, '0:0:b': 0.3, '2:2:r': 0 } })
    expect(tableWidthPatch(t, 'inner', '0.3')).toEqual({ borderWidth: 0.3 })
  })
})

describe('a preset on a cell selection', () => {
  const sel = { r1: 1, c1: 1, r2: 2, c2: 2 }

  it('reads only explicit entries: a table width alone shows no borders for the cells', () => {
    expect(cellBorderState(plain(), sel, 0.26).any).toBe(false)
  })

  it('"上框线" sets the top of the selection and the bottom of the row above', () => {
    const t = none()
    const on = apply(t, cellPresetPatch(t, sel, 'top', 0.26))
    expect(on.cellBorders).toMatchObject({ '0:1:b': 0.26, '1:1:t': 0.26, '0:2:b': 0.26, '1:2:t': 0.26 })
    expect(cellBorderState(on, sel, 0.26).t).toBe(true)
    const off = cellPresetPatch(on, sel, 'top', 0.26).cellBorders as Record<string, number>
    expect(['0:1:b', '1:1:t', '0:2:b', '1:2:t'].map((k) => off[k])).toEqual([0, 0, 0, 0])
  })

  it('a selection on the table edge writes no neighbour beyond it', () => {
    const t = none()
    const borders = cellPresetPatch(t, { r1: 0, c1: 0, r2: 0, c2: 0 }, 'left', 0.26).cellBorders
    expect(borders).toEqual({ '0:0:l': 0.26 })
  })

  it('"粗外框" outlines the selection with the thick width; the line width field rescales it', () => {
    const t = none()
    const thick = apply(t, cellPresetPatch(t, sel, 'thick', 0.26))
    const state = cellBorderState(thick, sel, 0.26)
    expect([state.thick, state.outer, state.h]).toEqual([true, false, false])
    expect(thick.cellBorders!['1:1:t']).toBe(0.53)
    expect(cellWidthPatch(thick, sel, 0.3)!.cellBorders).toMatchObject({ '1:1:t': 0.6, '2:2:r': 0.6 })
    expect(cellWidthPatch(thick, sel, 0.5)!.cellBorders).toMatchObject({ '1:1:t': 0.5, '2:2:r': 0.5 })
    expect(cellWidthPatch(apply(t, cellPresetPatch(t, sel, 'none', 0.26)), sel, 0.5)).toBeNull()
  })

  it('"所有框线" sets every side and takes them all away on a second press', () => {
    const t = none()
    const all = apply(t, cellPresetPatch(t, sel, 'all', 0.35))
    expect(cellBorderState(all, sel, 0.35).all).toBe(true)
    expect(Object.values(cellPresetPatch(all, sel, 'all', 0.35).cellBorders as object).every((v) => v === 0)).toBe(true)
  })
})

function edges(width: number): Record<string, number> {
  const out: Record<string, number> = {}
  for (let i = 0; i < 3; i++) {
    out[`0:${i}:t`] = width
    out[`2:${i}:b`] = width
    out[`${i}:0:l`] = width
    out[`${i}:2:r`] = width
  }
  return out
}

function belowRow(r: number, width: number): Record<string, number> {
  const out: Record<string, number> = {}
  for (let c = 0; c < 3; c++) {
    out[`${r}:${c}:b`] = width
    out[`${r + 1}:${c}:t`] = width
  }
  return out
}
