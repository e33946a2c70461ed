import { describe, expect, it } from 'vitest'
import { estimateMeasurer, setTextMeasurer } from '../../src/layout/textMeasurer'
import { paintBlock, RecordingScene, type PaintGroup, type PaintLine, type PaintNode } from '../../src/painter'
import type { LaidOutBlock } from '../../src/layout/pagination/pageRecord'
import { laidOf, ofTag, testContext } from './fixtures'

setTextMeasurer(estimateMeasurer)

function paint(laid: LaidOutBlock): PaintNode[] {
  const scene = new RecordingScene()
  paintBlock(testContext(), scene, { laid, topMm: 0, leftMm: 0 })
  return (scene.nodes[0] as PaintGroup).children
}

/** A 2 by 2 table of 20 by 10 mm, drawn at 4 px per mm. */
const table = (extra: Record<string, unknown> = {}) =>
  laidOf({ id: 'g', kind: 'table', x: 0, y: 0, w: 40, h: 20, rows: [['a', 'b'], ['c', 'd']], colWidths: [20, 20], borderWidth: 0.5, ...extra })

const horizontal = (nodes: PaintNode[]) => ofTag(nodes, 'Line').filter((l) => l.points[1] === l.points[3])
const vertical = (nodes: PaintNode[]) => ofTag(nodes, 'Line').filter((l) => l.points[0] === l.points[2])
const ys = (lines: PaintLine[]) => [...new Set(lines.map((l) => l.points[1]))].sort((a, b) => a - b)
const xs = (lines: PaintLine[]) => [...new Set(lines.map((l) => l.points[0]))].sort((a, b) => a - b)

describe('table frame', () => {
  it('equal outer edges make one inside-aligned frame, and the grid is inset by it', () => {
    const nodes = paint(table())
    const frame = ofTag(nodes, 'Rect').find((r) => r.stroke)
    expect(frame).toMatchObject({ x: 0, y: 0, width: 160, height: 80, strokeWidth: 2, strokeAlign: 'inside', stroke: '#333' })
    // Only the inner lines, at the middle of the inset grid.
    expect(ys(horizontal(nodes))).toEqual([40])
    expect(xs(vertical(nodes))).toEqual([80])
    expect(horizontal(nodes).map((l) => [l.points[0], l.points[2]])).toEqual([[2, 80], [80, 158]])
  })

  it('outer edges of different widths are drawn as grid lines of their own widths', () => {
    const nodes = paint(table({ cellBorders: { '0:0:l': 1, '1:0:b': 0 } }))
    expect(ofTag(nodes, 'Rect').filter((r) => r.stroke)).toEqual([])
    expect(ys(horizontal(nodes))).toEqual([0, 40, 80])
    expect(xs(vertical(nodes))).toEqual([0, 80, 160])
    const left = vertical(nodes).filter((l) => l.points[0] === 0)
    expect(left.map((l) => l.strokeWidth)).toEqual([4, 2])
    // The bottom of cell (1, 0) is 0: no line there; cell (1, 1) keeps its outer width.
    const bottom = horizontal(nodes).filter((l) => l.points[1] === 80)
    expect(bottom.map((l) => [l.points[0], l.strokeWidth])).toEqual([[80, 2]])
  })

  it('inner lines default to 0.26 mm when the table has no line width but a divider style', () => {
    const nodes = paint(table({ borderWidth: 0, dividerStyles: { 'v:0': { style: 'dashed', color: '#f00' } } }))
    expect(horizontal(nodes)).toEqual([])
    const [line] = vertical(nodes)
    expect(line).toMatchObject({ stroke: '#f00', strokeWidth: 0.26 * 4 })
    expect(line.dashPattern).toEqual([4.5 * 1.04, 3.12])
  })
})

describe('table grid', () => {
  const grid3 = (extra: Record<string, unknown> = {}) =>
    laidOf({
      id: 'g', kind: 'table', x: 0, y: 0, w: 31, h: 31, colWidths: [10, 10, 10], borderWidth: 0.5,
      rows: [['合并', '', 'x'], ['', '', 'y'], ['p', 'q', 'r']], merges: [{ r: 0, c: 0, rowSpan: 2, colSpan: 2 }], ...extra,
    })

  it('draws no line inside a merge, and a merged cell text spans its whole range', () => {
    const nodes = paint(grid3())
    // 3 columns of 40 px inside a 2 px frame.
    const atRow1 = horizontal(nodes).filter((l) => l.points[1] === 42)
    expect(atRow1.map((l) => [l.points[0], l.points[2]])).toEqual([[82, 122]])
    const atCol1 = vertical(nodes).filter((l) => l.points[0] === 42)
    expect(atCol1.map((l) => [l.points[1], l.points[3]])).toEqual([[82, 122]])
    const merged = ofTag(nodes, 'Text').find((t) => t.text === '合并')
    expect(merged).toMatchObject({ x: 2 + 4, y: 2, width: 80 - 8, height: 80, verticalAlign: 'middle' })
  })

  it.each([
    ['double', 2, (lines: PaintLine[]) => lines.map((l) => l.points[1])],
    ['wave', 1, (lines: PaintLine[]) => [lines[0].points.length > 20]],
    ['dotted', 1, (lines: PaintLine[]) => lines.map((l) => l.dashPattern)],
    ['unknown', 1, (lines: PaintLine[]) => lines.map((l) => l.dashPattern)],
  ] as const)('a %s divider style', (style, count, look) => {
    const nodes = paint(table({ dividerStyles: { 'h:0:1-1': { style, width: 0.5 } } }))
    const plain = ofTag(nodes, 'Line').filter((l) => l.points[0] < 80 && l.points[1] === 40)
    expect(plain).toHaveLength(1)
    const picked = ofTag(nodes, 'Line').filter((l) => !plain.includes(l) && !vertical(nodes).includes(l))
    expect(picked).toHaveLength(count)
    const expected = { double: [40 - 1.8, 40 + 1.8], wave: [true], dotted: [[2.4, 5.2]], unknown: [undefined] }[style]
    expect(look(picked)).toEqual(expected)
  })

  it.each([
    ['rich text with a line break', '工艺<br>工序'],
    ['plain wrapping text', '工艺工序工艺工序工艺工序工艺工序工艺工序'],
  ])('cuts %s that is taller than its row to the cell, so it never runs over the row line below', (_name, text) => {
    // Rows of 5 mm (20 px): two lines of 10.5 pt do not fit.
    const nodes = paint(table({ rows: [[text, ''], ['', '']], rowHeights: [5, 5], h: 10 }))
    const clips = ofTag(nodes, 'Box').filter((b) => ofTag(b.children as PaintNode[], 'Text').length > 0)
    expect(clips).toHaveLength(1)
    expect(clips[0]).toMatchObject({ x: 2, y: 2, width: 78, height: 18, overflow: 'hide' })
    // The row line under the cell is one whole line.
    expect(horizontal(nodes).filter((l) => l.points[1] === 20).map((l) => [l.points[0], l.points[2]])).toEqual([[2, 80], [80, 158]])
  })

  it.each([
    ['a text that fits stays in the middle of its row', '工艺', 'middle'],
    ['a wrapped text taller than its row shows from its first line', '工艺工序工艺工序工艺工序工艺工序工艺工序', 'top'],
  ])('%s', (_name, text, valign) => {
    const nodes = paint(table({ rows: [[text, ''], ['', '']], rowHeights: [5, 5], h: 10 }))
    expect(ofTag(nodes, 'Text').map((t) => t.verticalAlign)).toEqual([valign])
  })

  it('on screen a thin grid line covers whole device pixels at full width', () => {
    // 0.26 mm at 0.74 zoom is 0.73 px: drawn 1 px wide, centred on a pixel's middle.
    const scene = new RecordingScene()
    const ctx = { ...testContext(), mmpx: (mm: number) => mm * 2.797, devicePx: 1 }
    const laid = laidOf({ id: 'g', kind: 'table', x: 0, y: 0, w: 40, h: 15.9, rows: [['', ''], ['', ''], ['', '']], colWidths: [20, 20], rowHeights: [5.3, 5.3, 5.3], borderWidth: 0.26 })
    paintBlock(ctx, scene, { laid, topMm: 10.13, leftMm: 7.7 })
    const group = scene.nodes[0] as PaintGroup
    const lines = ofTag(group.children, 'Line').filter((l) => l.points[1] === l.points[3])
    expect(lines.length).toBeGreaterThan(0)
    for (const l of lines) {
      expect(l.strokeWidth).toBe(1)
      expect(((group.y as number) + l.points[1]) % 1).toBeCloseTo(0.5)
    }
    const columns = ofTag(group.children, 'Line').filter((l) => l.points[0] === l.points[2])
    expect(columns.length).toBeGreaterThan(0)
    for (const l of columns) expect(((group.x as number) + l.points[0]) % 1).toBeCloseTo(0.5)
  })

  it.each([
    { what: 'pixel ratio 1 at 74 %', devicePx: 1, zoom: 2.797 },
    { what: 'pixel ratio 2 at 100 %', devicePx: 0.5, zoom: 3.78 },
    { what: 'pixel ratio 1 at 200 %', devicePx: 1, zoom: 7.56 },
  ])('on screen the outer frame lies on whole device pixels ($what)', ({ devicePx, zoom }) => {
    const scene = new RecordingScene()
    const ctx = { ...testContext(), mmpx: (mm: number) => mm * zoom, devicePx }
    const laid = laidOf({ id: 'g', kind: 'table', x: 0, y: 0, w: 40.3, h: 15.9, rows: [['', ''], ['', ''], ['', '']], colWidths: [20, 20.3], rowHeights: [5.3, 5.3, 5.3], borderWidth: 0.26 })
    paintBlock(ctx, scene, { laid, topMm: 10.13, leftMm: 7.7 })
    const group = scene.nodes[0] as PaintGroup
    const frame = ofTag(group.children, 'Rect').find((r) => r.stroke)!
    const onGrid = (v: number) => expect(Math.abs(v / devicePx - Math.round(v / devicePx))).toBeLessThan(1e-6)
    for (const edge of [
      (group.x as number) + frame.x, (group.x as number) + frame.x + frame.width,
      (group.y as number) + frame.y, (group.y as number) + frame.y + frame.height,
    ]) onGrid(edge)
    onGrid(frame.strokeWidth ?? 0)
    expect(frame.strokeWidth ?? 0).toBeGreaterThanOrEqual(devicePx)
    // Within a device pixel of the table's own box.
    expect(Math.abs(frame.width - 40.3 * zoom)).toBeLessThanOrEqual(devicePx)
    expect(Math.abs(frame.height - 15.9 * zoom)).toBeLessThanOrEqual(devicePx)
  })

  it('cell fills span their merge, corners take the table radius less the frame', () => {
    const nodes = paint(grid3({ cellFills: { '0:0': '#ff0', '2:2': '#0ff' }, borderRadius: 2 }))
    const fills = ofTag(nodes, 'Rect').filter((r) => r.fill === '#ff0' || r.fill === '#0ff')
    expect(fills[0]).toMatchObject({ x: 2, y: 2, width: 80, height: 80, cornerRadius: [6, 0, 0, 0] })
    expect(fills[1]).toMatchObject({ x: 82, y: 82, width: 40, height: 40, cornerRadius: [0, 0, 6, 0] })
  })

  it('spacer rows add a second line at their top and are scaled into the height', () => {
    const nodes = paint(table({ rowSpacers: [true, false], fontSize: 10.5, h: 20 }))
    // Rows 10 + 10 mm plus a 5.6 mm spacer fill the 20 mm inner height.
    const lines = ys(horizontal(nodes))
    expect(lines).toHaveLength(2)
    const [spacerTop, row1Top] = lines
    expect(row1Top - spacerTop).toBeCloseTo((76 * 5.6) / 25.6)
    expect(spacerTop - 2).toBeCloseTo((76 * 10) / 25.6)
  })
})

describe('data tables', () => {
  it('without a slice show their data rows cut to the design row count, at the data row height', () => {
    const laid = laidOf({
      id: 'g', kind: 'table', x: 0, y: 0, w: 20, h: 10, colWidths: [10, 10], borderWidth: 0.5, jsonData: '工步',
      rows: [['序号', '内容'], ['', '']], rowHeights: [2, 8],
      props: [{ name: '工步', type: 'table', value: JSON.stringify([['1', '粗车'], ['2', '精车'], ['3', '检验']]) }],
    })
    const nodes = paint(laid)
    expect(ofTag(nodes, 'Text').map((t) => t.text)).toEqual(['序号', '内容', '1', '粗车'])
    // Both rows are 7.8 mm data rows (not the design heights 2 and 8), scaled into the box: equal halves.
    expect(ys(horizontal(nodes))).toEqual([2 + 36 / 2])
  })

  it('a spacer under a row that a merge spans past is left out', () => {
    const nodes = paint(table({ rowSpacers: [true, false], merges: [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }] }))
    expect(ys(horizontal(nodes))).toEqual([40])
  })
})

describe('data-table slices', () => {
  it('paint the header over its span and the rows at their grid rows, top-aligned, one design row high per line', () => {
    const laid = laidOf(
      { id: 'g', kind: 'table', x: 0, y: 0, w: 20, h: 15, colWidths: [10, 10], borderWidth: 0.5, rows: [['名称', '值'], ['', ''], ['', '']] },
      { h: 15, tableSlice: { gridHeights: [5, 5, 5], headerSpan: 1, rows: [{ cells: ['甲', '1'], at: 1, span: 1 }, { cells: ['乙', '2'], at: 2, span: 1 }] } },
    )
    const texts = ofTag(paint(laid), 'Text')
    expect(texts.map((t) => t.text)).toEqual(['名称', '值', '甲', '1', '乙', '2'])
    const yi = texts.find((t) => t.text === '乙')
    expect(yi).toMatchObject({ y: 2 + (56 / 15) * 10, verticalAlign: 'top' })
    expect(yi?.lineHeight).toBeCloseTo(56 / 3)
  })
})
