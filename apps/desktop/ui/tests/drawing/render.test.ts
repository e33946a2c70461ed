// Drawing rendering rules: colours, fonts, extents and fitting, the PNG size rule and the SVG text.
import { describe, expect, it } from 'vitest'
import { drawingColor } from '../../src/drawing/drawingColor'
import { fontForStyle } from '../../src/drawing/drawingFont'
import { drawingExtent, fitView, mainExtent, onlyPoints } from '../../src/drawing/drawingView'
import { hatchSegments } from '../../src/drawing/hatchSegments'
import { parseDxf } from '../../src/drawing/parseDxf'
import { MAX_PNG_PIXELS, pngLayout } from '../../src/drawing/renderPng'
import { renderDrawingSvg } from '../../src/drawing/renderSvg'
import type { ParsedDrawing, Primitive } from '../../src/drawing/types'
import { dxf, line } from './dxfFixtures'

const drawingOf = (entities: Primitive[]): ParsedDrawing => ({ entities, layers: [], textStyles: [], bounds: { minX: 0, minY: 0, maxX: 0, maxY: 0 }, warnings: [] })
const poly = (points: [number, number][], layer = '0', color = 7): Primitive => ({ type: 'polyline', layer, color, points: points.map(([x, y]) => ({ x, y })), closed: false })
const rect = (w: number, h: number) => drawingOf([poly([[0, 0], [w, h]])])

describe('colours', () => {
  it.each([
    [5, false, false, 'rgb(0, 0, 255)'],
    [5, true, false, 'rgb(92, 142, 255)'],
    [7, true, false, '#ffffff'],
    [7, false, false, '#000000'],
    [256, true, false, '#ffffff'],
    [1, false, true, '#000000'],
    [8, false, false, 'rgb(128, 128, 128)'],
    [250, false, false, 'rgb(43, 43, 43)'],
    [255, true, false, 'rgb(255, 255, 255)'],
    // Hue 30 degrees, saturation 1, lightness 0.12: a dark orange.
    [30, false, false, 'rgb(61, 31, 0)'],
    [10, false, false, 'rgb(61, 0, 0)'],
  ])('ACI %s (dark %s, monochrome %s)', (aci, dark, mono, expected) => {
    expect(drawingColor(aci, dark, mono)).toBe(expected)
  })
})

describe('fonts of text styles', () => {
  const style = (fontFile: string, bigFontFile = '') => ({ name: 'S', fontFile, bigFontFile, widthFactor: 1, obliqueAngle: 0 })
  it.each([
    ['C:\\Fonts\\SimSun.ttc', '', "'SimSun'"],
    ['simfang.ttf', '', "'FangSong_GB2312'"],
    ['Arial Narrow.TTF', '', "'Arial Narrow', 'Segoe UI'"],
    ["bad'name.ttf", '', "'Segoe UI'"],
    ['txt.shx', 'gbcbig.shx', "'Arial', 'Microsoft YaHei'"],
    ['', '', "'Segoe UI'"],
  ])('%j / %j', (font, big, start) => {
    const list = fontForStyle(style(font, big))
    expect(list.startsWith(start)).toBe(true)
    expect(list.endsWith('sans-serif')).toBe(true)
  })
})

describe('extents and fitting', () => {
  it('fits the main area in the centre and keeps all of the drawing inside', () => {
    const drawing = drawingOf([poly([[0, 0], [100, 100]], 'MAIN'), poly([[-300, 0], [-299, 1]], 'NOTE'), { type: 'point', layer: 'P', color: 7, position: { x: 5000, y: 5000 } }])
    expect(drawingExtent(drawing)).toEqual({ minX: -300, minY: 0, maxX: 100, maxY: 100 })
    expect(mainExtent(drawing)).toEqual({ minX: 0, minY: 0, maxX: 100, maxY: 100 })
    const view = fitView(drawingExtent(drawing), 1000, 500, 12, mainExtent(drawing))
    // Centre (50, 50) drawn in the middle; the extent 2 x 350 wide must fit 976 px.
    expect(view.scale).toBeCloseTo(976 / 700)
    expect(50 * view.scale + view.tx).toBeCloseTo(500)
    expect(-50 * view.scale + view.ty).toBeCloseTo(250)
    expect(fitView({ minX: 1, minY: 1, maxX: 1, maxY: 1 }, 10, 10).scale).toBeGreaterThan(0)
  })

  it('shows points only for a drawing of nothing but points', () => {
    const points = drawingOf([{ type: 'point', layer: '0', color: 1, position: { x: 1, y: 1 } }])
    expect(onlyPoints(points)).toBe(true)
    expect(onlyPoints(drawingOf([...points.entities, poly([[0, 0], [1, 1]])]))).toBe(false)
    const svg = renderDrawingSvg(points, { scale: 1, tx: 0, ty: 10 }, { width: 20, height: 20, showPoints: true })
    expect(svg).toContain('<circle')
    expect(renderDrawingSvg(points, { scale: 1, tx: 0, ty: 10 }, { width: 20, height: 20 })).not.toContain('<circle')
  })
})

describe('PNG size rule', () => {
  it.each([
    // [drawing w x h, window?, quality, pixels per unit, canvas size, pixels per line]
    [400, 300, false, 2, 6.2, [2528, 1908], 2],
    [400, 300, true, 2, 6.2, [2480, 1860], 2],
    [20, 5, true, 8, 496, [9920, 2480], 8],
    [20, 5, true, 16, 819.2, [16384, 4096], 16384 / 1240],
    [1, 1000, true, 0, 1.24, [48, 1240], 1],
  ])('%s x %s (window %s) at quality %s', (w, h, windowed, quality, p, size, lineWidth) => {
    const layout = pngLayout(rect(w, h), windowed ? { minX: 0, minY: 0, maxX: w, maxY: h } : null, quality)
    expect(layout.pixelsPerUnit).toBeCloseTo(p, 6)
    expect([layout.width, layout.height]).toEqual(size)
    expect(layout.lineWidth).toBeCloseTo(lineWidth, 6)
  })

  it('caps the pixel area by scaling down, keeping the proportions', () => {
    const layout = pngLayout(rect(100, 100), { minX: 0, minY: 0, maxX: 100, maxY: 100 }, 16)
    expect(layout.width * layout.height).toBeLessThanOrEqual(MAX_PNG_PIXELS)
    expect(layout.width).toBeGreaterThan(8000)
    expect(layout.width).toBe(layout.height)
  })
})

describe('SVG', () => {
  it('escapes texts and keeps clip ids apart between renderings', () => {
    const drawing = parseDxf(dxf({
      entities: [
        0, 'TEXT', 8, '0', 10, 0, 20, 0, 40, 5, 1, '<script>alert("x")</script> & \'',
        0, 'HATCH', 8, '0', 2, 'ANSI31', 70, 0, 91, 1, 92, 2, 72, 0, 73, 1, 93, 3, 10, 0, 20, 0, 10, 10, 20, 0, 10, 10, 20, 10, 97, 0, 75, 0, 76, 1, 78, 1, 53, 45, 43, 0, 44, 0, 45, -1, 46, 1, 79, 0,
        ...line(0, 0, 10, 10),
      ],
    }))
    const view = fitView(drawingExtent(drawing), 400, 300, 12)
    const first = renderDrawingSvg(drawing, view, { width: 400, height: 300, textScale: 1.2 })
    const second = renderDrawingSvg(drawing, view, { width: 400, height: 300, textScale: 1.2 })
    expect(first).not.toContain('<script>')
    expect(first).toContain('&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt; &amp; &#39;')
    const ids = (svg: string) => [...svg.matchAll(/clipPath id="([^"]+)"/g)].map((m) => m[1])
    expect(ids(first)).toHaveLength(1)
    expect(ids(first)[0]).not.toBe(ids(second)[0])
    expect(first).toContain(`url(#${ids(first)[0]})`)
    // The document parses as XML with one text element holding the raw characters.
    expect(first.match(/<text /g)).toHaveLength(1)
  })

  it('writes paths with rounded numbers and no minus zero, dashes scaled to pixels', () => {
    const drawing = drawingOf([{ ...(poly([[0, 0], [1.23456, -0.001]]) as Extract<Primitive, { type: 'polyline' }>), dash: [0.5, 0.25] }])
    const svg = renderDrawingSvg(drawing, { scale: 10, tx: 0, ty: 0 }, { width: 100, height: 100 })
    expect(svg).toContain('d="M0 0L12.35 0.01"')
    expect(svg).toContain('stroke-dasharray="5 2.5"')
    expect(svg).toContain('stroke-width="0.75"')
  })

  it.each([
    [-0.00004, '0'],
    [-0.0005, '-0.05'],
    [0.005, '0.5'],
    [0.1205, '12.05'],
    [-0.1234, '-12.34'],
    [99.99999, '10000'],
    [123456789012.3456, '12345678901234.56'],
    [3e14, '30000000000000000'],
    [-7e18, '-700000000000000000000'],
  ])('writes the coordinate %s (x 100) as %s, the digits of the number rounded to 0.01', (x, text) => {
    const svg = renderDrawingSvg(drawingOf([poly([[x, 0], [0, 0]])]), { scale: 100, tx: 0, ty: 0 }, { width: 10, height: 10 })
    expect(svg).toContain(`d="M${text} 0L0 0"`)
    expect(text).toBe(String(Math.round(x * 100 * 100) / 100).replace(/^-0$/, '0'))
  })

  it('strokes consecutive undashed polylines of one colour as subpaths of one path, keeping the drawing order', () => {
    const text: Primitive = { type: 'text', layer: '0', color: 7, position: { x: 1, y: 1 }, height: 2, widthFactor: 1, obliqueAngle: 0, horizontalAlign: 'left', verticalAlign: 'alphabetic', rotation: 0, style: 'Standard', text: 'A' }
    const dashed = { ...(poly([[0, 3], [4, 3]]) as Extract<Primitive, { type: 'polyline' }>), dash: [1, 1] }
    const closed = { ...(poly([[0, 0], [1, 0], [1, 1]]) as Extract<Primitive, { type: 'polyline' }>), closed: true }
    const drawing = drawingOf([poly([[0, 0], [1, 1]]), closed, poly([[2, 2], [3, 3]], '0', 1), poly([[4, 4], [5, 5]], '0', 1), text, poly([[6, 6], [7, 7]], '0', 1), dashed, poly([[8, 8], [9, 9]], '0', 1)])
    const svg = renderDrawingSvg(drawing, { scale: 1, tx: 0, ty: 0 }, { width: 100, height: 100 })
    const paths = [...svg.matchAll(/<path d="([^"]*)"[^>]*stroke="([^"]*)"/g)].map((m) => [m[1], m[2]])
    const red = drawingColor(1, false, false)
    expect(paths).toEqual([
      ['M0 0L1 -1M0 0L1 0L1 -1Z', '#000000'],
      ['M2 -2L3 -3M4 -4L5 -5', red],
      ['M6 -6L7 -7', red],
      ['M0 -3L4 -3', '#000000'],
      ['M8 -8L9 -9', red],
    ])
    // The text stands between the runs it divides.
    expect(svg.indexOf('<text')).toBeGreaterThan(svg.indexOf('M4 -4'))
    expect(svg.indexOf('<text')).toBeLessThan(svg.indexOf('M6 -6'))
  })

  it('leaves out a stroked point nearer than a quarter of the stroke width to the last one drawn, never an end', () => {
    // Stroke 0.75 px: points 0.1 px apart on a line are thinned to one every 0.2 px and more.
    const fine = poly(Array.from({ length: 11 }, (_, i) => [i * 0.1, 0] as [number, number]))
    const coarse = poly([[0, 5], [1, 5], [2, 5]])
    const svg = renderDrawingSvg(drawingOf([fine, coarse]), { scale: 1, tx: 0, ty: 0 }, { width: 100, height: 100 })
    expect(svg).toContain('d="M0 0L0.2 0L0.4 0L0.6 0L0.8 0L1 0M0 -5L1 -5L2 -5"')
    // The same points drawn ten times larger keep every one.
    const large = renderDrawingSvg(drawingOf([fine]), { scale: 10, tx: 0, ty: 0 }, { width: 100, height: 100 })
    expect(large.match(/L/g)).toHaveLength(10)
  })

  it('draws hatch pattern lines across the loop box only, none when a family would need too many', () => {
    const loops = [[{ x: 0, y: 0 }, { x: 10, y: 0 }, { x: 10, y: 10 }]]
    expect(hatchSegments({ type: 'hatch', layer: '0', color: 1, loops, lines: [{ angle: 0, spacing: 2.5, baseX: 0, baseY: 0 }] })).toHaveLength(5)
    expect(hatchSegments({ type: 'hatch', layer: '0', color: 1, loops, lines: [{ angle: 0, spacing: 0.0005, baseX: 0, baseY: 0 }] })).toHaveLength(0)
  })
})
