// Geometry of free paths: the path text a free path draws, and the node edits the path editor
// offers. Coordinates are fractions of the block box; every edit returns a new node list and
// leaves its input untouched.
import type { PathNode, ShapePath } from '../model/types'
import { formatCoordinate } from './pathBuilder'

/** The square inset by 12 % that a new free path and a block without a path show. */
export const DEFAULT_FREE_PATH_NODES: readonly PathNode[] = Object.freeze([
  { x: 0.12, y: 0.12 },
  { x: 0.88, y: 0.12 },
  { x: 0.88, y: 0.88 },
  { x: 0.12, y: 0.88 },
])

export function defaultFreePath(): ShapePath {
  return { closed: true, nodes: DEFAULT_FREE_PATH_NODES.map((n) => ({ ...n })) }
}

const clamp = (v: number, lo: number, hi: number) => Math.min(hi, Math.max(lo, v))
const clampPoint = (v: number) => clamp(v, 0, 1)
const clampHandle = (v: number) => clamp(v, -1, 2)

const hasOut = (n: PathNode) => typeof n.outX === 'number' && typeof n.outY === 'number'
const hasIn = (n: PathNode) => typeof n.inX === 'number' && typeof n.inY === 'number'
const outOf = (n: PathNode) => (hasOut(n) ? { x: n.outX as number, y: n.outY as number } : { x: n.x, y: n.y })
const inOf = (n: PathNode) => (hasIn(n) ? { x: n.inX as number, y: n.inY as number } : { x: n.x, y: n.y })

/** A segment from a to b is drawn as a cubic when either end carries a curve handle towards it. */
export function isCurvedSegment(a: PathNode, b: PathNode): boolean {
  return (a.curve === true && hasOut(a)) || (b.curve === true && hasIn(b))
}

/** The contours of a path when it has any, else its nodes (the default square without a path). */
export function pathRings(path: ShapePath | null | undefined): { rings: PathNode[][]; closed: boolean } {
  if (!path) return { rings: [DEFAULT_FREE_PATH_NODES.map((n) => ({ ...n }))], closed: true }
  if (Array.isArray(path.contours) && path.contours.length > 0) return { rings: path.contours, closed: true }
  return { rings: [Array.isArray(path.nodes) ? path.nodes : []], closed: path.closed !== false }
}

/** The path with one ring replaced: a contour, or the single path's nodes. */
export function withPathRing(path: ShapePath, ring: number, nodes: PathNode[]): ShapePath {
  if (Array.isArray(path.contours) && path.contours.length > 0) {
    return { ...path, contours: path.contours.map((r, i) => (i === ring ? nodes : r)) }
  }
  return { ...path, closed: path.closed !== false, nodes }
}

function subpath(nodes: readonly PathNode[], closed: boolean, w: number, h: number): string {
  if (nodes.length < 2) return ''
  const p = (x: number, y: number) => `${formatCoordinate(x * w)} ${formatCoordinate(y * h)}`
  const parts = [`M ${p(nodes[0].x, nodes[0].y)}`]
  const count = closed ? nodes.length : nodes.length - 1
  for (let i = 0; i < count; i++) {
    const a = nodes[i]
    const b = nodes[(i + 1) % nodes.length]
    if (isCurvedSegment(a, b)) {
      const c1 = outOf(a)
      const c2 = inOf(b)
      parts.push(`C ${p(c1.x, c1.y)} ${p(c2.x, c2.y)} ${p(b.x, b.y)}`)
    } else {
      parts.push(`L ${p(b.x, b.y)}`)
    }
  }
  if (closed) parts.push('Z')
  return parts.join(' ')
}

/** The SVG path text of a free path stretched over a w by h box. */
export function freePathData(path: ShapePath | null | undefined, w: number, h: number): string {
  if (path && Array.isArray(path.contours) && path.contours.length > 0) {
    return path.contours
      .filter((ring) => Array.isArray(ring) && ring.length >= 2)
      .map((ring) => subpath(ring, true, w, h))
      .join(' ')
  }
  const { rings, closed } = pathRings(path)
  return subpath(rings[0], closed, w, h)
}

/** Whether the path encloses an area that may be filled. */
export function isClosablePath(path: ShapePath | null | undefined): boolean {
  if (!path) return true
  if (Array.isArray(path.contours) && path.contours.length > 0) return path.contours.some((ring) => Array.isArray(ring) && ring.length >= 2)
  return path.closed !== false && Array.isArray(path.nodes) && path.nodes.length >= 3
}

/** Whether a stored path can be drawn at all (a ring with a segment). */
export function isValidFreePath(path: ShapePath | null | undefined): boolean {
  if (path === null || path === undefined) return true
  if (typeof path !== 'object') return false
  const { rings } = pathRings(path)
  const finite = (n: PathNode) => n && Number.isFinite(n.x) && Number.isFinite(n.y)
  return rings.some((ring) => Array.isArray(ring) && ring.length >= 2 && ring.every(finite))
}

function cubicAt(a: PathNode, b: PathNode, t: number): { x: number; y: number } {
  const c1 = outOf(a)
  const c2 = inOf(b)
  const u = 1 - t
  return {
    x: u * u * u * a.x + 3 * u * u * t * c1.x + 3 * u * t * t * c2.x + t * t * t * b.x,
    y: u * u * u * a.y + 3 * u * u * t * c1.y + 3 * u * t * t * c2.y + t * t * t * b.y,
  }
}

/** One point per segment where a new node can be inserted. */
export function pathMidpoints(nodes: readonly PathNode[], closed: boolean): Array<{ index: number; x: number; y: number }> {
  if (nodes.length < 2) return []
  const count = closed ? nodes.length : nodes.length - 1
  const out: Array<{ index: number; x: number; y: number }> = []
  for (let i = 0; i < count; i++) {
    const a = nodes[i]
    const b = nodes[(i + 1) % nodes.length]
    const m = isCurvedSegment(a, b) ? cubicAt(a, b, 0.5) : { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }
    out.push({ index: i, x: m.x, y: m.y })
  }
  return out
}

const mid = (p: { x: number; y: number }, q: { x: number; y: number }) => ({ x: (p.x + q.x) / 2, y: (p.y + q.y) / 2 })

/** Splits segment i at its middle; a curved segment is split so that the drawn curve stays the same. */
export function insertPathNode(nodes: readonly PathNode[], closed: boolean, index: number): PathNode[] {
  const copy = nodes.map((n) => ({ ...n }))
  if (nodes.length < 2 || index < 0 || index >= nodes.length || (!closed && index === nodes.length - 1)) return copy
  const j = (index + 1) % nodes.length
  const a = copy[index]
  const b = copy[j]
  let node: PathNode
  if (isCurvedSegment(a, b)) {
    const p1 = outOf(a)
    const p2 = inOf(b)
    const m01 = mid(a, p1)
    const m12 = mid(p1, p2)
    const m23 = mid(p2, b)
    const left = mid(m01, m12)
    const right = mid(m12, m23)
    const point = mid(left, right)
    a.outX = m01.x
    a.outY = m01.y
    b.inX = m23.x
    b.inY = m23.y
    node = { x: point.x, y: point.y, curve: true, inX: left.x, inY: left.y, outX: right.x, outY: right.y }
  } else {
    node = { x: (a.x + b.x) / 2, y: (a.y + b.y) / 2 }
  }
  copy.splice(index + 1, 0, node)
  return copy
}

/** Moves node i (kept inside the box) and its handles with it (kept within [-1, 2]). */
export function movePathNode(nodes: readonly PathNode[], index: number, x: number, y: number): PathNode[] {
  const copy = nodes.map((n) => ({ ...n }))
  const node = copy[index]
  if (!node) return copy
  const nx = clampPoint(x)
  const ny = clampPoint(y)
  const dx = nx - node.x
  const dy = ny - node.y
  node.x = nx
  node.y = ny
  if (hasIn(node)) {
    node.inX = clampHandle((node.inX as number) + dx)
    node.inY = clampHandle((node.inY as number) + dy)
  }
  if (hasOut(node)) {
    node.outX = clampHandle((node.outX as number) + dx)
    node.outY = clampHandle((node.outY as number) + dy)
  }
  return copy
}

/** Places one handle of node i, making the node a curve node. */
export function setPathHandle(nodes: readonly PathNode[], index: number, side: 'in' | 'out', x: number, y: number): PathNode[] {
  const copy = nodes.map((n) => ({ ...n }))
  const node = copy[index]
  if (!node) return copy
  node.curve = true
  if (side === 'in') {
    node.inX = clampHandle(x)
    node.inY = clampHandle(y)
  } else {
    node.outX = clampHandle(x)
    node.outY = clampHandle(y)
  }
  return copy
}

/** Turns a curve node into a corner, or a corner into a curve with handles along its neighbours. */
export function togglePathCurve(nodes: readonly PathNode[], closed: boolean, index: number): PathNode[] {
  const copy = nodes.map((n) => ({ ...n }))
  const node = copy[index]
  if (!node) return copy
  if (node.curve) {
    const { inX, inY, outX, outY, curve, ...corner } = node
    void inX, inY, outX, outY, curve
    copy[index] = corner
    return copy
  }
  const n = copy.length
  const prev = index > 0 ? copy[index - 1] : closed ? copy[n - 1] : node
  const next = index < n - 1 ? copy[index + 1] : closed ? copy[0] : node
  const dx = (next.x - prev.x) / 6
  const dy = (next.y - prev.y) / 6
  copy[index] = { ...node, curve: true, inX: node.x - dx, inY: node.y - dy, outX: node.x + dx, outY: node.y + dy }
  return copy
}

export function removePathNode(nodes: readonly PathNode[], index: number): PathNode[] {
  return nodes.filter((_, i) => i !== index).map((n) => ({ ...n }))
}

/** The fewest nodes a ring may keep: three for a closed ring, two for an open path. */
export const minimumRingNodes = (closed: boolean): number => (closed ? 3 : 2)
