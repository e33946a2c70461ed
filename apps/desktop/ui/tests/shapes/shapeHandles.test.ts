import { describe, expect, it } from 'vitest'
import { dragShapeHandle, lineEndFractions, shapeHandles, shownHandlePosition, type ShapeHandle } from '../../src/shapes/shapeHandles'

// One pixel is one millimetre unless a case says otherwise, so travel reads directly in mm.
const block = (shape: string, extra: Record<string, unknown> = {}) => ({ shape, x: 10, y: 20, w: 40, h: 20, ...extra })
const handleOf = (b: ReturnType<typeof block>, key: string, scale = 1): ShapeHandle =>
  shapeHandles(b, b.w * scale, b.h * scale).find((h) => h.key === key)!
const drag = (b: ReturnType<typeof block>, key: string, dx: number, dy: number, shift = false) =>
  dragShapeHandle({ block: b, handle: handleOf(b, key), mmPerPx: 1 }, dx, dy, shift)

/** Page position of a box fraction for an unflipped block. */
function pagePoint(b: { x: number; y: number; w: number; h: number; rotation?: number }, fx: number, fy: number) {
  const a = ((b.rotation ?? 0) * Math.PI) / 180
  const px = fx * b.w
  const py = fy * b.h
  return { x: b.x + px * Math.cos(a) - py * Math.sin(a), y: b.y + px * Math.sin(a) + py * Math.cos(a) }
}

describe('shape handles', () => {
  it.each([
    ['rect', ['tl', 'tr', 'bl', 'br']],
    ['roundRect', ['tl', 'tr', 'bl', 'br', 'adjust']],
    ['line', ['start', 'end']],
    ['lineElbow', ['start', 'end', 'adjust']],
    ['customPath', ['tl', 'tr', 'bl', 'br']],
  ])('%s has %j', (shape, keys) => {
    expect(shapeHandles(block(shape), 40, 20).map((h) => h.key)).toEqual(keys)
  })

  it.each([
    ['line', [0, 0], [1, 1]], ['lineArrowBoth', [0, 0], [1, 1]], ['lineArrowEnd', [0, 1], [1, 1]],
    ['lineCurveArrow', [0, 1], [1, 1]], ['lineElbow', [0, 1], [1, 0]], ['lineElbowArrow', [0, 1], [1, 0]],
    ['lineWave', [0, 0.5], [1, 0.5]], ['lineScribble', [0, 0.5], [1, 0.5]], ['lineLoop', [0, 0.6], [1, 0.3]],
  ])('%s ends at %j and %j', (shape, start, end) => {
    expect(lineEndFractions(shape)).toEqual({ start, end })
  })

  it('places labels, the adjust handle and mirrors shown positions by the flips', () => {
    const b = block('roundRect', { shapeAdjustment: 0.25, flipX: 180 })
    const handles = shapeHandles(b, 40, 20)
    expect(handles.map((h) => h.label)).toEqual(['左上角', '右上角', '左下角', '右下角', '圆角'])
    const adjust = handles[4]
    expect(adjust).toMatchObject({ x: 5, y: 0 })
    expect(shownHandlePosition(adjust, 40, 20, b)).toEqual({ x: 35, y: 0 })
    const flat = shapeHandles(block('line', { lineHorizontal: true, h: 6 }), 30, 6)
    expect(flat.map(({ x, y }) => [x, y])).toEqual([[0, 3], [30, 3]])
  })

  it.each([
    ['corner radius', 'roundRect', 100, 0.5],
    ['corner radius', 'roundRect', -100, 0],
    ['star depth', 'star5', 500, 0.46],
    ['star burst', 'starBurst', 500, 0.5],
    ['triangle apex', 'triangle', -500, 0],
    ['callout tail', 'calloutRect', 500, 0.8],
  ])('the %s of %s stays in range when dragged by %d', (_kind, shape, dx, expected) => {
    expect(drag(block(shape), 'adjust', dx, 0)!.patch).toEqual({ shapeAdjustment: expected })
  })

  it('the adjust handle maps its travel at any zoom', () => {
    const b = block('roundRect')
    // At zoom 2 (0.5 mm per px) the handle at 4 mm sits at 8 px; 4 px further is 2 mm more.
    const handle = handleOf(b, 'adjust', 2)
    const result = dragShapeHandle({ block: b, handle, mmPerPx: 0.5 }, 4, 0)!
    expect(result.patch.shapeAdjustment).toBeCloseTo(0.3, 10)
    // A horizontal arrow's shaft follows the handle's distance from the middle line.
    const arrow = block('rightArrow')
    expect(drag(arrow, 'adjust', 0, -2)!.patch.shapeAdjustment).toBeCloseTo(0.52, 10)
  })

  it('resizes from a corner with the opposite corner fixed', () => {
    expect(drag(block('rect'), 'br', 5, 10)!.patch).toEqual({ x: 10, y: 20, w: 45, h: 30 })
    expect(drag(block('rect'), 'tl', 5, -10)!.patch).toEqual({ x: 15, y: 10, w: 35, h: 30 })
    // Past the opposite corner the box collapses to its minimum rather than turning inside out.
    expect(drag(block('rect'), 'br', -60, 0)!.patch).toEqual({ x: 10, y: 20, w: 20, h: 20 })
  })

  it('keeps the fixed corner of a rotated shape on the page', () => {
    const b = block('rect', { rotation: 30 })
    const fixed = pagePoint(b, 0, 0)
    const { patch } = drag(b, 'br', 7, 3)!
    const moved = { ...b, ...patch }
    const after = pagePoint(moved as typeof b, 0, 0)
    expect(after.x).toBeCloseTo(fixed.x, 0)
    expect(after.y).toBeCloseTo(fixed.y, 0)
    const tl = drag(b, 'tl', -4, 2)!.patch
    const farBefore = pagePoint(b, 1, 1)
    const farAfter = pagePoint({ ...b, ...tl } as typeof b, 1, 1)
    expect(farAfter.x).toBeCloseTo(farBefore.x, 0)
    expect(farAfter.y).toBeCloseTo(farBefore.y, 0)
  })

  it.each([
    ['a wide drag lets the width drive', 20, 2, { w: 60, h: 30 }],
    ['a tall drag lets the height drive', 2, 20, { w: 80, h: 40 }],
    ['a drag straight down grows the shape', 0, 10, { w: 60, h: 30 }],
  ])('Shift keeps a 40 x 20 rectangle twice as wide as high: %s', (_name, dx, dy, size) => {
    expect(drag(block('rect'), 'br', dx, dy, true)!.patch).toMatchObject(size)
  })

  it('snaps an unrotated corner and reports the guides; Shift drops the one that does not drive', () => {
    const b = block('rect')
    const snapX = (mm: number) => (Math.abs(mm - 60) < 1.5 ? { diff: 60 - mm, guide: 60 } : { diff: 0, guide: null })
    const snapY = (mm: number) => (Math.abs(mm - 50) < 1.5 ? { diff: 50 - mm, guide: 50 } : { diff: 0, guide: null })
    const handle = handleOf(b, 'br')
    const plain = dragShapeHandle({ block: b, handle, mmPerPx: 1, boxLeft: 10, boxTop: 20, snapX, snapY }, 9, 9)!
    expect(plain).toEqual({ patch: { x: 10, y: 20, w: 50, h: 30 }, guides: { x: 60, y: 50 } })
    const shifted = dragShapeHandle({ block: b, handle, mmPerPx: 1, boxLeft: 10, boxTop: 20, snapX, snapY }, 9, 9, true)!
    expect(shifted).toEqual({ patch: { x: 10, y: 20, w: 50, h: 25 }, guides: { x: 60, y: null } })
    const turned = block('rect', { rotation: 10 })
    expect(dragShapeHandle({ block: turned, handle: handleOf(turned, 'br'), mmPerPx: 1, snapX, snapY }, 9, 9)!.guides).toEqual({ x: null, y: null })
  })

  it('turns a horizontal line through 360° about its start and keeps its thickness', () => {
    // A 30 mm line drawn from (10, 20): its box sits 3 mm above the start point.
    const line = { shape: 'line', x: 10, y: 17, w: 30, h: 6, rotation: 0, lineHorizontal: true }
    for (const [dx, dy, rotation] of [[-30, 30, 90], [-60, 0, 180], [-30, -30, 270], [0, 0, 0], [-30 + 30 * Math.cos(Math.PI / 4), 30 * Math.sin(Math.PI / 4), 45]]) {
      const result = dragShapeHandle({ block: line, handle: handleOf(line as never, 'end'), mmPerPx: 1 }, dx, dy)!
      expect(result.patch.rotation).toBe(rotation)
      expect(result.patch.w).toBe(30)
      expect(result.patch).not.toHaveProperty('h')
      const start = pagePoint({ ...line, ...result.patch } as never, 0, 0.5)
      expect(start.x).toBeCloseTo(10, 1)
      expect(start.y).toBeCloseTo(20, 1)
    }
    // Dragging the end onto the start is ignored.
    expect(dragShapeHandle({ block: line, handle: handleOf(line as never, 'end'), mmPerPx: 1 }, -30, 0)).toBeNull()
    // Dragging the start keeps the end where it is.
    const moved = dragShapeHandle({ block: line, handle: handleOf(line as never, 'start'), mmPerPx: 1 }, 10, 0)!
    expect(moved.patch).toMatchObject({ x: 20, y: 17, w: 20, rotation: 0 })
  })

  it('moves one end of a line preset with the other fixed, collapsing instead of inverting', () => {
    const elbow = block('lineElbow')
    // Start (0, 1) at (10, 40), end (1, 0) at (50, 20).
    expect(drag(elbow, 'start', -10, 5)!.patch).toEqual({ x: 0, y: 20, w: 50, h: 25 })
    expect(drag(elbow, 'start', 60, 0)!.patch).toEqual({ x: 70, y: 20, w: 0.4, h: 20 })
    const wave = block('lineWave')
    // Both ends share the fraction 0.5 vertically, so the height stays.
    expect(drag(wave, 'end', 10, 4)!.patch).toEqual({ x: 10, y: 24, w: 50, h: 20 })
  })

  it('ignores drags of a shape turned edge-on but still shows its handles', () => {
    const edgeOn = block('rect', { flipX: 90 })
    expect(shapeHandles(edgeOn, 40, 20)).toHaveLength(4)
    expect(drag(edgeOn, 'br', 5, 5)).toBeNull()
  })

  it('a flipped shape grows against the flip', () => {
    // Flipped horizontally, the handle shown at the left is the box's right corner.
    const flipped = block('rect', { flipX: 180 })
    expect(drag(flipped, 'br', -5, 0)!.patch).toEqual({ x: 5, y: 20, w: 45, h: 20 })
  })
})
