// The entity kinds drawn from their own data (annotations, frames, faces and meshes), each on a
// small fixture, and the extents and text sizes that go with them.
import { describe, expect, it } from 'vitest'
import { drawingExtent } from '../../src/drawing/drawingView'
import { createDrawingLoader } from '../../src/drawing/loadDrawing'
import { parseDxf } from '../../src/drawing/parseDxf'
import { renderDrawingSvg } from '../../src/drawing/renderSvg'
import { FONT_SIZE_PER_CAP_HEIGHT } from '../../src/drawing/textLayout'
import type { FillPrimitive, PolylinePrimitive, Primitive, TextPrimitive } from '../../src/drawing/types'
import { block, dxf, line, type Pairs } from './dxfFixtures'

const polylines = (ps: Primitive[]) => ps.filter((p): p is PolylinePrimitive => p.type === 'polyline')
const fills = (ps: Primitive[]) => ps.filter((p): p is FillPrimitive => p.type === 'fill')
const texts = (ps: Primitive[]) => ps.filter((p): p is TextPrimitive => p.type === 'text')
const xy = (points: { x: number; y: number }[]) => points.map((p) => [Math.round(p.x * 1000) / 1000, Math.round(p.y * 1000) / 1000])
const read = (entities: Pairs, extra: { tables?: Pairs; blocks?: Pairs } = {}) => parseDxf(dxf({ entities, ...extra })).entities

describe('faces and meshes are drawn as their edges', () => {
  it('a 3DFACE draws its visible edges, not a fill', () => {
    // Edge 2 (corner 2 to corner 3) is flagged invisible.
    const drawn = read([0, '3DFACE', 8, '0', 10, 0, 20, 0, 11, 10, 21, 0, 12, 10, 22, 10, 13, 0, 23, 10, 70, 2])
    expect(fills(drawn)).toHaveLength(0)
    expect(polylines(drawn).map((p) => xy(p.points))).toEqual([
      [[0, 0], [10, 0]],
      [[10, 10], [0, 10], [0, 0]],
    ])
  })

  it.each([
    ['a triangle when corner 4 equals corner 3', 0, [[[0, 0], [10, 0], [10, 10], [0, 0]]]],
    ['nothing when every edge is invisible', 15, []],
  ])('a 3DFACE: %s', (_, flags, expected) => {
    const drawn = read([0, '3DFACE', 8, '0', 10, 0, 20, 0, 11, 10, 21, 0, 12, 10, 22, 10, 13, 10, 23, 10, 70, flags])
    expect(polylines(drawn).map((p) => xy(p.points))).toEqual(expected)
  })

  const vertex = (x: number, y: number, flags: number, indices: number[] = []): Pairs => [
    0, 'VERTEX', 8, '0', 10, x, 20, y, 70, flags, ...indices.flatMap((v, k) => [71 + k, v]),
  ]

  it('a polyface mesh draws the edges of its faces, hidden edges left out, and no line to the origin', () => {
    const drawn = read([
      0, 'POLYLINE', 8, '0', 66, 1, 70, 64, 71, 4, 72, 2,
      ...vertex(0, 0, 192), ...vertex(10, 0, 192), ...vertex(10, 10, 192), ...vertex(0, 10, 192),
      // Two triangles sharing the diagonal, hidden in the second.
      ...vertex(0, 0, 128, [1, 2, 3]), ...vertex(0, 0, 128, [-3, 4, 1]),
      0, 'SEQEND',
    ])
    const segments = polylines(drawn).map((p) => xy(p.points))
    // The diagonal once, the hidden edge 3-4 not at all, the face records' own (0, 0) never a vertex.
    const edges = new Set(segments.flatMap((s) => s.slice(1).map((p, i) => JSON.stringify([s[i], p].sort()))))
    expect(edges).toEqual(new Set([[[0, 0], [10, 0]], [[10, 0], [10, 10]], [[0, 0], [10, 10]], [[0, 0], [0, 10]]].map((e) => JSON.stringify(e.sort()))))
  })

  it('a polygon mesh of 2 x 3 vertices draws its rows and columns', () => {
    const drawn = read([
      0, 'POLYLINE', 8, '0', 66, 1, 70, 16, 71, 2, 72, 3,
      ...vertex(0, 0, 64), ...vertex(5, 0, 64), ...vertex(10, 0, 64),
      ...vertex(0, 5, 64), ...vertex(5, 5, 64), ...vertex(10, 5, 64),
      0, 'SEQEND',
    ])
    expect(polylines(drawn).map((p) => xy(p.points))).toEqual([
      [[0, 0], [5, 0], [10, 0]],
      [[0, 5], [5, 5], [10, 5]],
      [[0, 0], [0, 5]],
      [[5, 0], [5, 5]],
      [[10, 0], [10, 5]],
    ])
  })

  it('a MESH draws the edges of its face list', () => {
    const drawn = read([
      0, 'MESH', 8, '0', 71, 2, 72, 0, 91, 0, 92, 4, 10, 0, 20, 0, 30, 0, 10, 4, 20, 0, 30, 0, 10, 4, 20, 4, 30, 0, 10, 0, 20, 4, 30, 0,
      93, 8, 90, 3, 90, 0, 90, 1, 90, 2, 90, 3, 90, 0, 90, 2, 90, 3, 94, 0,
    ])
    const edges = polylines(drawn).flatMap((p) => xy(p.points).slice(1).map((q, i) => JSON.stringify([xy(p.points)[i], q].sort())))
    expect(new Set(edges).size).toBe(5)
    expect(edges).toHaveLength(5)
  })
})

describe('entities converted like the ones they resemble', () => {
  it('a TRACE fills like a SOLID', () => {
    const corners = [10, 0, 20, 0, 11, 4, 21, 0, 12, 0, 22, 2, 13, 4, 23, 2]
    const [trace] = fills(read([0, 'TRACE', 8, '0', ...corners]))
    const [solid] = fills(read([0, 'SOLID', 8, '0', ...corners]))
    expect(trace.points).toEqual(solid.points)
  })

  it.each([
    ['ARC_DIMENSION', [0, 'ARC_DIMENSION', 8, '0', 2, '*D1', 10, 0, 20, 0]],
    ['ACAD_TABLE', [0, 'ACAD_TABLE', 8, '0', 2, '*D1', 10, 100, 20, 50]],
  ])('%s draws its block', (kind, entity) => {
    const drawn = read(entity as Pairs, { blocks: block('*D1', line(0, 0, 1, 1)) })
    const shift = kind === 'ACAD_TABLE' ? [100, 50] : [0, 0]
    expect(polylines(drawn).map((p) => xy(p.points))).toEqual([[shift, [1 + shift[0], 1 + shift[1]]]])
  })

  it('an ATTDEF in model space shows its tag by the TEXT rules, not inside a block or when invisible', () => {
    const attdef = (tag: string, flags = 0): Pairs => [0, 'ATTDEF', 8, '0', 10, 1, 20, 2, 40, 3, 1, 'default', 2, tag, 70, flags]
    const drawn = read([...attdef('PART_NO'), ...attdef('HIDDEN', 1), 0, 'INSERT', 2, 'B', 10, 0, 20, 0], { blocks: block('B', attdef('IN_BLOCK')) })
    expect(texts(drawn).map((t) => [t.text, t.position, t.height])).toEqual([['PART_NO', { x: 1, y: 2 }, 3]])
  })

  it('a HELIX draws its spline', () => {
    const controls = [0, 0, 1, 1, 2, 0, 3, 1].flatMap((v, i) => [i % 2 ? 20 : 10, v])
    const spline = [71, 3, 72, 8, ...[0, 0, 0, 0, 1, 1, 1, 1].flatMap((k) => [40, k]), ...controls]
    // The helix's own groups (axis base point, start point, radius, turns) reuse the spline's codes.
    const [helix] = polylines(read([0, 'HELIX', 8, '0', 100, 'AcDbSpline', ...spline, 100, 'AcDbHelix', 10, 9, 20, 9, 11, 3, 21, 1, 40, 5, 41, 7]))
    const [plain] = polylines(read([0, 'SPLINE', 8, '0', ...spline]))
    expect(helix.points).toEqual(plain.points)
    expect(helix.points.length).toBeGreaterThan(10)
  })
})

describe('annotations', () => {
  const dimstyle: Pairs = [0, 'DIMSTYLE', 2, 'Standard', 41, 2, 40, 1, 140, 2.5, 147, 0.5]

  it('a leader draws its vertices and the arrowhead of its dimension style at the first one', () => {
    const drawn = read([0, 'LEADER', 8, '0', 3, 'Standard', 71, 1, 72, 0, 76, 3, 10, 0, 20, 0, 10, 10, 20, 0, 10, 10, 20, 5], { tables: dimstyle })
    expect(polylines(drawn).map((p) => xy(p.points))).toEqual([[[0, 0], [10, 0], [10, 5]]])
    // A closed filled arrowhead 2 long (DIMASZ x DIMSCALE) and a third as wide, its tip on the first vertex.
    expect(fills(drawn).map((f) => xy(f.points))).toEqual([[[0, 0], [2, -0.333], [2, 0.333]]])
  })

  it.each([
    ['the extended data overrides the size', [1001, 'ACAD', 1000, 'DSTYLE', 1002, '{', 1070, 41, 1040, 4, 1002, '}'], [[[0, 0], [4, -0.667], [4, 0.667]]]],
    ['no arrowhead when 71 is 0', [71, 0], []],
  ])('a leader: %s', (_, extra, arrowheads) => {
    const drawn = read([0, 'LEADER', 8, '0', 3, 'Standard', 76, 2, 10, 0, 20, 0, 10, 10, 20, 0, ...(extra as Pairs)], { tables: dimstyle })
    expect(fills(drawn).map((f) => xy(f.points))).toEqual(arrowheads)
  })

  // An open arrow drawn for a unit size, its tip at the origin and its body along -x.
  const openArrow = [0, 'BLOCK', 2, '_Open30', 330, 'A1', 10, 0, 20, 0, ...line(0, 0, -1, 0.5), ...line(0, 0, -1, -0.5), 0, 'ENDBLK']
  const override = (handle: string): Pairs => [1001, 'ACAD', 1000, 'DSTYLE', 1002, '{', 1070, 341, 1005, handle, 1002, '}']
  it.each([
    ['its dimension style names (DIMLDRBLK)', [0, 'DIMSTYLE', 2, 'Open', 41, 2, 341, 'A1'], [], 'open'],
    ['its extended data names', dimstyle, override('A1'), 'open'],
    ['a closed filled one where the named block is missing', [0, 'DIMSTYLE', 2, 'Open', 41, 2, 341, 'FF'], [], 'filled'],
  ])('a leader draws the arrowhead block %s, along its first side and scaled by the arrow size', (_, tables, extra, kind) => {
    const name = (tables as Pairs).includes('Open') ? 'Open' : 'Standard'
    const drawn = read([0, 'LEADER', 8, '0', 3, name, 71, 1, 76, 2, 10, 10, 20, 0, 10, 20, 20, 0, ...(extra as Pairs)], { tables: tables as Pairs, blocks: openArrow })
    const arrow = kind === 'open' ? polylines(drawn).slice(1).map((p) => xy(p.points)) : fills(drawn).map((f) => xy(f.points))
    // The arrow points from the second vertex to the first: its body lies towards x = 20.
    expect(arrow).toEqual(kind === 'open' ? [[[10, 0], [12, -1]], [[10, 0], [12, 1]]] : [[[10, 0], [12, -0.333], [12, 0.333]]])
  })

  it('a multileader draws the arrowhead block it names (342)', () => {
    const drawn = read([...multileader([290, 0]), 342, 'A1'], { blocks: openArrow })
    // Arrow size 1.5 at the first vertex (0, 0), pointing away from the landing at (10, 10).
    const arrow = polylines(drawn).filter((p) => p.points.length === 2 && xy(p.points)[0][0] === 0 && xy(p.points)[0][1] === 0 && xy(p.points)[1][0] !== 10)
    expect(arrow).toHaveLength(2)
    expect(fills(drawn)).toHaveLength(0)
  })

  it('a spline leader is drawn as a curve through its vertices, leaving along its first side', () => {
    const [curve] = polylines(read([0, 'LEADER', 8, '0', 71, 0, 72, 1, 76, 3, 10, 0, 20, 0, 10, 5, 20, 5, 10, 10, 20, 0]))
    expect(curve.points.length).toBe(25)
    expect(xy([curve.points[0], curve.points[12], curve.points[24]])).toEqual([[0, 0], [5, 5], [10, 0]])
    const [p0, p1] = curve.points
    // The first sample lies a twelfth of the span on, where the curve has barely turned.
    expect(Math.atan2(p1.y - p0.y, p1.x - p0.x)).toBeCloseTo(Math.PI / 4, 1)
    // Symmetric vertices give a symmetric curve.
    expect(curve.points[6].x + curve.points[18].x).toBeCloseTo(10, 9)
    expect(curve.points[6].y).toBeCloseTo(curve.points[18].y, 9)
  })

  const multileader = (content: Pairs): Pairs => [
    0, 'MULTILEADER', 8, '0', 300, 'CONTEXT_DATA{', 40, 1, 10, 0, 20, 0, 41, 2.5, 140, 1.5, ...content,
    302, 'LEADER{', 290, 1, 291, 1, 10, 10, 20, 10, 11, 1, 21, 0, 40, 3,
    304, 'LEADER_LINE{', 10, 0, 20, 0, 91, 0, 305, '}', 303, '}', 301, '}', 170, 1, 291, 1,
  ]

  it('a multileader with text: leader line with arrowhead, landing, and its MTEXT content', () => {
    const drawn = read(multileader([290, 1, 304, 'HOLE\\PTHRU', 12, 14, 22, 11, 13, 1, 23, 0, 171, 1]))
    expect(polylines(drawn).map((p) => xy(p.points))).toEqual([
      [[0, 0], [10, 10]],
      [[10, 10], [13, 10]],
    ])
    const [arrow] = fills(drawn)
    expect(xy([arrow.points[0]])).toEqual([[0, 0]])
    expect(texts(drawn).map((t) => [t.text, t.position, t.height, t.verticalAlign])).toEqual([['HOLE\nTHRU', { x: 14, y: 11 }, 2.5, 'top']])
  })

  it('a multileader with a block draws the block by the INSERT rules', () => {
    const blocks = [0, 'BLOCK', 2, 'TAG', 330, '1F0', 10, 0, 20, 0, ...line(0, 0, 1, 0), 0, 'ENDBLK']
    const drawn = read(multileader([290, 0, 296, 1, 341, '1F0', 15, 20, 25, 30, 16, 2, 26, 2, 46, 0]), { blocks })
    expect(polylines(drawn).map((p) => xy(p.points))).toContainEqual([[20, 30], [22, 30]])
    expect(texts(drawn)).toHaveLength(0)
  })

  it('a two-box tolerance frame: boxes around the symbol and the value, their texts centred', () => {
    const drawn = read([0, 'TOLERANCE', 8, '0', 3, 'Standard', 10, 0, 20, 0, 11, 1, 21, 0, 1, '{\\Fgdt;j}%%v0.1%%v%%v'], { tables: dimstyle })
    const boxes = polylines(drawn)
    expect(boxes).toHaveLength(2)
    expect(boxes.every((b) => b.closed && b.points.length === 4)).toBe(true)
    // Boxes as high as the text plus a gap above and below, the first square, the insertion point at its left middle.
    expect(xy(boxes[0].points)).toEqual([[0, 1.75], [3.5, 1.75], [3.5, -1.75], [0, -1.75]])
    expect(xy([boxes[1].points[0]])).toEqual([[3.5, 1.75]])
    expect(texts(drawn).map((t) => [t.text, t.horizontalAlign, t.verticalAlign, t.height])).toEqual([
      ['⊕', 'center', 'middle', 2.5],
      ['0.1', 'center', 'middle', 2.5],
    ])
  })
})

describe('frames, wipeouts, multilines and construction lines', () => {
  it('a three-element multiline draws each element at its offset along the miters', () => {
    const element = (offset: number): Pairs => [74, 2, 41, offset, 41, 0, 75, 0]
    const vertex = (x: number, y: number): Pairs => [11, x, 21, y, 12, 1, 22, 0, 13, 0, 23, 1, ...element(1), ...element(0), ...element(-1)]
    const drawn = read([0, 'MLINE', 8, '0', 2, 'STANDARD', 40, 1, 70, 0, 71, 1, 72, 2, 73, 3, 10, 0, 20, 0, ...vertex(0, 0), ...vertex(10, 0)])
    expect(polylines(drawn).map((p) => [xy(p.points), p.closed])).toEqual([
      [[[0, 1], [10, 1]], false],
      [[[0, 0], [10, 0]], false],
      [[[0, -1], [10, -1]], false],
    ])
  })

  it('a wipeout over a line hides it: a background fill after the line, in drawing order', () => {
    const wipeout: Pairs = [0, 'WIPEOUT', 8, '0', 10, -0.5, 20, -0.5, 11, 4, 21, 0, 12, 0, 22, 4, 13, 1, 23, 1, 71, 1, 91, 2, 14, -0.5, 24, -0.5, 14, 0.5, 24, 0.5]
    const drawing = parseDxf(dxf({ entities: [...line(-10, 1.5, 10, 1.5), ...wipeout] }))
    expect(drawing.entities.map((p) => p.type)).toEqual(['polyline', 'fill'])
    const fill = drawing.entities[1] as FillPrimitive
    expect(fill.background).toBe(true)
    expect(xy(fill.points)).toEqual([[-0.5, 3.5], [3.5, 3.5], [3.5, -0.5], [-0.5, -0.5]])
    const view = { scale: 1, tx: 0, ty: 0 }
    for (const [dark, background] of [[false, '#ffffff'], [true, '#1e1e1e']] as const) {
      const svg = renderDrawingSvg(drawing, view, { width: 10, height: 10, dark })
      expect(svg.lastIndexOf(`fill="${background}" stroke="none"`)).toBeGreaterThan(svg.indexOf('fill="none"'))
    }
  })

  it('an IMAGE draws the frame of its clip boundary; without one, of its whole picture', () => {
    const image = (extra: Pairs): Pairs => [0, 'IMAGE', 8, '0', 10, 0, 20, 0, 11, 0.5, 21, 0, 12, 0, 22, 0.5, 13, 4, 23, 2, ...extra]
    const [whole] = polylines(read(image([])))
    expect([xy(whole.points), whole.closed]).toEqual([[[0, 1], [2, 1], [2, 0], [0, 0]], true])
    const [clipped] = polylines(read(image([71, 2, 91, 4, 14, -0.5, 24, -0.5, 14, 3.5, 24, -0.5, 14, 3.5, 24, 1.5, 14, -0.5, 24, -0.5])))
    // The boundary's y runs down from the picture's top edge; its closing point is not repeated.
    expect(xy(clipped.points)).toEqual([[0, 1], [2, 1], [2, 0]])
  })

  it('a PDF underlay draws its clip boundary placed by its insertion, scale and rotation', () => {
    const [frame] = polylines(read([0, 'PDFUNDERLAY', 8, '0', 10, 100, 20, 0, 41, 2, 42, 2, 50, 90, 11, 0, 21, 0, 11, 3, 21, 1]))
    expect(xy(frame.points)).toEqual([[100, 0], [100, 6], [98, 6], [98, 0]])
    expect(read([0, 'PDFUNDERLAY', 8, '0', 10, 100, 20, 0])).toHaveLength(0)
  })

  it('XLINE and RAY are clipped to the extent of everything else and do not widen it', () => {
    const drawing = parseDxf(dxf({
      entities: [
        ...line(0, 0, 10, 10),
        0, 'XLINE', 8, '0', 10, 5, 20, 0, 11, 0, 21, 1,
        0, 'RAY', 8, '0', 10, 5, 20, 5, 11, 1, 21, 0,
        0, 'RAY', 8, '0', 10, 20, 20, 20, 11, 1, 21, 0,
      ],
    }))
    expect(polylines(drawing.entities).map((p) => xy(p.points))).toEqual([
      [[0, 0], [10, 10]],
      [[5, 0], [5, 10]],
      [[5, 5], [10, 5]],
    ])
    expect(drawing.bounds).toEqual({ minX: 0, minY: 0, maxX: 10, maxY: 10 })
  })
})

describe('texts and extents', () => {
  it('a drawing of texts only has an extent with an area, and opens', async () => {
    const text = dxf({ entities: [0, 'TEXT', 8, '0', 10, 0, 20, 0, 40, 5, 1, 'ONLY TEXT'] })
    const drawing = parseDxf(text)
    const box = drawingExtent(drawing)
    expect(box.maxX - box.minX).toBeGreaterThan(30)
    expect(box.maxY - box.minY).toBeGreaterThanOrEqual(5)
    const load = createDrawingLoader({ readAsset: async () => new TextEncoder().encode(text), convertDwg: async () => new Uint8Array() })
    await expect(load('md5')).resolves.toMatchObject({ entities: [{ type: 'text', text: 'ONLY TEXT' }] })
  })

  it.each([
    ['left, bottom up', 0, 0, [0, 0]],
    ['centred', 1, 0, [-0.5, 0]],
    ['right, rotated a quarter turn', 2, 90, [0, -1]],
  ])('a text box: %s', (_, h, rotation, [fx, fy]) => {
    // The extent's far corner of a 10-high "ABC" follows its alignment and rotation.
    const drawing = parseDxf(dxf({ entities: [0, 'TEXT', 8, '0', 10, 0, 20, 0, 11, 0, 21, 0, 40, 10, 50, rotation, 72, h, 1, 'ABC'] }))
    const width = 3 * 0.58 * 10 * FONT_SIZE_PER_CAP_HEIGHT
    const box = drawingExtent(drawing)
    const far = rotation === 0 ? box.minX : box.minY
    expect(far).toBeCloseTo((rotation === 0 ? fx : fy) * width, 6)
  })

  it('draws a text so that its capitals stand as high as its DXF height', () => {
    const drawing = parseDxf(dxf({ entities: [0, 'TEXT', 8, '0', 10, 0, 20, 0, 40, 10, 1, 'H'] }))
    const svg = renderDrawingSvg(drawing, { scale: 2, tx: 0, ty: 100 }, { width: 100, height: 100 })
    // Without a canvas to measure the font, the usual sans-serif proportion.
    expect(Number(/font-size="([\d.]+)"/.exec(svg)![1])).toBeCloseTo(20 * FONT_SIZE_PER_CAP_HEIGHT, 1)
  })
})
