// The range dialog's geometry: a rubber band back into drawing units through pan, zoom and view.
import { describe, expect, it } from 'vitest'
import { bandWindow, normaliseWindow, selectionLabel, toDrawing, toStage, zoomAt } from '../../src/drawing/rangeSelection'

const view = { scale: 2, tx: 10, ty: 400 }

describe('range selection', () => {
  it('takes band corners back through pan, zoom and view, as minimum and maximum corners', () => {
    const stage = { zoom: 2, panX: 30, panY: -20 }
    const a = { x: 5, y: 7 }
    const b = { x: 40, y: 90 }
    const screen = (p: { x: number; y: number }) => {
      const s = toStage(p.x, p.y, view)
      return [s.x * stage.zoom + stage.panX, s.y * stage.zoom + stage.panY]
    }
    const [x0, y0] = screen(b)
    const [x1, y1] = screen(a)
    const chosen = bandWindow(x0, y0, x1, y1, stage, view)!
    ;[5, 7, 40, 90].forEach((v, i) => expect(chosen[i]).toBeCloseTo(v))
    expect(toDrawing(x1, y1, stage, view).x).toBeCloseTo(5)
  })

  it.each([
    [100, 100, 140, 103],
    [100, 100, 103, 160],
  ])('refuses a band under 4 px (%s,%s to %s,%s)', (x0, y0, x1, y1) => {
    expect(bandWindow(x0, y0, x1, y1, { zoom: 1, panX: 0, panY: 0 }, view)).toBeNull()
  })

  it('zooms by 1.15 per wheel step within 0.2 to 20, keeping the point under the pointer', () => {
    let stage = { zoom: 1, panX: 0, panY: 0 }
    const before = toDrawing(300, 200, stage, view)
    stage = zoomAt(stage, 300, 200, true)
    expect(stage.zoom).toBeCloseTo(1.15)
    const after = toDrawing(300, 200, stage, view)
    expect(after.x).toBeCloseTo(before.x)
    expect(after.y).toBeCloseTo(before.y)
    for (let i = 0; i < 100; i++) stage = zoomAt(stage, 0, 0, true)
    expect(stage.zoom).toBe(20)
    for (let i = 0; i < 100; i++) stage = zoomAt(stage, 0, 0, false)
    expect(stage.zoom).toBe(0.2)
  })

  it.each([
    [[4, 3, 1, 1], [1, 1, 4, 3]],
    [[1, 2, 3], null],
    [[1, 2, 3, 'x'], null],
    [null, null],
  ])('normalises the stored window %j', (value, expected) => {
    expect(normaliseWindow(value)).toEqual(expected)
  })

  it('labels the selection size with one decimal', () => {
    expect(selectionLabel([0, 0, 12, 3.46])).toBe('已框选 12.0 × 3.5（图纸单位）')
    expect(selectionLabel(null)).toBe('未框选')
  })
})
