// Faces and meshes drawn as their edges, as CAD programs show them in plan: 3DFACE, polyface and
// polygon mesh POLYLINEs, and MESH.
import { addPolyline, styleOf, type Context, type Reader, type Style } from './conversion'
import type { DxfEntity } from './dxfPairs'
import { copyPoint } from './geometry'
import type { Point } from './types'

/** POLYLINE flags: a polygon mesh (M x N vertices), closed in N, a polyface mesh. */
export const POLYGON_MESH = 16
const CLOSED_IN_N = 32
export const POLYFACE_MESH = 64
/** VERTEX flags: a spline frame control point (not drawn), a polyface face record. */
const FRAME_CONTROL = 16
const FACE_RECORD = 128
const MESH_VERTEX = 64

export const samePoint = (a: Point, b: Point) => a.x === b.x && a.y === b.y

/** The four corners (10, 20) to (13, 23) of a SOLID, TRACE or 3DFACE. */
export function corners(entity: DxfEntity): Point[] {
  return [0, 1, 2, 3].map((i) => ({ x: entity.num(10 + i), y: entity.num(20 + i) }))
}

/** Edges as index pairs into `points`, each drawn once (a shared edge of two faces is one line). */
class EdgeSet {
  private readonly seen = new Set<string>()
  readonly edges: [number, number][] = []

  add(a: number, b: number): void {
    if (a === b) return
    const key = a < b ? `${a} ${b}` : `${b} ${a}`
    if (this.seen.has(key)) return
    this.seen.add(key)
    this.edges.push([a, b])
  }

  /** Draws the edges, chained into polylines where one ends where the next begins. */
  draw(points: Point[], style: Style, context: Context, reader: Reader): void {
    let chain: number[] = []
    const flush = () => {
      if (chain.length >= 2) addPolyline(chain.map((i) => copyPoint(points[i])), false, style, context, reader)
      chain = []
    }
    for (const [a, b] of this.edges) {
      if (reader.sink.exhausted) return
      if (chain.length > 0 && chain[chain.length - 1] === a) chain.push(b)
      else {
        flush()
        chain = [a, b]
      }
    }
    flush()
  }
}

/** 3DFACE: its edges 1-2, 2-3, 3-4 and 4-1 (a triangle when 4 equals 3), but those flagged invisible in 70. */
export function faceEdges(entity: DxfEntity, context: Context, reader: Reader): void {
  const style = styleOf(entity, context, reader)
  const points = corners(entity)
  const count = samePoint(points[3], points[2]) ? 3 : 4
  const invisible = Math.round(entity.num(70, 0))
  const edges = new EdgeSet()
  for (let k = 0; k < count; k++) if ((invisible & (1 << k)) === 0) edges.add(k, (k + 1) % count)
  edges.draw(points, style, context, reader)
}

/** A polyface mesh: coordinate vertices, then face records naming up to four of them (negative: edge hidden). */
export function polyfaceMesh(entity: DxfEntity, vertices: DxfEntity[], context: Context, reader: Reader): void {
  const style = styleOf(entity, context, reader)
  const points: Point[] = []
  const edges = new EdgeSet()
  for (const v of vertices) {
    const flags = Math.round(v.num(70, 0))
    if (flags & FACE_RECORD && !(flags & MESH_VERTEX)) {
      const indices = [71, 72, 73, 74].map((code) => Math.round(v.num(code, 0))).filter((i) => i !== 0)
      for (let k = 0; k < indices.length; k++) {
        const from = Math.abs(indices[k]) - 1
        const to = Math.abs(indices[(k + 1) % indices.length]) - 1
        if (indices[k] > 0 && from < points.length && to < points.length) edges.add(from, to)
      }
    } else {
      points.push({ x: v.num(10), y: v.num(20) })
    }
  }
  edges.draw(points, style, context, reader)
}

/** A polygon mesh: M rows of N vertices joined along rows and columns, closed as its flags say. */
export function polygonMesh(entity: DxfEntity, vertices: DxfEntity[], context: Context, reader: Reader): void {
  const style = styleOf(entity, context, reader)
  const flags = Math.round(entity.num(70, 0))
  const points = vertices
    .filter((v) => (Math.round(v.num(70, 0)) & FRAME_CONTROL) === 0)
    .map((v) => ({ x: v.num(10), y: v.num(20) }))
  const m = Math.max(0, Math.round(entity.num(71, 0)))
  const n = Math.max(0, Math.round(entity.num(72, 0)))
  if (m * n === 0 || m * n > points.length) return
  const closedM = (flags & 1) === 1
  const closedN = (flags & CLOSED_IN_N) !== 0
  const at = (i: number, j: number) => points[i * n + j]
  for (let i = 0; i < m && !reader.sink.exhausted; i++) {
    addPolyline(Array.from({ length: n }, (_, j) => copyPoint(at(i, j))), closedN, style, context, reader)
  }
  for (let j = 0; j < n && !reader.sink.exhausted; j++) {
    addPolyline(Array.from({ length: m }, (_, i) => copyPoint(at(i, j))), closedM, style, context, reader)
  }
}

/** MESH: the edges of the faces of its face list (93, then per face a count and that many vertex indices in 90). */
export function subdivisionMesh(entity: DxfEntity, context: Context, reader: Reader): void {
  const style = styleOf(entity, context, reader)
  const points: Point[] = []
  const edges = new EdgeSet()
  let vertexCount = -1
  for (let i = entity.start; i < entity.end; i++) {
    const code = entity.codeAt(i)
    if (code === 92 && vertexCount < 0) vertexCount = Math.max(0, Math.round(entity.numberAt(i, 0)))
    else if (code === 10 && vertexCount >= 0 && points.length < vertexCount) points.push({ x: entity.numberAt(i, 0), y: 0 })
    else if (code === 20 && points.length > 0 && points.length <= vertexCount) points[points.length - 1].y = entity.numberAt(i, 0)
    else if (code === 93) {
      const size = Math.max(0, Math.round(entity.numberAt(i, 0)))
      const list: number[] = []
      for (let k = i + 1; k < entity.end && list.length < size && entity.codeAt(k) === 90; k++) list.push(Math.round(entity.numberAt(k, 0)))
      for (let k = 0; k < list.length; ) {
        const count = list[k]
        const face = list.slice(k + 1, k + 1 + count)
        for (let f = 0; f < face.length; f++) {
          const a = face[f]
          const b = face[(f + 1) % face.length]
          if (a >= 0 && b >= 0 && a < points.length && b < points.length) edges.add(a, b)
        }
        k += 1 + Math.max(count, 0)
      }
      break
    }
  }
  edges.draw(points, style, context, reader)
}
