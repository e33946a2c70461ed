// The cell panel's fields: what each writes for a cell selection, its floors and refusals.
import { describe, expect, it } from 'vitest'
import { normaliseBlock } from '../../src/model/blockNormalise'
import type { BlockRecord } from '../../src/model/types'
import {
  cellHeading, cellNamePatch, cellShadeOf, cellShadePatch, cellFillPatch, cellTextFlagPatch, columnWidthPatch, columnWidthShown,
  rowHeightPatch, rowHeightShown, rowSpacersPatch,
} from '../../src/props/cellPanelRules'

const grid = (rows: number, cols: number) => Array.from({ length: rows }, () => Array<string>(cols).fill(''))
const table = (extra: Record<string, unknown> = {}) =>
  normaliseBlock({ id: 't', kind: 'table', layout: 'float', x: 0, y: 0, w: 60, h: 30, rows: grid(3, 3), colWidths: [20, 20, 20], rowHeights: [10, 10, 10], ...extra }) as BlockRecord
const one = (r: number, c: number) => ({ r1: r, c1: c, r2: r, c2: c })

describe('the heading', () => {
  it.each([
    [one(0, 0), '第 1 行 · 第 1 列'],
    [{ r1: 0, c1: 1, r2: 2, c2: 1 }, '第 1~3 行 · 第 2 列'],
  ])('%o reads %s', (sel, text) => expect(cellHeading(sel)).toBe(text))
})

describe('cell names', () => {
  it('a name another cell carries is taken away from that cell; a merge is named at its anchor', () => {
    const t = table({ cellNames: { '0:0': '甲', '2:2': '乙' }, merges: [{ r: 1, c: 1, rowSpan: 2, colSpan: 1 }] })
    expect(cellNamePatch(t, one(2, 1), ' 乙 ')).toEqual({ cellNames: { '0:0': '甲', '1:1': '乙' } })
    expect(cellNamePatch(t, one(0, 0), '')).toEqual({ cellNames: { '2:2': '乙' } })
    expect(cellNamePatch(table({ cellNames: { '0:0': '甲' } }), one(0, 0), '  ')).toEqual({ cellNames: null })
  })
})

describe('wrapping and shrinking', () => {
  it('apply to every cell of the rectangle and drop entries that become empty', () => {
    const t = table({ cellTextStyles: { '0:0': { autoWrap: false }, '0:1': { autoWrap: false, bold: true } } })
    const sel = { r1: 0, c1: 0, r2: 0, c2: 1 }
    expect(cellTextFlagPatch(t, sel, 'autoWrap', true)).toEqual({ cellTextStyles: { '0:1': { bold: true } } })
    expect(cellTextFlagPatch(t, sel, 'autoFit', true).cellTextStyles).toEqual({ '0:0': { autoWrap: false, autoFit: true }, '0:1': { autoWrap: false, bold: true, autoFit: true } })
    expect(cellTextFlagPatch(table(), one(0, 0), 'autoFit', false)).toEqual({ cellTextStyles: null })
  })
})

describe('blank rows', () => {
  it('set the selected rows in a full-length list, null once no flag is left', () => {
    expect(rowSpacersPatch(table(), { r1: 1, c1: 0, r2: 2, c2: 2 }, true)).toEqual({ rowSpacers: [false, true, true] })
    expect(rowSpacersPatch(table({ rowSpacers: [false, true] }), { r1: 1, c1: 0, r2: 1, c2: 2 }, false)).toEqual({ rowSpacers: null })
  })
})

describe('column width', () => {
  it.each<[string, Record<string, unknown>, { r1: number; c1: number; r2: number; c2: number }, string, 'mm' | '%', number[] | null]>([
    ['takes the change from the column right of the selection', {}, one(0, 0), '30', 'mm', [30, 10, 20]],
    ['never narrows that column below 4 mm', {}, one(0, 0), '50', 'mm', [50, 4, 20]],
    ['at the last column takes from the column left of the selection', {}, one(0, 2), '28', 'mm', [20, 12, 28]],
    ['a share of the table width', {}, { r1: 0, c1: 0, r2: 0, c2: 1 }, '25', '%', [15, 15, 30]],
    ['equal shares when the stored widths do not match the columns', { colWidths: [10] }, one(0, 1), '10', 'mm', [20, 10, 30]],
    ['a column is at least 4 mm', {}, one(0, 0), '1', 'mm', [4, 36, 20]],
    ['0 is refused', {}, one(0, 0), '0', 'mm', null],
    ['no number is refused', {}, one(0, 0), 'x', 'mm', null],
  ])('%s', (_, extra, sel, text, unit, widths) => {
    const patch = columnWidthPatch(table(extra), sel, text, unit)
    expect(patch === null ? null : patch.colWidths).toEqual(widths)
  })

  it('shows the first selected column in mm or as a share', () => {
    const t = table({ colWidths: [15, 15, 30] })
    expect([columnWidthShown(t, one(0, 2), 'mm'), columnWidthShown(t, one(0, 2), '%')]).toEqual([30, 50])
  })
})

describe('row height', () => {
  it('sets the selected rows, clears the uniform height and writes the new table height', () => {
    expect(rowHeightPatch(table(), { r1: 0, c1: 0, r2: 1, c2: 0 }, '12.34', 'mm')).toEqual({ rowHeights: [12.3, 12.3, 10], rowHeight: 0, h: 34.6 })
    expect(rowHeightPatch(table(), one(2, 0), '50', '%')).toEqual({ rowHeights: [10, 10, 15], rowHeight: 0, h: 35 })
    expect(rowHeightPatch(table(), one(2, 0), '-3', 'mm')).toBeNull()
    expect([rowHeightShown(table({ rowHeights: [5, 10, 5] }), one(1, 0), '%'), rowHeightShown(table(), one(1, 0), 'mm')]).toEqual([50, 10])
  })
})

describe('shading', () => {
  it.each<[string, Record<string, unknown>, string, Record<string, unknown>]>([
    ['plain on a cell without colour gives the light grey', {}, '', { cellFills: { '0:0': '#d9d9d9', '0:1': '#d9d9d9' }, cellPatterns: null }],
    ['a pattern on a cell without colour gives the pattern grey', {}, 'grid', { cellFills: { '0:0': '#8c8c8c', '0:1': '#8c8c8c' }, cellPatterns: { '0:0': 'grid', '0:1': 'grid' } }],
    ['a pattern keeps the first cell\'s colour', { cellFills: { '0:0': '#f00' } }, 'dot', { cellFills: { '0:0': '#f00', '0:1': '#f00' }, cellPatterns: { '0:0': 'dot', '0:1': 'dot' } }],
    ['none removes fill and pattern', { cellFills: { '0:0': '#f00', '2:2': '#0f0' }, cellPatterns: { '0:1': 'dot' } }, 'none', { cellFills: { '2:2': '#0f0' }, cellPatterns: null }],
  ])('%s', (_, extra, preset, patch) => {
    expect(cellShadePatch(table(extra), { r1: 0, c1: 0, r2: 0, c2: 1 }, preset)).toEqual(patch)
  })

  it('reads the preset of the first cell and the colour picker sets only fills', () => {
    expect([cellShadeOf(table(), one(0, 0)), cellShadeOf(table({ cellFills: { '0:0': '#f00' } }), one(0, 0)), cellShadeOf(table({ cellPatterns: { '0:0': 'h' } }), one(0, 0))])
      .toEqual(['none', '', 'h'])
    expect(cellFillPatch(table({ cellFills: { '0:0': '#f00' }, cellPatterns: { '0:0': 'h' } }), one(0, 0), '')).toEqual({ cellFills: null })
  })
})
