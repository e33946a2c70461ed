// The direct-edit handles of a selected shape and what dragging one proposes: corners resize
// with the opposite corner fixed, line ends move one end with the other fixed, and the
// adjustment handle changes the preset's characteristic parameter within its range.
import type { BlockRecord } from '../model/types'
import { adjustmentFromHandle, adjustmentHandle, shapeAdjustmentRange } from './adjustment'

export type HandleKind = 'corner' | 'endpoint' | 'adjust'

export interface ShapeHandle {
  key: string
  kind: HandleKind
  /** Pixels in the shape's unrotated, unflipped box. */
  x: number
  y: number
  label: string
}

type Fraction = readonly [number, number]

const STRAIGHT_LINES = new Set(['line', 'lineArrowEnd', 'lineArrowBoth'])
const MIN_MM = 0.4

/** Where a line preset's start and end sit as fractions of its box, or null for other presets. */
export function lineEndFractions(preset: string): { start: Fraction; end: Fraction } | null {
  if (!preset.startsWith('line')) return null
  switch (preset) {
    case 'line':
    case 'lineArrowBoth':
      return { start: [0, 0], end: [1, 1] }
    case 'lineArrowEnd':
    case 'lineCurveArrow':
      return { start: [0, 1], end: [1, 1] }
    case 'lineElbow':
    case 'lineElbowArrow':
      return { start: [0, 1], end: [1, 0] }
    case 'lineWave':
    case 'lineScribble':
      return { start: [0, 0.5], end: [1, 0.5] }
    default:
      return { start: [0, 0.6], end: [1, 0.3] }
  }
}

type ShapeBox = Pick<BlockRecord, 'shape' | 'w' | 'h'> & Partial<Pick<BlockRecord, 'x' | 'y' | 'rotation' | 'flipX' | 'flipY' | 'lineHorizontal' | 'shapeAdjustment'>>

const presetOf = (block: Pick<BlockRecord, 'shape'>) => block.shape || 'rect'
const num = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) ? v : 0)

/** A straight line lying flat in its box, its direction kept in `rotation`. */
export const isHorizontalLine = (block: ShapeBox): boolean => block.lineHorizontal === true && STRAIGHT_LINES.has(presetOf(block))

const CORNERS: ReadonlyArray<[string, string, Fraction]> = [
  ['tl', '左上角', [0, 0]],
  ['tr', '右上角', [1, 0]],
  ['bl', '左下角', [0, 1]],
  ['br', '右下角', [1, 1]],
]

function endFractions(block: ShapeBox): { start: Fraction; end: Fraction } | null {
  if (isHorizontalLine(block)) return { start: [0, 0.5], end: [1, 0.5] }
  return lineEndFractions(presetOf(block))
}

/** The handles of a shape in a box of w by h pixels. */
export function shapeHandles(block: ShapeBox, w: number, h: number): ShapeHandle[] {
  const preset = presetOf(block)
  const ends = endFractions(block)
  const handles: ShapeHandle[] = ends
    ? [
        { key: 'start', kind: 'endpoint', x: ends.start[0] * w, y: ends.start[1] * h, label: '起点' },
        { key: 'end', kind: 'endpoint', x: ends.end[0] * w, y: ends.end[1] * h, label: '终点' },
      ]
    : CORNERS.map(([key, label, [fx, fy]]) => ({ key, kind: 'corner' as const, x: fx * w, y: fy * h, label }))
  const range = shapeAdjustmentRange(preset)
  const at = range ? adjustmentHandle(preset, w, h, block.shapeAdjustment) : undefined
  if (range && at) handles.push({ key: 'adjust', kind: 'adjust', x: at.x, y: at.y, label: range.label })
  return handles
}

/** The flip factors of a block: the cosines of its flip angles. */
export function flipFactors(block: ShapeBox): { fx: number; fy: number } {
  return { fx: Math.cos((num(block.flipX) * Math.PI) / 180), fy: Math.cos((num(block.flipY) * Math.PI) / 180) }
}

/** Where a handle is shown: mirrored about the box centre by the flip factors. */
export function shownHandlePosition(handle: { x: number; y: number }, w: number, h: number, block: ShapeBox): { x: number; y: number } {
  const { fx, fy } = flipFactors(block)
  return { x: w / 2 + (handle.x - w / 2) * fx, y: h / 2 + (handle.y - h / 2) * fy }
}

export interface SnapResult {
  diff: number
  guide: number | null
}

export interface HandleDrag {
  block: ShapeBox
  handle: ShapeHandle
  /** Millimetres per pixel at the current zoom. */
  mmPerPx: number
  /** The document-area position (mm) of the box's top-left corner, for snapping. */
  boxLeft?: number
  boxTop?: number
  snapX?: (mm: number) => SnapResult
  snapY?: (mm: number) => SnapResult
}

export interface HandleProposal {
  patch: Partial<BlockRecord>
  guides: { x: number | null; y: number | null }
}

const r1 = (v: number) => {
  const r = Math.round(v * 10) / 10
  return Object.is(r, -0) ? 0 : r
}
const angle360 = (deg: number) => r1(((deg % 360) + 360) % 360) % 360

type Vec = { x: number; y: number }
const rotate = (v: Vec, a: number): Vec => ({ x: v.x * Math.cos(a) - v.y * Math.sin(a), y: v.x * Math.sin(a) + v.y * Math.cos(a) })

/**
 * The change a drag of a handle by (dxPx, dyPx) screen pixels proposes, or null when the drag is
 * ignored (a shape seen nearly edge-on, a line shorter than the minimum).
 */
export function dragShapeHandle(drag: HandleDrag, dxPx: number, dyPx: number, shift = false): HandleProposal | null {
  const { block, handle, mmPerPx } = drag
  const w = Math.max(MIN_MM, num(block.w))
  const h = Math.max(MIN_MM, num(block.h))
  const a = (num(block.rotation) * Math.PI) / 180
  const { fx, fy } = flipFactors(block)
  if (Math.abs(fx) < 0.2 || Math.abs(fy) < 0.2) return null
  const travel = { x: dxPx * mmPerPx, y: dyPx * mmPerPx }
  const turned = rotate(travel, -a)
  const local = { x: turned.x / fx, y: turned.y / fy }
  const origin = { x: num(block.x), y: num(block.y) }
  const noGuides = { x: null, y: null }
  // Page position of a point given in the unflipped box of size (bw, bh), for a box at `at`.
  const place = (q: Vec, bw: number, bh: number, at: Vec): Vec => {
    const m = rotate({ x: bw / 2 + (q.x - bw / 2) * fx, y: bh / 2 + (q.y - bh / 2) * fy }, a)
    return { x: at.x + m.x, y: at.y + m.y }
  }
  // The origin that puts box point `q` of a bw by bh box at page point `target`.
  const originFor = (target: Vec, q: Vec, bw: number, bh: number): Vec => {
    const m = rotate({ x: bw / 2 + (q.x - bw / 2) * fx, y: bh / 2 + (q.y - bh / 2) * fy }, a)
    return { x: target.x - m.x, y: target.y - m.y }
  }
  const startMm = { x: handle.x * mmPerPx, y: handle.y * mmPerPx }

  if (handle.kind === 'adjust') {
    const preset = presetOf(block)
    const value = adjustmentFromHandle(preset, w / mmPerPx, h / mmPerPx, handle.x + local.x / mmPerPx, handle.y + local.y / mmPerPx)
    return { patch: { shapeAdjustment: value }, guides: noGuides }
  }

  if (handle.kind === 'endpoint' && isHorizontalLine(block)) {
    const dragged = handle.key === 'start' ? { x: 0, y: h / 2 } : { x: w, y: h / 2 }
    const other = handle.key === 'start' ? { x: w, y: h / 2 } : { x: 0, y: h / 2 }
    const fixed = place(other, w, h, origin)
    const moved = place(dragged, w, h, origin)
    const pointer = { x: moved.x + travel.x, y: moved.y + travel.y }
    const length = Math.hypot(pointer.x - fixed.x, pointer.y - fixed.y)
    if (length < MIN_MM) return null
    const start = handle.key === 'start' ? pointer : fixed
    const end = handle.key === 'start' ? fixed : pointer
    // The box runs from start to end along +x, or along -x when the line is mirrored.
    let direction = (Math.atan2(end.y - start.y, end.x - start.x) * 180) / Math.PI
    if (fx < 0) direction += 180
    const rotation = angle360(direction)
    const b = (rotation * Math.PI) / 180
    const newStart = { x: length / 2 + (0 - length / 2) * fx, y: h / 2 }
    const m = rotate({ x: newStart.x, y: h / 2 + (newStart.y - h / 2) * fy }, b)
    return { patch: { x: r1(start.x - m.x), y: r1(start.y - m.y), w: r1(length), rotation }, guides: noGuides }
  }

  if (handle.kind === 'endpoint') {
    const ends = endFractions(block)
    if (!ends) return null
    const [dfx, dfy] = handle.key === 'start' ? ends.start : ends.end
    const [ffx, ffy] = handle.key === 'start' ? ends.end : ends.start
    const fixed = { x: ffx * w, y: ffy * h }
    const dragged = { x: dfx * w + local.x, y: dfy * h + local.y }
    const nw = Math.max(MIN_MM, ffx !== dfx ? (fixed.x - dragged.x) / (ffx - dfx) : w)
    const nh = Math.max(MIN_MM, ffy !== dfy ? (fixed.y - dragged.y) / (ffy - dfy) : h)
    const at = originFor(place(dragged, w, h, origin), { x: dfx * nw, y: dfy * nh }, nw, nh)
    return { patch: { x: r1(at.x), y: r1(at.y), w: r1(nw), h: r1(nh) }, guides: noGuides }
  }

  // A corner: the opposite corner stays where it is.
  const right = handle.key === 'tr' || handle.key === 'br'
  const bottom = handle.key === 'bl' || handle.key === 'br'
  const opposite = { x: right ? 0 : w, y: bottom ? 0 : h }
  const corner = { x: startMm.x + local.x, y: startMm.y + local.y }
  let guideX: number | null = null
  let guideY: number | null = null
  const plain = Math.abs(num(block.rotation) % 360) < 1e-9 && fx > 0.999 && fy > 0.999
  if (plain) {
    const left0 = drag.boxLeft ?? origin.x
    const top0 = drag.boxTop ?? origin.y
    const sx = drag.snapX?.(left0 + corner.x)
    const sy = drag.snapY?.(top0 + corner.y)
    if (sx && sx.guide !== null) {
      corner.x += sx.diff
      guideX = sx.guide
    }
    if (sy && sy.guide !== null) {
      corner.y += sy.diff
      guideY = sy.guide
    }
  }
  let nw = Math.max(MIN_MM, Math.abs(corner.x - opposite.x))
  let nh = Math.max(MIN_MM, Math.abs(corner.y - opposite.y))
  const w0 = num(block.w)
  const h0 = num(block.h)
  if (shift && w0 > 0 && h0 > 0) {
    const ratio = h0 / w0
    const widthDrives = guideX !== null ? true : guideY !== null ? false : nw * ratio >= nh
    if (widthDrives) {
      nw = Math.max(nw, MIN_MM, MIN_MM / ratio)
      nh = nw * ratio
      guideY = null
    } else {
      nh = Math.max(nh, MIN_MM, MIN_MM * ratio)
      nw = nh / ratio
      guideX = null
    }
  }
  const fixedInNew = { x: right ? 0 : nw, y: bottom ? 0 : nh }
  const at = originFor(place(opposite, w, h, origin), fixedInNew, nw, nh)
  return { patch: { x: r1(at.x), y: r1(at.y), w: r1(nw), h: r1(nh) }, guides: { x: guideX, y: guideY } }
}
