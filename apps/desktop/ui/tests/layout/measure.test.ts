// @vitest-environment happy-dom
import { afterAll, beforeAll, describe, expect, it } from 'vitest'
import { normaliseBlock } from '../../src/model/blockNormalise'
import {
  autoTextWidth,
  blockHeight,
  cellLinesNeeded,
  dataRowHeight,
  fitScale,
  gridRowHeights,
  lineCount,
  scaledColumnWidths,
  spacerHeights,
  tableHeight,
  textHeight,
  type TextBox,
} from '../../src/layout/pagination'
import { estimateMeasurer, setTextMeasurer } from '../../src/layout/textMeasurer'

beforeAll(() => setTextMeasurer(estimateMeasurer))
afterAll(() => setTextMeasurer(null))

// In the estimate metric a CJK character is one em, others 0.6 em; 10 pt is 3.5278 mm.
const EM10 = (10 * 25.4) / 72
const text = (fields: Record<string, unknown>) => normaliseBlock({ kind: 'text', fontSize: 10, padding: 1, ...fields })

describe('automatic text width', () => {
  it.each([
    ['CJK text: content + 1 + both paddings, rounded up', { text: '测试文字' }, undefined, 17.2],
    ['letter spacing per character', { text: '测试', letterSpacing: 1 }, undefined, 12.1],
    ['runs at their own size', { text: '<span style="font-size:20pt">测</span>试' }, undefined, 13.6],
    ['the widest line', { text: '测试<br>测试测试' }, undefined, 17.2],
    ['first-line indent', { text: '测试文字', indent: 5 }, undefined, 22.2],
    ['limited', { text: '测试文字' }, 15, 15],
    ['never below 12 mm', { text: 'ab' }, undefined, 12],
    ['never below 12 mm, even under a smaller limit', { text: '测试文字' }, 5, 12],
  ])('%s', (_name, fields, limit, width) => {
    expect(autoTextWidth(text(fields), limit)).toBeCloseTo(width, 6)
  })
})

describe('text height', () => {
  const line = EM10 * 1.45
  it.each([
    ['wrapped lines at the inner width', { text: '测试文字测试', w: 20 }, 2 * line + 2],
    ['no wrapping', { text: '测试文字测试', w: 20, autoWrap: false }, line + 2],
    ['line height factor and paragraph space', { text: '测试', w: 20, lineHeight: 2, spaceBefore: 1, spaceAfter: 2 }, EM10 * 2 + 3 + 2],
    ['a trailing line break adds no line', { text: '测试\n', w: 20 }, line + 2],
    ['an empty text is one line', { text: '', w: 20 }, line + 2],
    ['the largest run sets the line height', { text: '<span style="font-size:20pt">测</span>试', w: 40 }, 2 * EM10 * 1.45 + 2],
    ['an auto-fit text shrinks its line', { text: '测试文字', w: 14, padding: 0, autoWrap: false, autoFit: true }, EM10 * 0.97 * 1.45],
  ])('%s', (_name, fields, height) => {
    expect(textHeight(text(fields))).toBeCloseTo(height, 6)
  })

  it('a fixed height is kept; other kinds use their box or 10 mm', () => {
    expect(blockHeight(text({ text: '测试文字测试', w: 20, h: 3, fixedHeight: true }))).toBe(3)
    expect(blockHeight(normaliseBlock({ kind: 'image', h: 0 }))).toBe(10)
    expect(blockHeight(normaliseBlock({ kind: 'shape', h: 0.5 }))).toBe(1)
    expect(blockHeight(normaliseBlock({ kind: 'shape', h: 7 }))).toBe(7)
  })
})

describe('line count and shrink to fit', () => {
  const box = (fields: Partial<TextBox>): TextBox => ({
    text: '',
    width: 20,
    height: 6,
    fontPt: 10,
    family: 'SimSun',
    letterSpacing: 0,
    lineHeight: 0,
    scaleX: 1,
    scaleY: 1,
    wrap: true,
    ...fields,
  })

  it.each([
    ['greedy characters', { text: '一二三四五六七八九十甲乙', width: 4 * EM10 + 0.5 }, 3],
    ['empty source lines count one', { text: 'a\n\nb' }, 3],
    ['a character wider than the box stays on its line', { text: '一二', width: 1 }, 2],
    ['letter spacing and glyph scale widen characters', { text: '一二三四', width: 4 * EM10 + 0.5, letterSpacing: 0.2, scaleX: 1 }, 2],
    ['horizontal scale', { text: '一二三四五', width: 4 * EM10 + 0.5, scaleX: 0.8 }, 1],
  ])('%s', (_name, fields, lines) => {
    expect(lineCount(box(fields))).toBe(lines)
  })

  it.each([
    ['text that fits', { text: '测试' }, 1],
    ['blank text', { text: '  ', width: 1 }, 1],
    ['a box without size', { text: '测试文字', width: 0 }, 1],
    ['a wide line, not wrapping', { text: '测试文字', width: 10, wrap: false }, 0.69],
    ['never below the minimum', { text: '测试文字', width: 2, wrap: false }, 0.5],
    ['a tall line, not wrapping', { text: '测', width: 50, height: 3, wrap: false }, 0.69],
    ['wrapping: the largest tested factor that fits', { text: '一二三四五六七八' }, 0.7],
  ])('%s', (_name, fields, factor) => {
    expect(fitScale(box(fields))).toBe(factor)
  })
})

describe('table metrics', () => {
  const table = (fields: Record<string, unknown>) =>
    normaliseBlock({ kind: 'table', rows: [['a', 'b'], ['', ''], ['', '']], ...fields })

  it.each([
    ['the block height shared', { h: 30 }, undefined, [10, 10, 10]],
    ['own heights where set', { h: 30, rowHeights: [5, 0, 7] }, undefined, [5, 10, 7]],
    ['the uniform row height first', { h: 30, rowHeight: 4 }, undefined, [4, 4, 4]],
    ['5 mm without any height', { h: 0 }, undefined, [5, 5, 5]],
    ['a given height', { h: 30 }, 12, [4, 4, 4]],
  ])('grid rows: %s', (_name, fields, height, rows) => {
    expect(gridRowHeights(table(fields), height)).toEqual(rows)
  })

  it('data rows and spacers follow the font size, tables add their spacers', () => {
    expect(dataRowHeight(table({ rowHeight: 6.26 }))).toBe(6.3)
    expect(dataRowHeight(table({}))).toBe(7.8)
    expect(dataRowHeight(table({ fontSize: 5 }))).toBe(5)
    expect(spacerHeights(table({ rowSpacers: [false, true, false] }))).toEqual([0, 5.6, 0])
    expect(spacerHeights(table({ fontSize: 6, rowSpacers: [true, false, false] }))).toEqual([4, 0, 0])
    expect(tableHeight(table({ h: 30, rowSpacers: [false, true, false] }))).toBeCloseTo(35.6, 6)
    expect(tableHeight(normaliseBlock({ kind: 'table', rows: [] }))).toBe(0)
  })

  it('column widths are scaled to the table width', () => {
    expect(scaledColumnWidths(table({ w: 80, colWidths: [10, 30] }), 2)).toEqual([20, 60])
    expect(scaledColumnWidths(table({ w: 80, colWidths: [10, 30, 5] }), 2)).toEqual([40, 40])
    expect(scaledColumnWidths(table({ w: 0 }), 2)).toEqual([5, 5])
  })

  it('cell lines: the most any wrapping cell needs, shrinking and unwrapped cells excluded', () => {
    const long = '一二三四五六七八九十甲乙'
    const widths = [4 * EM10 * 1.05 + 1.6, 4 * EM10 * 1.05 + 1.6]
    const t = table({ fontSize: 10, cellTextStyles: { '1:1': { autoFit: true }, '2:1': { autoWrap: false } } })
    expect(cellLinesNeeded(t, [long, ''], 1, widths)).toBe(3)
    expect(cellLinesNeeded(t, ['', long], 1, widths)).toBe(1)
    expect(cellLinesNeeded(t, ['', long], 2, widths)).toBe(1)
    expect(cellLinesNeeded(t, ['', long], 0, widths)).toBe(3)
    expect(cellLinesNeeded(t, [long, long], 0, widths, 1, 1)).toBe(3)
    expect(cellLinesNeeded(t, [long, ''], 0, widths, 1, 1)).toBe(1)
  })
})
