// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import type { PaintNode } from '../../src/painter'
import { imageUrlsOf, svgPage, svgPageLayers, type SvgPageDeps } from '../../src/painter/svgPage'

// Text rows as a stand-in layout would give them: one row per line of the text, 20 px apart.
const deps = (hrefs: Record<string, string> = {}): SvgPageDeps => ({
  layoutText: (node) => ({ rows: node.text.split('\n').map((text, i) => ({ x: 2, y: 14 + i * 20, width: 50, text })) }),
  hrefOf: (url) => hrefs[url] ?? '',
})
const text = (value: string, extra: Record<string, unknown> = {}): PaintNode => ({
  tag: 'Text', x: 5, y: 6, width: 100, height: 40, text: value, fontFamily: 'SimSun, 宋体, serif', fontSize: 14, fontWeight: 400, fill: '#111', ...extra,
})

describe('a painted page as SVG', () => {
  it('is a namespaced document of the page size whose text lies where the layout puts each row, escaped', () => {
    const svg = svgPage([text('工艺 <A&B>\n第二行')], 1122.5, 793.7, deps())
    expect(svg).toMatch(/^<svg xmlns="http:\/\/www.w3.org\/2000\/svg" xmlns:xlink="http:\/\/www.w3.org\/1999\/xlink" width="1122.5" height="793.7" viewBox="0 0 1122.5 793.7">/)
    expect(svg).toContain('<g transform="translate(5 6)" font-family="SimSun, 宋体, serif" font-size="14" font-weight="400" fill="#111" xml:space="preserve">')
    expect(svg).toContain('<text x="2" y="14">工艺 &lt;A&amp;B&gt;</text><text x="2" y="34">第二行</text>')
    const parsed = new DOMParser().parseFromString(svg, 'image/svg+xml')
    expect(parsed.getElementsByTagName('parsererror')).toHaveLength(0)
  })

  it('writes characters laid out one by one at their own places, and decoration lines under each row', () => {
    const svg = svgPage([text('ab')], 100, 100, {
      ...deps(),
      layoutText: () => ({ rows: [{ x: 0, y: 10, width: 30, chars: [{ char: 'a', x: 0 }, { char: ' ', x: 10 }, { char: 'b', x: 20 }] }], decorationY: [2], decorationHeight: 1 }),
    })
    expect(svg).toContain('<text y="10"><tspan x="0">a</tspan><tspan x="20">b</tspan></text><rect x="0" y="12" width="30" height="1"/>')
  })

  it.each([
    ['inside (the default)', {}, '<rect x="1" y="1" width="8" height="8" fill="#fff" stroke="#000" stroke-width="2"/>'],
    ['centred', { strokeAlign: 'center' }, '<rect x="0" y="0" width="10" height="10" fill="#fff" stroke="#000" stroke-width="2"/>'],
    ['outside', { strokeAlign: 'outside' }, '<rect x="-1" y="-1" width="12" height="12" fill="#fff" stroke="#000" stroke-width="2"/>'],
  ])('strokes a rectangle %s its box as the canvas does', (_what, align, expected) => {
    const rect = { tag: 'Rect', x: 0, y: 0, width: 10, height: 10, fill: '#fff', stroke: '#000', strokeWidth: 2, ...align } as PaintNode
    expect(svgPage([rect], 10, 10, deps())).toContain(expected)
  })

  it('turns, mirrors and cuts groups as the scene graph does', () => {
    const nodes: PaintNode[] = [
      { tag: 'Group', x: 10, y: 20, rotation: 30, children: [
        { tag: 'Group', x: 5, y: 0, scaleX: -1, scaleY: 1, children: [{ tag: 'Line', points: [0, 0, 10, 5], stroke: '#333', strokeWidth: 1, dashPattern: [4, 2] }] },
      ] },
      { tag: 'Box', x: 1, y: 2, width: 30, height: 20, overflow: 'hide', children: [{ tag: 'Ellipse', x: 0, y: 0, width: 40, height: 20, fill: '#f00' }] },
    ]
    const svg = svgPage(nodes, 200, 200, deps(), 'p7-')
    expect(svg).toContain('<g transform="translate(10 20) rotate(30)"><g transform="translate(5 0) scale(-1 1)"><polyline points="0,0 10,5" fill="none" stroke="#333" stroke-width="1" stroke-dasharray="4 2"/></g></g>')
    expect(svg).toContain('<clipPath id="p7-c1"><rect width="30" height="20"/></clipPath>')
    expect(svg).toContain('<g transform="translate(1 2)"><g clip-path="url(#p7-c1)"><ellipse cx="20" cy="10" rx="20" ry="10" fill="#f00"/></g></g>')
  })

  it('cuts the siblings after a mask path to its shape', () => {
    const nodes: PaintNode[] = [{ tag: 'Group', children: [
      { tag: 'Path', path: 'M0 0h10v10h-10Z', fill: '#000', mask: true },
      { tag: 'Rect', x: 0, y: 0, width: 50, height: 50, fill: '#0f0' },
    ] }]
    const svg = svgPage(nodes, 50, 50, deps())
    expect(svg).toContain('<clipPath id="pm1"><path d="M0 0h10v10h-10Z"/></clipPath>')
    expect(svg).toContain('<g><g clip-path="url(#pm1)"><rect x="0" y="0" width="50" height="50" fill="#0f0"/></g></g>')
  })

  it('fills with gradients by reference, and leaves out the invisible rectangle that only keeps bounds', () => {
    const nodes: PaintNode[] = [
      { tag: 'Rect', x: 0, y: 0, width: 10, height: 10, fill: '#fff', opacity: 0.001 },
      { tag: 'Path', path: 'M0 0L5 5', fill: { type: 'linear', rotation: 0, stops: [{ offset: 0, color: '#fff' }, { offset: 1, color: '#00f' }] }, stroke: '#00f', strokeWidth: 1 },
    ]
    const svg = svgPage(nodes, 10, 10, deps())
    expect(svg).not.toContain('opacity')
    expect(svg).toContain('<linearGradient id="pg1" x1="0.5" y1="0" x2="0.5" y2="1"><stop offset="0" stop-color="#fff"/><stop offset="1" stop-color="#00f"/></linearGradient>')
    expect(svg).toContain('<path d="M0 0L5 5" fill="url(#pg1)" stroke="#00f" stroke-width="1"/>')
  })

  it('shows pictures by the address they are mapped to, and leaves out those without one', () => {
    const nodes: PaintNode[] = [
      { tag: 'Image', x: 0, y: 0, width: 20, height: 10, url: 'blob:a' },
      { tag: 'Group', children: [{ tag: 'Image', x: 1, y: 1, width: 5, height: 5, url: 'blob:b' }, { tag: 'Image', x: 0, y: 0, width: 1, height: 1, url: 'blob:a' }] },
    ]
    expect(imageUrlsOf(nodes)).toEqual(['blob:a', 'blob:b'])
    const svg = svgPage(nodes, 20, 20, deps({ 'blob:a': 'data:image/png;base64,AAA' }))
    expect(svg.match(/<image /g)).toHaveLength(2)
    expect(svg).toContain('<image x="0" y="0" width="20" height="10" preserveAspectRatio="none" href="data:image/png;base64,AAA" xlink:href="data:image/png;base64,AAA"/>')
    expect(svg).not.toContain('blob:')
  })

  it('drops control characters, which XML cannot hold, from text', () => {
    const svg = svgPage([text('工\u0001序\u0000')], 100, 100, deps())
    expect(svg).toContain('<text x="2" y="14">工序</text>')
    expect(new DOMParser().parseFromString(svg, 'image/svg+xml').getElementsByTagName('parsererror')).toHaveLength(0)
  })
})

describe('a painted page as layers with its pictures kept apart', () => {
  const parses = (svg: string) => new DOMParser().parseFromString(svg, 'image/svg+xml').getElementsByTagName('parsererror').length === 0
  // Where the matrix puts a corner of the picture's unit square.
  const place = (m: number[], x: number, y: number) => [m[0] * x + m[2] * y + m[4], m[1] * x + m[3] * y + m[5]].map((v) => Math.round(v * 1000) / 1000)

  it('splits the page at each picture in paint order, each layer a whole document inside the same groups', () => {
    const nodes: PaintNode[] = [
      text('前'),
      {
        tag: 'Group', x: 100, y: 50, rotation: 90, children: [
          { tag: 'Path', path: 'M0 0h30v20h-30Z', fill: '#000', mask: true },
          { tag: 'Image', x: 0, y: 0, width: 40, height: 20, url: 'blob:drawing' },
          text('中'),
        ],
      },
      { tag: 'Image', x: 5, y: 5, width: 10, height: 10, url: 'blob:unnamed' },
      text('后'),
    ]
    const layers = svgPageLayers(nodes, 200, 100, deps(), (url) => (url === 'blob:drawing' ? 'digest-1' : ''))
    expect(layers.map((l) => l.picture ?? 'svg')).toEqual(['svg', 'digest-1', 'svg'])
    for (const layer of layers) expect(parses(layer.svg)).toBe(true)
    expect(layers[0].svg).toContain('>前</text>')
    expect(layers[0].svg).not.toContain('中')
    // The mask paints the picture's box under the same turn and cut as the picture.
    expect(layers[1].svg).toContain('<g transform="translate(100 50) rotate(90)"><g clip-path="url(#pm1)"><rect x="0" y="0" width="40" height="20" fill="#fff"/></g></g>')
    expect(layers[1].svg).toContain('<clipPath id="pm1">')
    expect(place(layers[1].matrix!, 0, 0)).toEqual([100, 50])
    expect(place(layers[1].matrix!, 1, 0)).toEqual([100, 90])
    expect(place(layers[1].matrix!, 1, 1)).toEqual([80, 90])
    // What follows the picture starts inside its groups, so it keeps their turn and cut.
    expect(layers[2].svg).toMatch(/<g transform="translate\(100 50\) rotate\(90\)"><g clip-path="url\(#pm1\)"><g transform="translate\(5 6\)".*>中<\/text>.*>后<\/text>/)
    expect(layers.some((l) => l.svg.includes('<image'))).toBe(false)
  })

  it('is one layer, the page itself, without pictures', () => {
    const layers = svgPageLayers([text('工序')], 50, 40, deps(), () => 'never')
    expect(layers).toEqual([{ svg: svgPage([text('工序')], 50, 40, deps()) }])
    expect(svgPageLayers([], 50, 40, deps(), () => '')).toHaveLength(1)
  })

  it('writes no empty layer between two pictures', () => {
    const picture = (x: number): PaintNode => ({ tag: 'Group', x, children: [{ tag: 'Image', x: 0, y: 0, width: 5, height: 5, url: 'blob:a' }] })
    const layers = svgPageLayers([picture(0), picture(10)], 50, 40, deps(), () => 'a')
    expect(layers.map((l) => l.picture ?? 'svg')).toEqual(['a', 'a'])
    expect(place(layers[1].matrix!, 0, 0)).toEqual([10, 0])
  })
})
