import { describe, expect, it } from 'vitest'
import { cropDrag, fullPictureBox, type CropStart } from '../../src/canvas/interaction/cropDrag'
import { groupFactor, groupResizePatches, type GroupMemberStart } from '../../src/canvas/interaction/groupResize'
import { dragFlip, dragRotation } from '../../src/canvas/interaction/transformTools'
import { drawingOrigin, drawnShape } from '../../src/canvas/interaction/shapeDrawing'
import { laidOut } from '../canvas/canvasFixture'
import { box, section } from '../editor-core/fixtures'
import type { BlockRecord } from '../../src/model/types'

// A 100 x 50 mm block at (50, 40) showing the whole picture (so the full picture is 100 x 50 mm).
const start = (extra: Partial<CropStart> = {}): CropStart => ({
  crop: [0, 0, 1, 1], x: 50, y: 40, w: 100, h: 50, rotation: 0, mirrorX: false, mirrorY: false, ...extra,
})

describe('crop rectangles under rotation and flips', () => {
  it.each([
    ['west handle 20 mm right', start(), 'w', 20, 0, { x: 70, y: 40, w: 80, h: 50, crop: [0.2, 0, 1, 1] }],
    ['south-east handle inwards', start(), 'se', -30, -10, { x: 50, y: 40, w: 70, h: 40, crop: [0, 0, 0.7, 0.8] }],
    ['north handle past the bottom stops at the smallest crop', start(), 'n', 0, 80, { x: 50, y: 88.5, w: 100, h: 1.5, crop: [0, 0.97, 1, 1] }],
    ['east handle dragged outwards stays at the picture edge', start({ crop: [0, 0, 0.5, 1], w: 50 }), 'e', 80, 0, { x: 50, y: 40, w: 100, h: 50, crop: null }],
    // Turned 90°: the block's width runs down the page, so a downward drag moves its west edge.
    ['rotated 90°, a downward drag moves the west edge along the turned width', start({ rotation: 90 }), 'w', 0, 20, { x: 50, y: 60, w: 80, h: 50, crop: [0.2, 0, 1, 1] }],
    ['rotated 180°, dragging the west handle left on the page crops it inwards', start({ rotation: 180 }), 'w', -20, 0, { x: 30, y: 40, w: 80, h: 50, crop: [0.2, 0, 1, 1] }],
    // Mirrored left-right: the handle shown on the left is the picture's right edge; the block's
    // left edge moves while the picture's left stays.
    ['mirrored, the left handle crops the picture\'s right side', start({ mirrorX: true }), 'w', 20, 0, { x: 70, y: 40, w: 80, h: 50, crop: [0, 0, 0.8, 1] }],
    ['mirrored up-down, the top handle crops the picture\'s bottom', start({ mirrorY: true }), 'n', 0, 10, { x: 50, y: 50, w: 100, h: 40, crop: [0, 0, 1, 0.8] }],
    ['mirrored, the right handle crops the picture\'s left side without moving the block', start({ mirrorX: true }), 'e', -25, 0, { x: 50, y: 40, w: 75, h: 50, crop: [0.25, 0, 1, 1] }],
  ] as const)('%s', (_n, s, handle, dx, dy, expected) => {
    expect(cropDrag(s, handle, dx, dy)).toEqual(expected)
  })

  it('cropping back to the whole picture removes the crop entirely', () => {
    const cropped = start({ crop: [0.1, 0.1, 0.9, 0.9], w: 80, h: 40, x: 60, y: 45 })
    expect(cropDrag(cropped, 'nw', -50, -50)).toEqual({ x: 50, y: 40, w: 90, h: 45, crop: [0, 0, 0.9, 0.9] })
    expect(cropDrag(cropped, 'se', 50, 50)?.crop).toEqual([0.1, 0.1, 1, 1])
    expect(cropDrag({ ...cropped, crop: [0.0004, 0, 1, 1], x: 50, y: 40, w: 100, h: 50 }, 'w', -5, 0)?.crop).toBeNull()
  })

  it('places the full picture behind a mirrored crop on the block\'s other side', () => {
    const s = start({ crop: [0.5, 0, 0.75, 1], w: 25 })
    expect(fullPictureBox(s)).toEqual({ x: -50, y: -0, w: 100, h: 50 })
    expect(fullPictureBox({ ...s, mirrorX: true })).toEqual({ x: -25, y: -0, w: 100, h: 50 })
  })
})

describe('group resize', () => {
  const box = { x: 100, y: 50, w: 40, h: 30 }
  const member = (block: Partial<BlockRecord>, drawn: { x: number; y: number }): GroupMemberStart => ({
    section: 0, id: String(block.id), drawn, block: { kind: 'text', layout: 'float', x: 0, y: 0, w: 0, h: 0, ...block } as BlockRecord,
  })

  it.each([
    ['no travel', 0, 0, 1],
    ['along the diagonal by its length doubles', 40, 30, 2],
    ['across the diagonal changes nothing', 30, -40, 1],
    ['far inwards stops at 5 %', -400, -300, 0.05],
  ])('factor: %s', (_n, dx, dy, f) => {
    expect(groupFactor(dx, dy, box)).toBeCloseTo(f, 10)
  })

  it('scales positions about the top-left and every size, from the copies taken at the press', () => {
    const starts = [
      member({ id: 't', kind: 'text', x: 20, y: 30, w: 40, h: 12, fixedHeight: true, fontSize: 10.5, padding: 1.5, letterSpacing: 0.3 }, { x: 100, y: 50 }),
      member({ id: 'auto', kind: 'text', x: 50, y: 40, w: 0, h: 8, fontSize: 9 }, { x: 130, y: 60 }),
      member({
        id: 'tab', kind: 'table', x: 25, y: 55, w: 15, h: 10, fontSize: 10, rowHeights: [4, 6], colWidths: [7.5, 7.5], borderWidth: 0.26,
        cellTextStyles: { '0,0': { fontSize: 12, letterSpacing: 0.5, bold: true } },
      }, { x: 105, y: 75 }),
      member({ id: 'sh', kind: 'shape', x: 0, y: 0, w: 10, h: 10, shapeStrokeWidth: 0.4 }, { x: 120, y: 70 }),
    ]
    const out = Object.fromEntries(groupResizePatches(box, starts, 1.5).map((p) => [p.block, p.patch]))
    expect(out.t).toEqual({ x: 20, y: 30, w: 60, h: 18, fontSize: 15.8, padding: 2.25, letterSpacing: 0.45 })
    // An auto-width text keeps its auto width; only its font and position scale.
    expect(out.auto).toEqual({ x: 65, y: 45, fontSize: 13.5 })
    expect(out.tab).toEqual({
      x: 27.5, y: 67.5, w: 22.5, h: 15, fontSize: 15, rowHeights: [6, 9], colWidths: [11.25, 11.25], borderWidth: 0.39,
      cellTextStyles: { '0,0': { fontSize: 18, letterSpacing: 0.75, bold: true } },
    })
    expect(out.sh).toEqual({ x: 10, y: 10, w: 15, h: 15, shapeStrokeWidth: 0.6 })
    // Tiny groups keep every size at least 1 mm.
    const tiny = Object.fromEntries(groupResizePatches(box, starts, 0.05).map((p) => [p.block, p.patch]))
    expect([tiny.sh.w, tiny.t.h, tiny.t.fontSize]).toEqual([1, 1, 0.5])
  })
})

describe('rotate and flip drags', () => {
  it.each([
    [30, 10, 55, false, 75],
    [350, 0, 30, false, 20],
    [10, 0, -30, false, 340],
    [0, 0, 37.4, true, 30],
    [0, 0, 352.6, true, 0],
    [12.34, 0, 0.02, false, 12.4],
  ])('from %d°, pointer %d° -> %d° (shift %s) gives %d°', (rotation, a0, a1, shift, expected) => {
    expect(dragRotation(rotation, a0, a1, shift)).toBe(expected)
  })

  it.each([
    [0, 80, 160, 90],
    [0, 400, 160, 180],
    [180, -480, 240, 0],
    [90, -10, 200, 81],
  ])('flip from %d dragged %d px over %d px gives %d', (s, travel, span, expected) => {
    expect(dragFlip(s, travel, span)).toBe(expected)
  })
})

describe('drawing a shape with the pointer', () => {
  const at = (x: number, y: number) => ({ section: 1, x, y })
  it.each([
    ['a rectangle dragged up and left keeps its box', 'rect', at(50, 40), { x: 20, y: 10 }, { section: 1, x: 20, y: 10, w: 30, h: 30, flipX: 0, flipY: 0 }],
    ['a click gives a 30 x 20 mm shape', 'ellipse', at(50, 40), { x: 50.4, y: 40.3 }, { section: 1, x: 50, y: 40, w: 30, h: 20, flipX: 0, flipY: 0 }],
    ['a flat drag keeps at least 0.4 mm', 'rect', at(50, 40), { x: 80, y: 40 }, { section: 1, x: 50, y: 40, w: 30, h: 0.4, flipX: 0, flipY: 0 }],
    ['a brace drawn leftwards and up is mirrored both ways', 'leftBrace', at(50, 40), { x: 40, y: 10 }, { section: 1, x: 40, y: 10, w: 10, h: 30, flipX: 180, flipY: 180 }],
    ['a straight line dragged down runs at 90°, shifted half its thickness', 'line', at(50, 40), { x: 50, y: 80 }, { section: 1, x: 53, y: 40, w: 40, h: 6, rotation: 90, lineHorizontal: true }],
    ['a straight line dragged left runs at 180°', 'lineArrowEnd', at(50, 40), { x: 20, y: 40 }, { section: 1, x: 50, y: 43, w: 30, h: 6, rotation: 180, lineHorizontal: true }],
    ['a click with a line gives 30 mm at 0°', 'lineArrowBoth', at(50, 40), { x: 50.5, y: 40 }, { section: 1, x: 50, y: 37, w: 30, h: 6, rotation: 0, lineHorizontal: true }],
  ] as const)('%s', (_n, preset, start, end, expected) => {
    expect(drawnShape(preset, start, end)).toEqual(expected)
  })
})

describe('where a drawn shape starts', () => {
  // A4 landscape pages with 15 mm margins; the first page's top left is at (0, 0).
  const { metrics } = laidOut([section([box('a', 200, 150, 20, 10)])])
  it.each([
    ['a body press in the body', { x: 50, y: 100 }, null, null, { section: 0, x: 50, y: 100 }],
    ['a press off the pages', { x: -20, y: 100 }, null, null, null],
    ['a header press while the header is edited goes into the header', { x: 50, y: 5 }, 'header', 0, { section: 0, x: 35, y: -10, area: 'header' }],
    ['a footer press while the footer is edited', { x: 40, y: 200 }, 'footer', 0, { section: 0, x: 25, y: 5, area: 'footer' }],
    ['a body press while the header is edited cancels', { x: 50, y: 100 }, 'header', 0, null],
    ['a footer press while the header is edited cancels', { x: 40, y: 200 }, 'header', 0, null],
    ['a header press of another section cancels', { x: 50, y: 5 }, 'header', 3, null],
  ] as const)('%s', (_n, from, field, section, expected) => {
    expect(drawingOrigin(metrics, from, field, section)).toEqual(expected)
  })
})
