// Fits a closed ring of straight points with straight and cubic Bézier nodes, so that the outline
// of a combined shape stays editable node by node instead of turning into hundreds of corners.
import type { PathNode } from '../model/types'
import type { FlatPoint } from './pathFlatten'

const CORNER_COS = Math.cos((30 * Math.PI) / 180)
const STRAIGHT_MM = 0.02
const FIT_MM = 0.08
const GIVE_UP_MM = 0.32
const HANDLE_SCALES = [0.75, 0.9, 1, 1.1, 1.3]
const TANGENT_LIMIT = 2.4
const CURVE_PIECES = 32

type Vec = [number, number]
const sub = (a: Vec, b: Vec): Vec => [a[0] - b[0], a[1] - b[1]]
const len = (v: Vec) => Math.hypot(v[0], v[1])
const unit = (v: Vec): Vec => {
  const l = len(v)
  return l > 0 ? [v[0] / l, v[1] / l] : [0, 0]
}

function segmentDistance(p: Vec, a: Vec, b: Vec): number {
  const d = sub(b, a)
  const l2 = d[0] * d[0] + d[1] * d[1]
  if (l2 === 0) return len(sub(p, a))
  const t = Math.min(1, Math.max(0, ((p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1]) / l2))
  return Math.hypot(p[0] - (a[0] + t * d[0]), p[1] - (a[1] + t * d[1]))
}

/** Corners: where the outline turns by more than 30 degrees. */
export function ringCorners(points: readonly Vec[]): number[] {
  const n = points.length
  const corners: number[] = []
  for (let i = 0; i < n; i++) {
    const into = unit(sub(points[i], points[(i - 1 + n) % n]))
    const out = unit(sub(points[(i + 1) % n], points[i]))
    if (into[0] * out[0] + into[1] * out[1] < CORNER_COS) corners.push(i)
  }
  return corners.length > 0 ? corners : [0]
}

/** The tangent at `at` of the circle through it and two further points, turned to point along `along`. */
function circleTangent(at: Vec, b: Vec, c: Vec, along: Vec, chord: Vec): Vec {
  const ax = at[0]
  const ay = at[1]
  const d = 2 * (ax * (b[1] - c[1]) + b[0] * (c[1] - ay) + c[0] * (ay - b[1]))
  if (Math.abs(d) < 1e-12) return unit(chord)
  const a2 = ax * ax + ay * ay
  const b2 = b[0] * b[0] + b[1] * b[1]
  const c2 = c[0] * c[0] + c[1] * c[1]
  const ox = (a2 * (b[1] - c[1]) + b2 * (c[1] - ay) + c2 * (ay - b[1])) / d
  const oy = (a2 * (c[0] - b[0]) + b2 * (ax - c[0]) + c2 * (b[0] - ax)) / d
  let t: Vec = unit([-(ay - oy), ax - ox])
  if (t[0] * along[0] + t[1] * along[1] < 0) t = [-t[0], -t[1]]
  return t
}

function cubicPoint(p0: Vec, p1: Vec, p2: Vec, p3: Vec, t: number): Vec {
  const u = 1 - t
  return [
    u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
    u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1],
  ]
}

/** The largest distance of the inner points to the curve; stops early once it is hopeless. */
function deviation(points: readonly Vec[], s: number, e: number, c1: Vec, c2: Vec): number {
  const poly: Vec[] = []
  for (let i = 0; i <= CURVE_PIECES; i++) poly.push(cubicPoint(points[s], c1, c2, points[e], i / CURVE_PIECES))
  let worst = 0
  for (let i = s + 1; i < e; i++) {
    let best = Infinity
    for (let k = 0; k < CURVE_PIECES; k++) best = Math.min(best, segmentDistance(points[i], poly[k], poly[k + 1]))
    worst = Math.max(worst, best)
    if (worst > GIVE_UP_MM) return worst
  }
  return worst
}

function curveCandidate(points: readonly Vec[], s: number, e: number): { c1: Vec; c2: Vec; deviation: number } | null {
  const ps = points[s]
  const pe = points[e]
  const chordVec = sub(pe, ps)
  const L = len(chordVec)
  if (L < 0.000001) return null
  const t1 = circleTangent(ps, points[Math.min(s + 1, e)], points[Math.min(s + 3, e)], sub(points[s + 1], ps), chordVec)
  const t2 = circleTangent(pe, points[Math.max(e - 1, s)], points[Math.max(e - 3, s)], sub(pe, points[e - 1]), chordVec)
  const a = Math.atan2(t1[0] * t2[1] - t1[1] * t2[0], t1[0] * t2[0] + t1[1] * t2[1])
  if (Math.abs(a) > TANGENT_LIMIT) return null
  const handle = Math.abs(a) < 0.001 ? L / 3 : (L * (4 / 3) * Math.tan(a / 4)) / (2 * Math.sin(a / 2))
  let best: { c1: Vec; c2: Vec; deviation: number } | null = null
  for (const f of HANDLE_SCALES) {
    const c1: Vec = [ps[0] + t1[0] * handle * f, ps[1] + t1[1] * handle * f]
    const c2: Vec = [pe[0] - t2[0] * handle * f, pe[1] - t2[1] * handle * f]
    const dev = deviation(points, s, e, c1, c2)
    if (!best || dev < best.deviation) best = { c1, c2, deviation: dev }
  }
  return best
}

function fitRange(points: readonly Vec[], s: number, e: number, chain: PathNode[]): void {
  let farthest = -1
  let far = 0
  for (let i = s + 1; i < e; i++) {
    const d = segmentDistance(points[i], points[s], points[e])
    if (d > far) {
      far = d
      farthest = i
    }
  }
  if (e === s + 1 || far <= STRAIGHT_MM) {
    chain.push({ x: points[e][0], y: points[e][1] })
    return
  }
  const candidate = curveCandidate(points, s, e)
  if (candidate && (candidate.deviation <= FIT_MM || e - s <= 2)) {
    const previous = chain[chain.length - 1]
    previous.curve = true
    previous.outX = candidate.c1[0]
    previous.outY = candidate.c1[1]
    chain.push({ x: points[e][0], y: points[e][1], curve: true, inX: candidate.c2[0], inY: candidate.c2[1] })
    return
  }
  fitRange(points, s, farthest, chain)
  fitRange(points, farthest, e, chain)
}

/** Nodes (in the points' own units) for a closed ring given without its closing point. */
export function fitClosedRing(ring: readonly FlatPoint[]): PathNode[] {
  const points = ring as readonly Vec[]
  const n = points.length
  if (n < 3) return points.map(([x, y]) => ({ x, y }))
  const corners = ringCorners(points)
  const chains: PathNode[][] = []
  for (let k = 0; k < corners.length; k++) {
    const from = corners[k]
    const to = k + 1 < corners.length ? corners[k + 1] : corners[0] + n
    const run: Vec[] = []
    for (let i = from; i <= to; i++) run.push(points[i % n])
    const chain: PathNode[] = [{ x: run[0][0], y: run[0][1] }]
    fitRange(run, 0, run.length - 1, chain)
    chains.push(chain)
  }
  const nodes: PathNode[] = []
  let carried: PathNode | null = null
  for (const chain of chains) {
    const last = chain[chain.length - 1]
    const body = chain.slice(0, -1)
    if (carried && typeof carried.inX === 'number' && body.length > 0) {
      body[0] = { ...body[0], curve: true, inX: carried.inX, inY: carried.inY }
    }
    nodes.push(...body)
    carried = last
  }
  if (carried && typeof carried.inX === 'number' && nodes.length > 0) {
    nodes[0] = { ...nodes[0], curve: true, inX: carried.inX, inY: carried.inY }
  }
  return nodes
}
