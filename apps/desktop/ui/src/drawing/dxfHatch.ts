// HATCH: boundary loops from polyline and edge paths, solid fills or pattern line families.
import type { Context, PrimitiveSink } from './conversion'
import type { DxfEntity } from './dxfPairs'
import { clamp } from './dxfTables'
import {
  apply, applyVector, arcPoints, canEvaluate, ellipsePoints, expandBulges, matrixScale, sampleSpline, type BulgeVertex,
} from './geometry'
import type { HatchLine, Point } from './types'

const DEG = Math.PI / 180

/** Reads groups in order from a position inside one entity. */
class Cursor {
  constructor(
    private readonly entity: DxfEntity,
    public at: number,
  ) {}

  /** Moves to the next group of `code` (inclusive of the current one) before any of `stops`; false when none. */
  seek(code: number, stops: readonly number[] = []): boolean {
    for (let i = this.at; i < this.entity.end; i++) {
      const c = this.entity.codeAt(i)
      if (c === code) {
        this.at = i
        return true
      }
      if (stops.includes(c)) return false
    }
    return false
  }

  /** The next group's number when its code is `code` (and steps past it), else `fallback`. */
  take(code: number, fallback: number, stops: readonly number[] = []): number {
    if (!this.seek(code, stops)) return fallback
    const value = this.entity.numberAt(this.at, fallback)
    this.at++
    return value
  }

  peek(): number {
    return this.at < this.entity.end ? this.entity.codeAt(this.at) : -1
  }
}

const EDGE_STOPS = [72, 92, 75, 76, 78] as const
const PATH_STOPS = [92, 75, 76, 78] as const

function polylinePath(cursor: Cursor): Point[] {
  cursor.take(72, 0, PATH_STOPS)
  const closed = cursor.take(73, 1, PATH_STOPS) !== 0
  const count = Math.max(0, Math.round(cursor.take(93, 0, PATH_STOPS)))
  const vertices: BulgeVertex[] = []
  for (let k = 0; k < count; k++) {
    if (!cursor.seek(10, PATH_STOPS)) break
    const x = cursor.take(10, 0)
    const y = cursor.take(20, 0, [10, ...PATH_STOPS])
    const bulge = cursor.peek() === 42 ? cursor.take(42, 0) : 0
    vertices.push({ x, y, bulge })
  }
  return expandBulges(vertices, closed)
}

function arcEdge(cursor: Cursor): Point[] {
  const cx = cursor.take(10, 0, EDGE_STOPS)
  const cy = cursor.take(20, 0, EDGE_STOPS)
  const radius = Math.abs(cursor.take(40, 0, EDGE_STOPS))
  const start = cursor.take(50, 0, EDGE_STOPS)
  const end = cursor.take(51, 360, EDGE_STOPS)
  const ccw = cursor.take(73, 1, EDGE_STOPS) !== 0
  const { from, sweep } = edgeAngles(start, end, ccw)
  return arcPoints(cx, cy, radius, from, sweep)
}

/** Start and signed sweep (radians) of an arc or elliptic edge given in degrees. A clockwise edge keeps
 * the angles of its mirror image: its real angles are their negatives. */
function edgeAngles(start: number, end: number, ccw: boolean): { from: number; sweep: number } {
  const from = ccw ? start : -start
  const to = ccw ? end : -end
  let sweep = ccw ? to - from : from - to
  while (sweep <= 0) sweep += 360
  return { from: from * DEG, sweep: (ccw ? sweep : -sweep) * DEG }
}

function ellipseEdge(cursor: Cursor): Point[] {
  const cx = cursor.take(10, 0, EDGE_STOPS)
  const cy = cursor.take(20, 0, EDGE_STOPS)
  const mx = cursor.take(11, 1, EDGE_STOPS)
  const my = cursor.take(21, 0, EDGE_STOPS)
  const ratio = cursor.take(40, 1, EDGE_STOPS)
  const start = cursor.take(50, 0, EDGE_STOPS)
  const end = cursor.take(51, 360, EDGE_STOPS)
  const ccw = cursor.take(73, 1, EDGE_STOPS) !== 0
  const { from, sweep } = edgeAngles(start, end, ccw)
  return ellipsePoints(cx, cy, mx, my, ratio, from, sweep)
}

function splineEdge(cursor: Cursor, entity: DxfEntity): Point[] {
  const degree = clamp(Math.round(cursor.take(94, 3, EDGE_STOPS)), 1, 10)
  const knots: number[] = []
  const weights: number[] = []
  const controls: Point[] = []
  let knotCount = 0
  let controlCount = 0
  for (; cursor.at < entity.end; cursor.at++) {
    const code = entity.codeAt(cursor.at)
    if ((EDGE_STOPS as readonly number[]).includes(code) || code === 97) break
    const value = entity.numberAt(cursor.at, 0)
    if (code === 95) knotCount = Math.max(0, Math.round(value))
    else if (code === 96) controlCount = Math.max(0, Math.round(value))
    else if (code === 40 && knots.length < knotCount) knots.push(value)
    else if (code === 10 && controls.length < controlCount) controls.push({ x: value, y: 0 })
    else if (code === 20 && controls.length > 0) controls[controls.length - 1].y = value
    else if (code === 42 && controls.length > 0) weights[controls.length - 1] = value
  }
  const data = { degree, controls, knots, weights: controls.map((_, i) => weights[i] ?? 1) }
  return canEvaluate(data) ? sampleSpline(data, clamp(12 * controls.length, 8, 400)) : controls
}

function edgePath(cursor: Cursor, entity: DxfEntity): Point[] {
  const count = Math.max(0, Math.round(cursor.take(93, 0, PATH_STOPS)))
  const points: Point[] = []
  for (let k = 0; k < count; k++) {
    if (!cursor.seek(72, PATH_STOPS)) break
    const type = Math.round(cursor.take(72, 0))
    if (type === 1) {
      points.push(
        { x: cursor.take(10, 0, EDGE_STOPS), y: cursor.take(20, 0, EDGE_STOPS) },
        { x: cursor.take(11, 0, EDGE_STOPS), y: cursor.take(21, 0, EDGE_STOPS) },
      )
    } else if (type === 2) points.push(...arcEdge(cursor))
    else if (type === 3) points.push(...ellipseEdge(cursor))
    else if (type === 4) points.push(...splineEdge(cursor, entity))
  }
  return points
}

/** The boundary loops (untransformed) of a HATCH, in path order. */
export function hatchLoops(entity: DxfEntity): Point[][] {
  const first = entity.find(91)
  if (first < 0) return []
  const cursor = new Cursor(entity, first)
  const count = Math.max(0, Math.round(cursor.take(91, 0)))
  const loops: Point[][] = []
  for (let k = 0; k < count; k++) {
    if (!cursor.seek(92, [75, 76, 78])) break
    const flags = Math.round(cursor.take(92, 0))
    loops.push((flags & 2) !== 0 ? polylinePath(cursor) : edgePath(cursor, entity))
  }
  return loops
}

/** The pattern line families after group 78. */
export function hatchLines(entity: DxfEntity): HatchLine[] {
  const at = entity.find(78)
  if (at < 0) return []
  const count = Math.max(0, Math.round(entity.numberAt(at, 0)))
  const cursor = new Cursor(entity, at + 1)
  const lines: HatchLine[] = []
  for (let k = 0; k < count; k++) {
    if (!cursor.seek(53)) break
    const angle = cursor.take(53, 0) * DEG
    const baseX = cursor.take(43, 0, [53])
    const baseY = cursor.take(44, 0, [53])
    const ox = cursor.take(45, 0, [53])
    const oy = cursor.take(46, 0, [53])
    // The dash items that follow (79 and its 49 groups) are not drawn.
    let spacing = Math.abs(ox * Math.sin(angle) - oy * Math.cos(angle))
    if (spacing < 0.000001) spacing = 1
    lines.push({ angle, spacing, baseX, baseY })
  }
  return lines
}

export function convertHatch(entity: DxfEntity, context: Context, style: { layer: string; color: number }, sink: PrimitiveSink): void {
  const m = context.matrix
  const loops = hatchLoops(entity)
    .filter((loop) => loop.length >= 3)
    .map((loop) => loop.map((p) => apply(m, p.x, p.y)))
  if (loops.length === 0) return
  const solid = Math.round(entity.num(70, 0)) === 1 || entity.text(2).toUpperCase() === 'SOLID'
  const lines = solid ? [] : hatchLines(entity).map((line) => transformLine(line, context))
  if (lines.length > 0) {
    sink.add({ type: 'hatch', ...style, loops, lines }, loops.reduce((sum, loop) => sum + loop.length, 0))
    return
  }
  for (const loop of loops) if (!sink.add({ type: 'fill', ...style, points: loop }, loop.length)) return
}

// Pattern families follow a reference's matrix: base point moved, angle turned, spacing scaled.
function transformLine(line: HatchLine, context: Context): HatchLine {
  const m = context.matrix
  const base = apply(m, line.baseX, line.baseY)
  const direction = applyVector(m, Math.cos(line.angle), Math.sin(line.angle))
  return { angle: Math.atan2(direction.y, direction.x), spacing: line.spacing * (matrixScale(m) || 1), baseX: base.x, baseY: base.y }
}
