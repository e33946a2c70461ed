import { describe, expect, it } from 'vitest'
import type { BlockRecord, PathNode, ShapePath } from '../../../src/model/types'
import type { CropPatch, CropStart } from '../../../src/canvas/interaction/cropDrag'
import { cropping } from '../../../src/canvas/gestures/cropping'
import { drawingShape, type ShapeDrawingWorld } from '../../../src/canvas/gestures/drawingShape'
import { following } from '../../../src/canvas/gestures/following'
import { pathNodeDragging } from '../../../src/canvas/gestures/pathNodeDragging'
import { flipping, rotating } from '../../../src/canvas/gestures/rotating'
import { shapeHandleDragging } from '../../../src/canvas/gestures/shapeHandleDragging'
import { shapeHandles } from '../../../src/shapes/shapeHandles'
import type { DrawnShape } from '../../../src/editor/blocks/creationGestures'
import { box, section } from '../../editor-core/fixtures'
import { laidOut } from '../canvasFixture'
import { drive } from './gestureFixture'

/** Client px are mm in these cases. */
const toMm = (e: { clientX: number; clientY: number }) => ({ x: e.clientX, y: e.clientY })

describe('rotating and flipping by the buttons', () => {
  it.each<[string, boolean, number]>([
    ['follows the pointer about the centre', false, 37],
    ['with Shift in 15° steps', true, 30],
  ])('%s', (_name, shiftKey, angle) => {
    const angles: number[] = []
    let ends = 0
    // From straight right of the centre to 37° below it.
    const r = 100
    const at = { x: Math.cos((37 * Math.PI) / 180) * r, y: Math.sin((37 * Math.PI) / 180) * r }
    drive(rotating({ centre: { x: 0, y: 0 }, startAngle: 0, startRotation: 0 }, toMm, { rotate: (a) => angles.push(a), end: () => ends++ }))
      .move(at.x, at.y, { shiftKey })
      .up()
    expect([angles, ends]).toEqual([[angle], 1])
  })

  it('closes its change also when dropped mid-way', () => {
    let ends = 0
    drive(rotating({ centre: { x: 0, y: 0 }, startAngle: 0, startRotation: 10 }, toMm, { rotate: () => {}, end: () => ends++ })).move(0, 50).cancel()
    expect(ends).toBe(1)
  })

  it.each<['x' | 'y', number]>([['x', 90], ['y', 0]])('a flip along %s follows the travel along that axis only', (axis, value) => {
    const flips: number[] = []
    // Half the 160 px span to the right.
    drive(flipping({ axis, start: 0, span: 160, x0: 0, y0: 0 }, { flip: (v) => flips.push(v) })).move(80, 0).up()
    expect(flips).toEqual([value])
  })
})

describe('cropping by a handle', () => {
  const start: CropStart = { crop: [0, 0, 1, 1], x: 50, y: 40, w: 100, h: 50, rotation: 0, mirrorX: false, mirrorY: false }
  function crop(moves: [number, number][], end: 'up' | 'cancel' = 'up') {
    const live: (CropPatch | null)[] = []
    const done: CropPatch[] = []
    const g = drive(cropping(start, 'e', { x: 150, y: 65 }, toMm, { live: (p) => live.push(p), done: (p) => done.push(p) }))
    for (const [x, y] of moves) g.move(x, y)
    if (end === 'up') g.up()
    else g.cancel()
    return { live, done }
  }

  it('shows the crop as it follows the handle and applies the last one on release', () => {
    const { live, done } = crop([[140, 65], [120, 65]])
    expect(live.map((p) => p?.w ?? null)).toEqual([90, 70, null])
    expect(done).toEqual([{ x: 50, y: 40, w: 70, h: 50, crop: [0, 0, 0.7, 1] }])
  })

  it.each<[string, [number, number][], 'up' | 'cancel', number]>([
    ['released without a move it changes nothing', [], 'up', 0],
    ['dropped mid-way it applies what it showed', [[140, 65]], 'cancel', 1],
  ])('%s', (_name, moves, end, applied) => {
    expect(crop(moves, end).done).toHaveLength(applied)
  })
})

describe('drawing a shape', () => {
  const { metrics } = laidOut([section([box('a', 200, 150, 20, 10)])])
  const world = (field: ShapeDrawingWorld['headerFooterField'] = null): ShapeDrawingWorld => ({ preset: 'rect', metrics, headerFooterField: field, headerFooterSection: field ? 0 : null, toMm })

  function draw(from: { x: number; y: number }, to: [number, number], field: ShapeDrawingWorld['headerFooterField'] = null) {
    const log: string[] = []
    const shapes: DrawnShape[] = []
    drive(drawingShape(() => world(field), from, {
      pointer: (p) => log.push(`at ${p.x},${p.y}`),
      ended: () => log.push('ended'),
      inserted: (s) => shapes.push(s),
      cancelled: () => log.push('cancelled'),
    }))
      .move(...to)
      .up(...to)
    return { log, shapes }
  }

  it('follows the pointer and inserts the drawn box on release', () => {
    const { log, shapes } = draw({ x: 50, y: 100 }, [90, 130])
    expect(log).toEqual(['at 90,130', 'ended'])
    expect(shapes).toEqual([{ section: 0, x: 50, y: 100, w: 40, h: 30, flipX: 0, flipY: 0 }])
  })

  it.each<[string, { x: number; y: number }, ShapeDrawingWorld['headerFooterField'], Partial<DrawnShape> | null]>([
    ['started off the pages it is cancelled', { x: -20, y: 100 }, null, null],
    ['started in the header being edited it goes into the header', { x: 50, y: 5 }, 'header', { headerFooterArea: 'header', x: 35, y: -10 }],
    ['started in the body while the header is edited it is cancelled', { x: 50, y: 100 }, 'header', null],
  ])('%s', (_name, from, field, expected) => {
    const { log, shapes } = draw(from, [from.x + 40, from.y + 2], field)
    if (expected) expect(shapes[0]).toMatchObject(expected)
    else expect([log.at(-1), shapes]).toEqual(['cancelled', []])
  })
})

describe('dragging a handle of the selected shape', () => {
  const block = { id: 's', kind: 'shape', shape: 'rect', x: 10, y: 20, w: 40, h: 20 } as BlockRecord
  const corner = shapeHandles(block, 40, 20).find((h) => h.key === 'br')!
  const snapX = (mm: number) => (Math.abs(mm - 60) < 1.5 ? { diff: 60 - mm, guide: 60 } : { diff: 0, guide: null })
  const context = () => ({ block, mmPerPx: 1, boxLeft: 10, boxTop: 20, snapX })

  function run(end: 'up' | 'cancel') {
    const log: string[] = []
    const g = drive(shapeHandleDragging(corner, 0, 0, context, {
      preview: (p) => log.push(`preview ${p ? JSON.stringify(p) : 'none'}`),
      guides: (g) => log.push(`guides ${g.x},${g.y}`),
      patch: (p) => log.push(`patch ${JSON.stringify(p)}`),
    })).move(9, 5)
    if (end === 'up') g.up()
    else g.cancel()
    return log
  }

  it('previews the snapped proposal with its guide and applies it once on release', () => {
    expect(run('up')).toEqual([
      'preview {"x":10,"y":20,"w":50,"h":25}', 'guides 60,null',
      'preview none', 'guides null,null', 'patch {"x":10,"y":20,"w":50,"h":25}',
    ])
  })

  it('dropped mid-way it only takes the preview away', () => {
    expect(run('cancel').slice(2)).toEqual(['preview none'])
  })
})

describe('the frame grips of an open block', () => {
  it('report the travel since the press in mm, then their end', () => {
    const log: string[] = []
    drive(following(100, 100, 4, (dx, dy) => log.push(`${dx},${dy}`), () => log.push('end'))).move(120, 92).up()
    expect(log).toEqual(['5,-2', 'end'])
  })
})

describe('dragging a node of a free path', () => {
  const square = (): ShapePath => ({ closed: true, nodes: [{ x: 0, y: 0 }, { x: 1, y: 0 }, { x: 1, y: 1 }, { x: 0, y: 1 }] })
  /** Fractions of the box are client px / 100 here. */
  const fraction = (e: PointerEvent) => ({ x: e.clientX / 100, y: e.clientY / 100 })

  function run(part: 'node' | 'out', inserted: boolean, moves: [number, number][]) {
    const shown: ShapePath[] = []
    const done: (ShapePath | null)[] = []
    const g = drive(pathNodeDragging(square(), { ring: 0, index: 1, part }, inserted, fraction, { working: (p) => shown.push(p), done: (p) => done.push(p) }))
    for (const [x, y] of moves) g.move(x, y)
    g.up()
    return { shown, done }
  }

  it.each<[string, 'node' | 'out', boolean, [number, number][], Partial<PathNode> | null]>([
    ['a node follows the pointer, kept inside the box', 'node', false, [[50, 20], [120, 30]], { x: 1, y: 0.3 }],
    ['a handle bends the node into a curve', 'out', false, [[150, 20]], { curve: true, outX: 1.5, outY: 0.2 }],
    ['a press on a node that does not move changes nothing', 'node', false, [], null],
    ['a pressed midpoint is a new node even without a move', 'node', true, [], { x: 1, y: 0 }],
  ])('%s', (_name, part, inserted, moves, node) => {
    const { shown, done } = run(part, inserted, moves)
    expect(shown).toHaveLength(moves.length)
    if (node) expect(done[0]?.nodes?.[1]).toMatchObject(node)
    else expect(done).toEqual([null])
  })
})
