// Affine 2D matrices and the curve sampling of the reader: arcs, bulges, ellipses and splines.
import type { Point } from './types'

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

export const apply = (m: Matrix, x: number, y: number): Point => ({ x: m[0] * x + m[2] * y + m[4], y: m[1] * x + m[3] * y + m[5] })
/** A direction through the matrix's linear part. */
export const applyVector = (m: Matrix, x: number, y: number): Point => ({ x: m[0] * x + m[2] * y, y: m[1] * x + m[3] * y })
/** The matrix's length scale: the square root of its determinant's magnitude. */
export const matrixScale = (m: Matrix) => Math.sqrt(Math.abs(m[0] * m[3] - m[1] * m[2]))

/** Segments for a sweep (radians) of an arc of `radius` drawing units. */
export function arcSegments(sweep: number, radius: number): number {
  const wanted = Math.ceil(Math.max(Math.abs(sweep) / (5 * DEG), 2 * radius))
  return Math.min(256, Math.max(8, Number.isFinite(wanted) ? wanted : 256))
}

/** Points of a circular arc from `start` sweeping `sweep` radians (negative: clockwise), both ends included. */
export function arcPoints(cx: number, cy: number, radius: number, start: number, sweep: number): Point[] {
  const n = arcSegments(sweep, radius)
  const out: Point[] = []
  appendArcSteps(out, cx, cy, radius, start, sweep / n, 0, n)
  return out
}

/** Appends the arc points of steps `from` to `to` (inclusive), stepping by `step` radians from `start`. */
function appendArcSteps(out: Point[], cx: number, cy: number, radius: number, start: number, step: number, from: number, to: number): void {
  // Turning a vector by a fixed step is much cheaper than a sine and cosine per point.
  const c = Math.cos(step)
  const s = Math.sin(step)
  let vx = radius * Math.cos(start + step * from)
  let vy = radius * Math.sin(start + step * from)
  for (let k = from; k <= to; k++) {
    out.push({ x: cx + vx, y: cy + vy })
    const nx = vx * c - vy * s
    vy = vx * s + vy * c
    vx = nx
  }
}

/** Points of an elliptic arc over parameters [start, start + span], both ends included. */
export function ellipsePoints(cx: number, cy: number, mx: number, my: number, ratio: number, start: number, span: number): Point[] {
  const major = Math.hypot(mx, my)
  const n = arcSegments(span, Math.max(major, major * Math.abs(ratio)))
  const out: Point[] = []
  for (let k = 0; k <= n; k++) {
    const t = start + (span * k) / n
    const c = Math.cos(t)
    const s = Math.sin(t) * ratio
    out.push({ x: cx + c * mx - s * my, y: cy + c * my + s * mx })
  }
  return out
}

export interface BulgeVertex {
  x: number
  y: number
  bulge: number
}

/** Appends the arc of a bulge from `a` to `b` to `out`: the start point excluded, the end point included. */
export function appendBulgeArc(out: Point[], a: Point, b: Point, bulge: number, includeEnd = true): void {
  appendBulgeArcAt(out, a.x, a.y, b.x, b.y, bulge, includeEnd)
}

/** The same from coordinates, so that readers streaming vertices need no vertex objects. */
export function appendBulgeArcAt(out: Point[], ax: number, ay: number, bx: number, by: number, bulge: number, includeEnd: boolean): void {
  // Most vertices are straight: they cost one point and nothing else.
  if (bulge === 0) {
    if (includeEnd) out.push({ x: bx, y: by })
    return
  }
  const dx = bx - ax
  const dy = by - ay
  // A plain root is much cheaper than Math.hypot on this hot path.
  const chord = Math.sqrt(dx * dx + dy * dy)
  if (chord < 1e-9 || !Number.isFinite(bulge)) {
    if (includeEnd) out.push({ x: bx, y: by })
    return
  }
  const included = 4 * Math.atan(bulge)
  const radius = Math.abs(chord / (2 * Math.sin(included / 2)))
  const offset = Math.sqrt(Math.max(0, radius * radius - (chord / 2) ** 2))
  // The centre lies left of the chord for a counter-clockwise arc under a half turn, right beyond it.
  const side = (bulge > 0 ? 1 : -1) * (Math.abs(included) < Math.PI ? 1 : -1)
  const cx = (ax + bx) / 2 - (dy / chord) * offset * side
  const cy = (ay + by) / 2 + (dx / chord) * offset * side
  const start = Math.atan2(ay - cy, ax - cx)
  const n = arcSegments(included, radius)
  if (n > 1) appendArcSteps(out, cx, cy, radius, start, included / n, 1, n - 1)
  if (includeEnd) out.push({ x: bx, y: by })
}

/** A vertex list with bulges expanded; a closed one also joins its last vertex to the first. */
export function expandBulges(vertices: BulgeVertex[], closed: boolean): Point[] {
  const path = new BulgePath()
  for (const v of vertices) path.add(v.x, v.y, v.bulge)
  return path.finish(closed)
}

/**
 * Expands bulges vertex by vertex as they are read, so that long polylines need no list of vertex
 * objects besides their points.
 */
export class BulgePath {
  readonly points: Point[] = []
  private count = 0
  private firstX = 0
  private firstY = 0
  private lastX = 0
  private lastY = 0
  private lastBulge = 0

  /** The next vertex; its bulge shapes the side to the vertex after it. */
  add(x: number, y: number, bulge: number): void {
    if (this.count === 0) {
      this.points.push({ x, y })
      this.firstX = x
      this.firstY = y
    } else {
      appendBulgeArcAt(this.points, this.lastX, this.lastY, x, y, this.lastBulge, true)
    }
    this.count++
    this.lastX = x
    this.lastY = y
    this.lastBulge = bulge
  }

  /** The points; a closed path gets its closing arc (the closing straight side is drawn by the closed flag itself). */
  finish(closed: boolean): Point[] {
    if (closed && this.count > 1 && this.lastBulge !== 0) {
      appendBulgeArcAt(this.points, this.lastX, this.lastY, this.firstX, this.firstY, this.lastBulge, false)
    }
    return this.points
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
  const out: Point[] = []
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
    out.push({ x: xs[p] / w, y: ys[p] / w })
  }
  return out
}

/** A Catmull-Rom curve through the points, 12 samples per span, ending on the last point. */
export function catmullRom(points: Point[], closed: boolean): Point[] {
  const n = points.length
  const at = (i: number) => (closed ? points[((i % n) + n) % n] : points[Math.min(n - 1, Math.max(0, i))])
  const spans = closed ? n : n - 1
  const out: Point[] = []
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
      out.push({ x: blend(p0.x, p1.x, p2.x, p3.x), y: blend(p0.y, p1.y, p2.y, p3.y) })
    }
  }
  const end = closed ? points[0] : points[n - 1]
  out.push({ x: end.x, y: end.y })
  return out
}
