// The PNG renderer's failures and encoding, on a stand-in canvas (node has none).
import { afterEach, describe, expect, it } from 'vitest'
import { EMPTY_PNG, NO_CANVAS, renderDrawingPng } from '../../src/drawing/renderPng'
import type { ParsedDrawing } from '../../src/drawing/types'

const drawing: ParsedDrawing = {
  entities: [{ type: 'polyline', layer: '0', color: 1, points: [{ x: 0, y: 0 }, { x: 400, y: 300 }], closed: false }],
  layers: [],
  textStyles: [],
  bounds: { minX: 0, minY: 0, maxX: 400, maxY: 300 },
  warnings: [],
}

/**
 * A canvas whose 2D context records what is drawn, measures every character 0.6 of the font size
 * wide (as a sans-serif font's letters about are) and whose encoder gives `blob`.
 */
function standInCanvas(context: boolean, blob: Blob | null) {
  const calls: string[] = []
  const pathPoints: [number, number][] = []
  let fontSize = 10
  const measureText = (s: string) => ({ width: 0.6 * fontSize * s.length, actualBoundingBoxRight: 0.6 * fontSize * s.length })
  const ctx = new Proxy({}, {
    get: (_, name) => (name === 'measureText' ? measureText : (...args: unknown[]) => {
      calls.push(String(name))
      if (name === 'moveTo' || name === 'lineTo') pathPoints.push(args as [number, number])
    }),
    set: (_, name, value) => {
      if (name === 'lineWidth') calls.push(`lineWidth ${value}`)
      if (name === 'font') fontSize = parseFloat(String(value)) || fontSize
      return true
    },
  })
  const canvas = {
    width: 0,
    height: 0,
    sizes: [] as [number, number][],
    getContext: () => (context ? ctx : null),
    toBlob(callback: (b: Blob | null) => void, type: string) {
      calls.push(`toBlob ${type}`)
      canvas.sizes.push([canvas.width, canvas.height])
      callback(blob)
    },
  }
  ;(globalThis as { document?: unknown }).document = { createElement: () => canvas }
  return { canvas, calls, pathPoints }
}

afterEach(() => {
  delete (globalThis as { document?: unknown }).document
})

describe('PNG rendering', () => {
  it('encodes the canvas with toBlob at the size rule and releases it', async () => {
    const { canvas, calls } = standInCanvas(true, new Blob([new Uint8Array([137, 80, 78, 71])], { type: 'image/png' }))
    const result = await renderDrawingPng(drawing, { bounds: null, style: 'dark', quality: 2 })
    expect([result.width, result.height]).toEqual([2528, 1908])
    expect(result.ratio).toBeCloseTo(1908 / 2528)
    expect(result.blob.size).toBe(4)
    expect(calls).toContain('toBlob image/png')
    expect(canvas.sizes).toEqual([[2528, 1908]])
    expect([canvas.width, canvas.height]).toEqual([0, 0])
  })

  it.each([
    ['a wipeout after a text hides it: the text is painted first', ['text', 'wipeout'], ['fillText', 'fill']],
    ['a text after a wipeout stands on it', ['wipeout', 'text'], ['fill', 'fillText']],
  ])('%s', async (_, order, painted) => {
    const primitives: Record<string, ParsedDrawing['entities'][number]> = {
      text: { type: 'text', layer: '0', color: 7, position: { x: 100, y: 100 }, height: 50, widthFactor: 1, obliqueAngle: 0, horizontalAlign: 'left', verticalAlign: 'alphabetic', rotation: 0, style: 'Standard', text: 'A' },
      wipeout: { type: 'fill', layer: '0', color: 7, background: true, points: [{ x: 0, y: 0 }, { x: 400, y: 0 }, { x: 400, y: 300 }] },
    }
    const { calls } = standInCanvas(true, new Blob([new Uint8Array([1])]))
    await renderDrawingPng({ ...drawing, entities: order.map((k) => primitives[k]) }, { bounds: null, style: 'light', quality: 1 })
    expect(calls.filter((c) => c === 'fill' || c === 'fillText')).toEqual(painted)
  })

  it('strokes consecutive undashed lines and arcs of one colour as one path, in the drawing order', async () => {
    const line = (color: number, dash?: number[]): ParsedDrawing['entities'][number] => ({ type: 'polyline', layer: '0', color, points: [{ x: 0, y: 0 }, { x: 400, y: 300 }], closed: false, ...(dash ? { dash } : {}) })
    const circle: ParsedDrawing['entities'][number] = { type: 'arc', layer: '0', color: 1, cx: 200, cy: 150, ux: 50, uy: 0, vx: 0, vy: 50, start: 0, sweep: 2 * Math.PI, closed: true, segments: 72 }
    const { calls } = standInCanvas(true, new Blob([new Uint8Array([1])]))
    await renderDrawingPng({ ...drawing, entities: [line(1), circle, line(1), line(3), line(3, [10, 5]), line(3)] }, { bounds: null, style: 'light', quality: 1 })
    const painted = calls.filter((c) => c === 'moveTo' || c === 'stroke')
    // Red: two lines and the circle; green; the dashed green line alone; green again.
    expect(painted).toEqual(['moveTo', 'moveTo', 'moveTo', 'stroke', 'moveTo', 'stroke', 'moveTo', 'stroke', 'moveTo', 'stroke'])
  })

  // A window cut out of the middle of a long line: the line's start (or its end, for a right-aligned
  // one) lies thousands of pixels beyond the picture, but its letters cross it.
  const longLine = (x: number, horizontalAlign: 'left' | 'right'): ParsedDrawing['entities'][number] => ({
    type: 'text', layer: '0', color: 7, position: { x, y: 0 }, height: 1, widthFactor: 1, obliqueAngle: 0, horizontalAlign,
    verticalAlign: 'alphabetic', rotation: 0, style: 'Standard', text: 'A LINE OF TEXT FAR LONGER THAN THE WINDOW OVER ITS MIDDLE',
  })
  it.each([
    ['a line starting far left of the window is painted', longLine(-20, 'left'), 1],
    ['a right-aligned line ending far right of it is painted', longLine(45, 'right'), 1],
    ['a line wholly beyond it is not', longLine(400, 'left'), 0],
  ])('%s', async (_, text, times) => {
    const { calls } = standInCanvas(true, new Blob([new Uint8Array([1])]))
    const window = { minX: 0, minY: -0.5, maxX: 10, maxY: 1.5 }
    await renderDrawingPng({ ...drawing, entities: [text] }, { bounds: window, style: 'light', quality: 1 })
    expect(calls.filter((c) => c === 'fillText')).toHaveLength(times)
  })

  it.each([1, 2, 4])('draws lines as wide as the quality in pixels at quality %s, so they do not thin out as it rises', async (quality) => {
    const { calls } = standInCanvas(true, new Blob([new Uint8Array([1])]))
    const window = { minX: 0, minY: 0, maxX: 400, maxY: 300 }
    await renderDrawingPng(drawing, { bounds: window, style: 'light', quality })
    // Set in drawing units: the window is 1240 x quality pixels for 400 units.
    const widths = calls.filter((c) => c.startsWith('lineWidth ')).map((c) => Number(c.slice(10)) * ((1240 * quality) / 400))
    expect(widths.length).toBeGreaterThan(0)
    for (const width of widths) expect(width).toBeCloseTo(quality, 6)
  })

  it('hands the canvas path points near the picture, however far from the origin the drawing lies', async () => {
    // Survey coordinates: the canvas keeps path points in single precision, a quarter of a unit here.
    const [x, y] = [3512345.37, 2456789.61]
    const far: ParsedDrawing = {
      ...drawing,
      entities: [{ type: 'polyline', layer: '0', color: 1, points: [{ x: x - 1.5, y: y - 1.2 }, { x: x + 1.5, y: y + 1.2 }], closed: false }],
    }
    const { pathPoints } = standInCanvas(true, new Blob([new Uint8Array([1])]))
    await renderDrawingPng(far, { bounds: { minX: x - 1.5, minY: y - 1.2, maxX: x + 1.5, maxY: y + 1.2 }, style: 'light', quality: 1 })
    expect(pathPoints).toHaveLength(2)
    // The two ends, a window's width apart, as the canvas gets them.
    expect(pathPoints[1][0] - pathPoints[0][0]).toBeCloseTo(3, 9)
    for (const point of pathPoints) for (const v of point) expect(Math.abs(v)).toBeLessThan(10)
  })

  it.each([
    ['no 2D context', false, null, NO_CANVAS],
    ['no picture from the encoder', true, null, EMPTY_PNG],
    ['an empty picture', true, new Blob([]), EMPTY_PNG],
  ])('%s is an error', async (_, context, blob, message) => {
    standInCanvas(context, blob)
    await expect(renderDrawingPng(drawing, { bounds: null, style: 'light', quality: 1 })).rejects.toThrow(message)
  })
})
