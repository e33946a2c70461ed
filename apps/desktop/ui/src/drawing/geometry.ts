// Affine 2D matrices and the curve sampling of the reader: arcs, bulges, ellipses and splines.
import type { Box, Point } from './types'

/** (a, b, c, d, e, f) maps (x, y) to (a x + c y + e, b x + d y + f). */
export type Matrix = readonly [number, number, number, number, number, number]

export const IDENTITY: Matrix = [1, 0, 0, 1, 0, 0]
const DEG = Math.PI / 180

export function multiply(m: Matrix, n: Matrix): Matrix {
  return [
    m[0] * n[0] + m[2] * n[1],
    m[1] * n[0] + m[3] * n[1],
    m[0] * n[2] + m[2] * n[3],
    m[1] * n[2] + m[3] * n[3],
    m[0] * n[4] + m[2] * n[5] + m[4],
    m[1] * n[4] + m[3] * n[5] + m[5],
  ]
}

export const translate = (x: number, y: number): Matrix => [1, 0, 0, 1, x, y]
export const scale = (x: number, y: number): Matrix => [x, 0, 0, y, 0, 0]
export function rotate(radians: number): Matrix {
  const c = Math.cos(radians)
  const s = Math.sin(radians)
  return [c, s, -s, c, 0, 0]
}

/**
 * A new point at the same place. Points are made as plain literals of one shape: copies by spreading
 * take other object shapes, and the loops over every point of a drawing slow down several times once
 * they meet too many.
 */
export const copyPoint = (p: Point): Point => ({ x: p.x, y: p.y })

export const apply = (m: Matrix, x: number, y: number): Point => ({ x: m[0] * x + m[2] * y + m[4], y: m[1] * x + m[3] * y + m[5] })
/** A direction through the matrix's linear part. */
export const applyVector = (m: Matrix, x: number, y: number): Point => ({ x: m[0] * x + m[2] * y, y: m[1] * x + m[3] * y })
/**
 * The plan view of an object coordinate system: its x and y axes by the arbitrary axis rule for the
 * extrusion (nx, ny, nz), its origin raised by `elevation` along the extrusion, all seen from above
 * (z dropped). Null for the plain (0, 0, 1) or an extrusion of no length.
 */
export function ocsMatrix(nx: number, ny: number, nz: number, elevation: number): Matrix | null {
  const length = Math.hypot(nx, ny, nz)
  if (!(length > 0) || !Number.isFinite(length)) return null
  const n = [nx / length, ny / length, nz / length]
  if (Math.abs(n[0]) < 1e-12 && Math.abs(n[1]) < 1e-12 && n[2] > 0) return null
  // Near the z axis the x axis is world y across the extrusion, else world z across it.
  let ax = Math.abs(n[0]) < 1 / 64 && Math.abs(n[1]) < 1 / 64 ? [n[2], 0, -n[0]] : [-n[1], n[0], 0]
  const al = Math.hypot(ax[0], ax[1], ax[2])
  ax = [ax[0] / al, ax[1] / al, ax[2] / al]
  const ay = [n[1] * ax[2] - n[2] * ax[1], n[2] * ax[0] - n[0] * ax[2], n[0] * ax[1] - n[1] * ax[0]]
  return [ax[0], ax[1], ay[0], ay[1], elevation * n[0], elevation * n[1]]
}

/** The matrix's length scale: the square root of its determinant's magnitude. */
export const matrixScale = (m: Matrix) => Math.sqrt(Math.abs(m[0] * m[3] - m[1] * m[2]))

/** Segments for a sweep (radians) of an arc of `radius` drawing units. */
export function arcSegments(sweep: number, radius: number): number {
  const wanted = Math.ceil(Math.max(Math.abs(sweep) / (5 * DEG), 2 * radius))
  return Math.min(256, Math.max(8, Number.isFinite(wanted) ? wanted : 256))
}

// Point lists are made at their final length and filled in place: growing them point by point costs
// several times more, most of it in the garbage collector, and they hold most of a drawing's memory.

/** Points of a circular arc from `start` sweeping `sweep` radians (negative: clockwise), both ends included. */
export function arcPoints(cx: number, cy: number, radius: number, start: number, sweep: number): Point[] {
  const n = arcSegments(sweep, radius)
  const out = new Array<Point>(n + 1)
  writeArcSteps(out, 0, cx, cy, radius, start, sweep / n, 0, n)
  return out
}

/**
 * Writes the arc points of steps `from` to `to` (inclusive), stepping by `step` radians from `start`,
 * from `out[at]` on; gives the index after them.
 */
function writeArcSteps(out: Point[], at: number, cx: number, cy: number, radius: number, start: number, step: number, from: number, to: number): number {
  // Turning a vector by a fixed step is much cheaper than a sine and cosine per point.
  const c = Math.cos(step)
  const s = Math.sin(step)
  let vx = radius * Math.cos(start + step * from)
  let vy = radius * Math.sin(start + step * from)
  for (let k = from; k <= to; k++) {
    out[at++] = { x: cx + vx, y: cy + vy }
    const nx = vx * c - vy * s
    vy = vx * s + vy * c
    vx = nx
  }
  return at
}

/** Points of an elliptic arc over parameters [start, start + span], both ends included. */
export function ellipsePoints(cx: number, cy: number, mx: number, my: number, ratio: number, start: number, span: number): Point[] {
  const major = Math.hypot(mx, my)
  const n = arcSegments(span, Math.max(major, major * Math.abs(ratio)))
  const out = new Array<Point>(n + 1)
  for (let k = 0; k <= n; k++) {
    const t = start + (span * k) / n
    const c = Math.cos(t)
    const s = Math.sin(t) * ratio
    out[k] = { x: cx + c * mx - s * my, y: cy + c * my + s * mx }
  }
  return out
}

export interface BulgeVertex {
  x: number
  y: number
  bulge: number
}

/** Numbers kept per side of a path: the centre, radius, start angle and step of its arc, and its segment count. */
const SIDE_SIZE = 6

/**
 * Finds the arc of a bulge from (ax, ay) to (bx, by) and keeps it in `sides` from `at` on. Gives its
 * segment count, or 0 when the side is drawn straight.
 */
function findBulgeArc(sides: Float64Array, at: number, ax: number, ay: number, bx: number, by: number, bulge: number): number {
  // Most vertices are straight: they cost a comparison and nothing else.
  if (bulge === 0) return 0
  const dx = bx - ax
  const dy = by - ay
  // A plain root is much cheaper than Math.hypot on this hot path.
  const chord = Math.sqrt(dx * dx + dy * dy)
  if (chord < 1e-9 || !Number.isFinite(bulge)) return 0
  const included = 4 * Math.atan(bulge)
  const radius = Math.abs(chord / (2 * Math.sin(included / 2)))
  const offset = Math.sqrt(Math.max(0, radius * radius - (chord / 2) ** 2))
  // The centre lies left of the chord for a counter-clockwise arc under a half turn, right beyond it.
  const side = (bulge > 0 ? 1 : -1) * (Math.abs(included) < Math.PI ? 1 : -1)
  const cx = (ax + bx) / 2 - (dy / chord) * offset * side
  const cy = (ay + by) / 2 + (dx / chord) * offset * side
  const n = arcSegments(included, radius)
  sides[at] = cx
  sides[at + 1] = cy
  sides[at + 2] = radius
  sides[at + 3] = Math.atan2(ay - cy, ax - cx)
  sides[at + 4] = included / n
  sides[at + 5] = n
  return n
}

/** Writes a side kept at `sides[k]` from `out[at]` on (its start point excluded); gives the index after it. */
function writeSide(out: Point[], at: number, sides: Float64Array, k: number, bx: number, by: number, includeEnd: boolean): number {
  const n = sides[k + 5]
  if (n > 1) at = writeArcSteps(out, at, sides[k], sides[k + 1], sides[k + 2], sides[k + 3], sides[k + 4], 1, n - 1)
  if (includeEnd) out[at++] = { x: bx, y: by }
  return at
}

/** Room for the sides of one path at a time, reused: only `finish` uses it, and never across a call out. */
let sideNumbers = new Float64Array(SIDE_SIZE * 64)

function sideScratch(size: number): Float64Array {
  if (sideNumbers.length < size) sideNumbers = new Float64Array(Math.max(size, 2 * sideNumbers.length))
  return sideNumbers
}

/** A vertex list with bulges expanded; a closed one also joins its last vertex to the first. */
export function expandBulges(vertices: BulgeVertex[], closed: boolean): Point[] {
  const path = new BulgePath()
  for (const v of vertices) path.add(v.x, v.y, v.bulge)
  return path.finish(closed)
}

/**
 * Collects vertices as they are read (no vertex objects), then expands their bulges into a point list
 * made at its final length.
 */
export class BulgePath {
  /** x, y and bulge of each vertex in turn (a plain number list: a typed array per path costs a buffer outside the heap). */
  private readonly values: number[] = []
  private count = 0

  add(x: number, y: number, bulge: number): void {
    this.values.push(x, y, bulge)
    this.count++
  }

  /** The points; a closed path gets its closing arc (the closing straight side is drawn by the closed flag itself). */
  finish(closed: boolean): Point[] {
    const { values, count } = this
    if (count === 0) return []
    const closing = closed && count > 1 && values[3 * count - 1] !== 0
    // Side i runs from vertex i to the next (the closing side back to the first); its arc is found
    // once, to count the points, and kept for writing them.
    const sideCount = closing ? count : count - 1
    const sides = sideScratch(SIDE_SIZE * sideCount)
    let total = 1
    for (let i = 0; i < sideCount; i++) {
      const to = i + 1 < count ? i + 1 : 0
      const n = findBulgeArc(sides, SIDE_SIZE * i, values[3 * i], values[3 * i + 1], values[3 * to], values[3 * to + 1], values[3 * i + 2])
      // A straight side leaves the rest of its slot as an earlier path left it.
      sides[SIDE_SIZE * i + 5] = n
      total += (n > 1 ? n - 1 : 0) + (to !== 0 ? 1 : 0)
    }
    const out = new Array<Point>(total)
    out[0] = { x: values[0], y: values[1] }
    let at = 1
    for (let i = 0; i < sideCount; i++) {
      const to = i + 1 < count ? i + 1 : 0
      at = writeSide(out, at, sides, SIDE_SIZE * i, values[3 * to], values[3 * to + 1], to !== 0)
    }
    return out
  }
}

export interface SplineData {
  degree: number
  controls: Point[]
  knots: number[]
  weights: number[]
}

/** True when the control points and knots describe a B-spline that can be evaluated. */
export function canEvaluate({ degree, controls, knots }: SplineData): boolean {
  return controls.length >= degree + 1 && knots.length >= controls.length + degree + 1
}

/** The rational B-spline at `steps + 1` evenly spaced parameters over its domain (de Boor). */
export function sampleSpline(spline: SplineData, steps: number): Point[] {
  const { degree: p, controls, weights } = spline
  const knots = spline.knots.slice(0, controls.length + p + 1)
  const t0 = knots[p]
  const t1 = knots[knots.length - p - 1]
  const out = new Array<Point>(steps + 1)
  const lastSpan = controls.length - 1
  const xs = new Float64Array(p + 1)
  const ys = new Float64Array(p + 1)
  const ws = new Float64Array(p + 1)
  for (let s = 0; s <= steps; s++) {
    const t = s === steps ? t1 : t0 + ((t1 - t0) * s) / steps
    let k = p
    while (k < lastSpan && knots[k + 1] <= t) k++
    while (k > p && knots[k] > t) k--
    for (let j = 0; j <= p; j++) {
      const c = controls[j + k - p]
      const w = weights[j + k - p] ?? 1
      xs[j] = c.x * w
      ys[j] = c.y * w
      ws[j] = w
    }
    for (let r = 1; r <= p; r++) {
      for (let j = p; j >= r; j--) {
        const i = j + k - p
        const denominator = knots[i + p - r + 1] - knots[i]
        const alpha = denominator === 0 ? 0 : (t - knots[i]) / denominator
        xs[j] = (1 - alpha) * xs[j - 1] + alpha * xs[j]
        ys[j] = (1 - alpha) * ys[j - 1] + alpha * ys[j]
        ws[j] = (1 - alpha) * ws[j - 1] + alpha * ws[j]
      }
    }
    const w = ws[p] || 1
    out[s] = { x: xs[p] / w, y: ys[p] / w }
  }
  return out
}

/** A Catmull-Rom curve through the points, 12 samples per span, ending on the last point. */
export function catmullRom(points: Point[], closed: boolean): Point[] {
  const n = points.length
  const at = (i: number) => (closed ? points[((i % n) + n) % n] : points[Math.min(n - 1, Math.max(0, i))])
  const spans = closed ? n : n - 1
  const out = new Array<Point>(spans * 12 + 1)
  for (let i = 0; i < spans; i++) {
    const p0 = at(i - 1)
    const p1 = at(i)
    const p2 = at(i + 1)
    const p3 = at(i + 2)
    for (let s = 0; s < 12; s++) {
      const t = s / 12
      const t2 = t * t
      const t3 = t2 * t
      const blend = (a: number, b: number, c: number, d: number) =>
        0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3)
      out[12 * i + s] = { x: blend(p0.x, p1.x, p2.x, p3.x), y: blend(p0.y, p1.y, p2.y, p3.y) }
    }
  }
  const end = closed ? points[0] : points[n - 1]
  out[12 * spans] = { x: end.x, y: end.y }
  return out
}

/**
 * The cubic spline through the points (parameter: the chord lengths) that leaves the first point
 * along `startDirection` and reaches the last along `endDirection`, 12 samples per span: how spline
 * leaders are drawn through their vertices.
 */
export function clampedSpline(points: Point[], startDirection: Point, endDirection: Point): Point[] {
  const pts = points.filter((p, i) => i === 0 || Math.hypot(p.x - points[i - 1].x, p.y - points[i - 1].y) > 1e-12)
  if (pts.length < 2) return pts.map(copyPoint)
  const n = pts.length - 1
  const h = Array.from({ length: n }, (_, i) => Math.hypot(pts[i + 1].x - pts[i].x, pts[i + 1].y - pts[i].y))
  const unit = (v: Point) => {
    const length = Math.hypot(v.x, v.y)
    return length > 0 ? { x: v.x / length, y: v.y / length } : { x: 0, y: 0 }
  }
  const d0 = unit(startDirection)
  const dn = unit(endDirection)
  const secondDerivatives = (value: (p: Point) => number, start: number, end: number): number[] => {
    const y = pts.map(value)
    // Tridiagonal system (sub a, diagonal b, super c, right side r), solved by elimination.
    const a = new Array<number>(n + 1).fill(0)
    const b = new Array<number>(n + 1).fill(0)
    const c = new Array<number>(n + 1).fill(0)
    const r = new Array<number>(n + 1).fill(0)
    b[0] = 2 * h[0]
    c[0] = h[0]
    r[0] = 6 * ((y[1] - y[0]) / h[0] - start)
    for (let i = 1; i < n; i++) {
      a[i] = h[i - 1]
      b[i] = 2 * (h[i - 1] + h[i])
      c[i] = h[i]
      r[i] = 6 * ((y[i + 1] - y[i]) / h[i] - (y[i] - y[i - 1]) / h[i - 1])
    }
    a[n] = h[n - 1]
    b[n] = 2 * h[n - 1]
    r[n] = 6 * (end - (y[n] - y[n - 1]) / h[n - 1])
    for (let i = 1; i <= n; i++) {
      const w = a[i] / b[i - 1]
      b[i] -= w * c[i - 1]
      r[i] -= w * r[i - 1]
    }
    const m = new Array<number>(n + 1)
    m[n] = r[n] / b[n]
    for (let i = n - 1; i >= 0; i--) m[i] = (r[i] - c[i] * m[i + 1]) / b[i]
    return m
  }
  const mx = secondDerivatives((p) => p.x, d0.x, dn.x)
  const my = secondDerivatives((p) => p.y, d0.y, dn.y)
  const at = (m: number[], y0: number, y1: number, i: number, s: number) => {
    const hi = h[i]
    const t = hi - s
    return (m[i] * t ** 3 + m[i + 1] * s ** 3) / (6 * hi) + (y0 / hi - (m[i] * hi) / 6) * t + (y1 / hi - (m[i + 1] * hi) / 6) * s
  }
  const out: Point[] = []
  for (let i = 0; i < n; i++) {
    for (let k = 0; k < 12; k++) {
      const s = (h[i] * k) / 12
      out.push({ x: at(mx, pts[i].x, pts[i + 1].x, i, s), y: at(my, pts[i].y, pts[i + 1].y, i, s) })
    }
  }
  out.push(copyPoint(pts[n]))
  return out
}

/** The parameters where origin + t direction (t from `from` on) enters and leaves the box, or null. */
export function clipLine(origin: Point, direction: Point, from: number, box: Box): [number, number] | null {
  let t0 = from
  let t1 = Infinity
  const axes: [number, number, number, number][] = [
    [origin.x, direction.x, box.minX, box.maxX],
    [origin.y, direction.y, box.minY, box.maxY],
  ]
  for (const [o, d, lo, hi] of axes) {
    if (Math.abs(d) < 1e-12) {
      if (o < lo || o > hi) return null
      continue
    }
    let a = (lo - o) / d
    let b = (hi - o) / d
    if (a > b) [a, b] = [b, a]
    t0 = Math.max(t0, a)
    t1 = Math.min(t1, b)
  }
  return t0 <= t1 && Number.isFinite(t0) && Number.isFinite(t1) ? [t0, t1] : null
}
