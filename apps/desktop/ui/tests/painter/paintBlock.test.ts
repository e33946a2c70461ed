import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { setEditorServices } from '../../src/editor/serviceAdapter'
import { assetObjectUrlNow, clearAssetUrls } from '../../src/images'
import { estimateMeasurer, setTextMeasurer } from '../../src/layout/textMeasurer'
import { blockSpin, flipFactor, paintBlock, RecordingScene, type PaintGroup, type PaintOptions } from '../../src/painter'
import { blockOf, laidOf, ofTag, testContext, textsOf } from './fixtures'
import type { LaidOutBlock } from '../../src/layout/pagination/pageRecord'

setTextMeasurer(estimateMeasurer)

function paint(laid: LaidOutBlock, options: PaintOptions = {}, ctx = testContext()) {
  const scene = new RecordingScene()
  paintBlock(ctx, scene, { laid, topMm: 5, leftMm: 2 }, options)
  return scene.nodes
}

const textBlock = (extra: Record<string, unknown> = {}) =>
  laidOf({ id: 't', kind: 'text', x: 10, y: 20, w: 30, h: 10, text: '镜像', fixedHeight: true, ...extra })

describe('flips', () => {
  it('a block without a flip is painted directly at its place on the page', () => {
    const [group] = paint(textBlock()) as PaintGroup[]
    expect(group).toMatchObject({ tag: 'Group', x: 48, y: 100 })
    expect(group.rotation).toBeUndefined()
    expect(ofTag([group], 'Group')).toHaveLength(1)
  })

  it('flipX 180 mirrors the block left to right inside its box', () => {
    const [outer] = paint(textBlock({ flipX: 180, rotation: 30 })) as PaintGroup[]
    expect(outer).toMatchObject({ tag: 'Group', x: 48, y: 100, rotation: 30 })
    const [bounds, inner] = outer.children as [unknown, PaintGroup]
    expect(bounds).toMatchObject({ tag: 'Rect', x: 0, y: 0, width: 120, height: 40, fill: '#fff', opacity: 0.001 })
    expect(inner.tag).toBe('Group')
    expect(inner.x).toBeCloseTo(120)
    expect(inner.y).toBeCloseTo(0)
    expect(inner.scaleX).toBeCloseTo(-1)
    expect(inner.scaleY).toBeCloseTo(1)
    // The content inside is painted unrotated at the inner origin.
    const [content] = inner.children as PaintGroup[]
    expect(content).toMatchObject({ tag: 'Group', x: 0, y: 0 })
    expect(content.rotation).toBeUndefined()
    expect(textsOf([content])).toEqual(['镜像'])
  })

  it('flipX 90 paints nothing visible but keeps the block bounds; -180 flips like 180', () => {
    const [outer] = paint(textBlock({ flipX: 90 })) as PaintGroup[]
    const [bounds, inner] = outer.children as [{ width: number; height: number }, PaintGroup]
    expect([bounds.width, bounds.height]).toEqual([120, 40])
    expect(inner.scaleX).toBeCloseTo(0, 10)
    expect(inner.x).toBeCloseTo(60)
    const [mirrored] = paint(textBlock({ flipY: -180 })) as PaintGroup[]
    const flippedY = mirrored.children[1] as PaintGroup
    expect(flippedY.scaleY).toBeCloseTo(-1)
    expect(flippedY.y).toBeCloseTo(40)
    expect(flippedY.scaleX).toBeCloseTo(1)
  })

  it('a flipped block reports no option hits', () => {
    const hits: unknown[] = []
    paint(textBlock({ flipX: 180 }), {}, testContext({ optionHit: (h) => hits.push(h) }))
    expect(hits).toEqual([])
  })
})

describe('fill-place clipping', () => {
  const clipped = (extra: Record<string, unknown> = {}): LaidOutBlock => ({
    ...textBlock(extra),
    placeClip: [{ x: 10, y: 20, w: 12.5, h: 5 }, { x: 30, y: 25, w: 10, h: 5 }],
  })

  it('draws the placeholder, then the block inside a group masked by the place rectangles', () => {
    const [placeholder, masked] = paint(clipped())
    expect((placeholder as PaintGroup).children[0]).toMatchObject({
      tag: 'Rect', width: 120, height: 40, fill: 'rgba(144,147,153,0.06)', stroke: '#a8abb2', strokeWidth: 1, dashPattern: [5, 4],
    })
    const [mask, body] = (masked as PaintGroup).children
    expect(mask).toMatchObject({ tag: 'Path', mask: true, path: 'M48 100h50v20h-50Z M128 120h40v20h-40Z' })
    expect(textsOf([body])).toEqual(['镜像'])
  })

  it('paints nothing when printing, only the placeholder outside every place, and no mask when rotated', () => {
    expect(paint(clipped(), { print: true })).toEqual([])
    const outside = paint({ ...textBlock(), placeClip: [] })
    expect(outside).toHaveLength(1)
    expect(textsOf(outside)).toEqual([])
    const rotated = paint(clipped({ rotation: 15 }))
    expect(ofTag(rotated, 'Path').filter((p) => 'mask' in p && p.mask)).toEqual([])
    expect(textsOf(rotated)).toEqual(['镜像'])
  })
})

describe('frames and text', () => {
  it('paints a pattern over white, then the border, all in the rotated block group', () => {
    const [group] = paint(textBlock({ bgPattern: 'h', bgColor: '#f00', borderWidth: 0.5, borderColor: '#00f', borderRadius: 1, rotation: 10 })) as PaintGroup[]
    expect(group.rotation).toBe(10)
    const [white, ...rest] = group.children
    expect(white).toMatchObject({ tag: 'Rect', width: 120, height: 40, fill: '#ffffff', cornerRadius: 4 })
    const lines = rest.filter((n) => n.tag === 'Line')
    expect(lines.length).toBeGreaterThan(3)
    expect(lines.every((l) => l.tag === 'Line' && l.stroke === '#f00')).toBe(true)
    expect(rest.find((n) => n.tag === 'Rect')).toMatchObject({ stroke: '#00f', strokeWidth: 2, cornerRadius: 4 })
  })

  it('one text node with padding, indent, spacing and the default font', () => {
    const [group] = paint(textBlock({ text: 'A&amp;B', indent: 7.4, padding: 2, spaceBefore: 1, letterSpacing: 0.5, align: 'right', fontSize: 10.5 })) as PaintGroup[]
    const [node] = ofTag([group], 'Text')
    expect(node).toMatchObject({
      text: '\u3000\u3000A&B', width: 120 + 2, height: 40, fontFamily: 'SimSun, 宋体, serif', fontSize: 21, fontWeight: 400,
      fill: '#111', textAlign: 'right', verticalAlign: 'top', textWrap: 'break', letterSpacing: 2, padding: [12, 8, 8, 8],
    })
    expect(node.lineHeight).toBeCloseTo(21 * 1.45)
  })

  it('glyph scales put the text in a group scaled about the aligned corner', () => {
    const [group] = paint(textBlock({ fontScaleX: 2, fontScaleY: 0.5, align: 'center', valign: 'bottom' })) as PaintGroup[]
    const scaled = group.children[0] as PaintGroup
    expect(scaled).toMatchObject({ tag: 'Group', scaleX: 2, scaleY: 0.5, x: 60 * (1 - 2), y: 40 * (1 - 0.5) })
    expect(scaled.children[0]).toMatchObject({ tag: 'Rect', width: 120, height: 40, opacity: 0.001 })
    expect(scaled.children[1]).toMatchObject({ tag: 'Text', text: '镜像' })
  })
})

describe('shapes', () => {
  const shape = (extra: Record<string, unknown>) => laidOf({ id: 's', kind: 'shape', x: 0, y: 0, w: 20, h: 10, shape: 'rect', ...extra })

  it('are painted only with the shapes option', () => {
    expect(paint(shape({ shapeFill: '#eee' }))).toEqual([])
    const [path] = ofTag(paint(shape({ shapeFill: '#eee', shapeStroke: '#f00', shapeStrokeWidth: 1 }), { shapes: true }), 'Path')
    expect(path).toMatchObject({ fill: '#eee', stroke: '#f00', strokeWidth: 4 })
    expect(path.path.startsWith('M')).toBe(true)
  })

  it.each([
    [{ shape: 'line', shapeFill: '#eee', shapeStroke: '#123' }, { stroke: '#123' }, ['fill']],
    [{ shapeStroke: '', shapeFill: '#eee' }, { fill: '#eee' }, ['stroke']],
    [{ shapeStroke: undefined, shapeStrokeWidth: 0 }, { stroke: '#3370ff', strokeWidth: 1.4 }, ['fill']],
    [{ shapeGradient: { type: 'radial', angle: 45, stops: [{ offset: 0, color: '#fff' }, { offset: 2, color: '#000' }] }, shapeFill: '#eee' },
      { fill: { type: 'radial', rotation: 45, stops: [{ offset: 0, color: '#fff' }, { offset: 1, color: '#000' }] } }, []],
    // A linear gradient runs left to right at 0°, as the shape layer's SVG draws it; 90° turns it downwards.
    [{ shapeGradient: { type: 'linear', angle: 0, stops: [{ offset: 0, color: '#fff' }] } },
      { fill: { type: 'linear', rotation: 0, from: { x: 0, y: 0.5, type: 'percent' }, to: { x: 1, y: 0.5, type: 'percent' } } }, []],
  ])('%j paints %j', (extra, expected, absent) => {
    const block = shape(extra)
    if (!('shapeStroke' in extra) || extra.shapeStroke === undefined) delete (block.block as Record<string, unknown>).shapeStroke
    const [path] = ofTag(paint(block, { shapes: true }), 'Path')
    expect(path).toMatchObject(expected)
    for (const key of absent) expect(path).not.toHaveProperty(key)
  })

  it.each([
    ['a missing path draws the default square, filled', null, 'M 9.6 4.8 L 70.4 4.8 L 70.4 35.2 L 9.6 35.2 L 9.6 4.8 Z', true],
    ['an open path is never filled', { closed: false, nodes: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }] }, 'M 0 0 L 80 0 L 80 40', false],
    ['contours fill with the even-odd rule', { nodes: [], contours: [[{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 0, y: 1 }], [{ x: 0.1, y: 0.1 }, { x: 0.2, y: 0.1 }, { x: 0.1, y: 0.2 }]] },
      'M 0 0 L 80 0 L 0 40 L 0 0 Z M 8 4 L 16 4 L 8 8 L 8 4 Z', true],
  ])('free paths: %s', (_name, shapePath, expected, filled) => {
    const [path] = ofTag(paint(shape({ shape: 'customPath', shapePath, shapeFill: '#eee', shapeStroke: '#123' }), { shapes: true }), 'Path')
    expect(path.path).toBe(expected)
    expect((path as { windingRule?: string }).windingRule).toBe('evenodd')
    if (filled) expect(path.fill).toBe('#eee')
    else expect(path).not.toHaveProperty('fill')
  })
})

describe('drawings and images', () => {
  let loads: string[]
  beforeEach(() => {
    loads = []
    setEditorServices({
      loadAsset: async (md5) => {
        loads.push(md5)
        return md5 === 'gone' ? null : new Blob([md5], { type: 'image/png' })
      },
    })
  })
  afterEach(() => {
    clearAssetUrls()
    setEditorServices(null)
  })

  const drawing = (record: Record<string, unknown> | null) => laidOf({ id: 'd', kind: 'drawing', x: 0, y: 0, w: 50, h: 30, drawing: record })

  it('a drawing whose preview is not in memory shows nothing, loads it, asks for a repaint and then shows it', async () => {
    let redraws = 0
    let resolveRedraw = () => {}
    const arrived = new Promise<void>((resolve) => (resolveRedraw = resolve))
    const ctx = testContext({ scheduleDraw: () => { redraws++; resolveRedraw() } })
    const laid = drawing({ md5: 'dwg', name: 'a.dwg', imageMd5: 'png1', window: [0, 0, 10, 10], style: '' })
    expect(paint(laid, {}, ctx)).toEqual([])
    await arrived
    expect(redraws).toBe(1)
    const [image] = ofTag(paint(laid, {}, ctx), 'Image')
    expect(image).toMatchObject({
      x: 0, y: 0, width: 200, height: 120, url: assetObjectUrlNow('png1'),
      __rovelDrawing: { md5: 'png1', window: [0, 0, 10, 10], style: 'light' },
    })
    expect(loads).toEqual(['png1'])
  })

  it('a drawing whose preview cannot be loaded stays empty without asking for repaints', async () => {
    let redraws = 0
    const ctx = testContext({ scheduleDraw: () => redraws++ })
    const laid = drawing({ md5: 'dwg', name: '', imageMd5: 'gone' })
    expect(paint(laid, {}, ctx)).toEqual([])
    await new Promise((resolve) => setTimeout(resolve, 10))
    expect(paint(laid, {}, ctx)).toEqual([])
    expect(redraws).toBe(0)
  })

  it.each([
    ['drawing', { drawing: null }, '未选择图纸'],
    ['image', { image: null }, '未选择图片'],
  ])('a %s block without content shows a placeholder', (kind, record, label) => {
    const nodes = paint(laidOf({ id: 'x', kind, x: 0, y: 0, w: 50, h: 30, bgColor: '#eef', ...record }))
    const [rect] = ofTag(nodes, 'Rect').filter((r) => r.dashPattern)
    expect(rect).toMatchObject({ fill: '#eef', stroke: '#c9c9c9', strokeWidth: 1, dashPattern: [4, 4] })
    expect(ofTag(nodes, 'Text')[0]).toMatchObject({ text: label, fontSize: 20, fill: '#999', textAlign: 'center', verticalAlign: 'middle' })
  })

  it('a drawing with a file but no preview paints nothing', () => {
    expect(paint(drawing({ md5: 'dwg', name: 'a', imageMd5: '' }))).toEqual([])
  })

  it('a plain picture carries its asset marker; one with a shadow carries the shadow list instead', async () => {
    let arrived = () => {}
    const ready = new Promise<void>((resolve) => (arrived = resolve))
    const ctx = testContext({ scheduleDraw: () => arrived() })
    const plain = laidOf({ id: 'i', kind: 'image', x: 0, y: 0, w: 10, h: 10, rotation: 20, image: { md5: 'pic', name: 'p', crop: null } })
    expect(paint(plain, {}, ctx)).toEqual([])
    await ready
    const [group] = paint(plain, {}, ctx) as PaintGroup[]
    expect(group.rotation).toBe(20)
    expect(group.children[0]).toMatchObject({ tag: 'Image', url: assetObjectUrlNow('pic'), __rovelImageMd5: 'pic' })
    const shadowed = laidOf({ id: 'j', kind: 'image', x: 0, y: 0, w: 10, h: 10, image: { md5: 'pic', name: 'p', crop: null, effect: { shadow: true } } })
    const [image] = ofTag(paint(shadowed, {}, ctx), 'Image')
    expect(image.shadow).toEqual([{ x: 4, y: 4, blur: 6, color: 'rgba(0,0,0,0.35)' }])
    expect(image.__rovelImageMd5).toBeUndefined()
  })
})

describe('rotation and flip factors', () => {
  it.each([
    [undefined, null],
    [0.00005, null],
    [360.00005, null],
    [-720, null],
    [450, { rotation: 90 }],
    [-90, { rotation: -90 }],
    [Number.NaN, null],
  ])('rotation %s turns by %j', (rotation, spin) => {
    expect(blockSpin(blockOf({ kind: 'text', rotation }))).toEqual(spin)
  })

  it.each([
    [0, 1],
    [180, -1],
    [-180, -1],
    [540, -1],
    [60, 0.5],
    ['90', 1],
  ])('flip angle %s scales by %s', (angle, factor) => {
    expect(flipFactor(angle)).toBeCloseTo(factor, 10)
  })
})
