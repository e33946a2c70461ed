// Combines shape blocks into one free path: each block becomes polygons in page millimetres where
// it is drawn (flip, rotation and position applied), the polygons are combined, and the outlines
// of the result are fitted with straight and curved nodes in the new block's box.
import polygonClipping, { type MultiPolygon, type Pair, type Polygon, type Ring } from 'polygon-clipping'
import type { BlockRecord, PathNode } from '../model/types'
import { freePathData } from './freePath'
import { fitClosedRing } from './outlineFit'
import { shapeOutline } from './outline'
import { flattenPath } from './pathFlatten'

export type ShapePathOperation = 'union' | 'intersect' | 'difference' | 'xor'

export interface MergedShape {
  x: number
  y: number
  w: number
  h: number
  contours: PathNode[][]
}

const MIN_SIDE = 0.4

type ShapeInput = Pick<BlockRecord, 'shape' | 'x' | 'y' | 'w' | 'h'> &
  Partial<Pick<BlockRecord, 'shapePath' | 'shapeAdjustment' | 'lineHorizontal' | 'rotation' | 'flipX' | 'flipY'>>

const num = (v: unknown, fallback = 0) => (typeof v === 'number' && Number.isFinite(v) ? v : fallback)

/** The outline of a block as polygons on the page, or null when it draws nothing. */
export function blockPolygons(block: ShapeInput): MultiPolygon | null {
  const w = Math.max(MIN_SIDE, num(block.w))
  const h = Math.max(MIN_SIDE, num(block.h))
  const preset = block.shape || 'rect'
  const text =
    preset === 'customPath'
      ? freePathData(block.shapePath ?? null, w, h)
      : shapeOutline(preset, w, h, block.shapeAdjustment, block.lineHorizontal === true)
  const fx = Math.cos((num(block.flipX) * Math.PI) / 180)
  const fy = Math.cos((num(block.flipY) * Math.PI) / 180)
  const a = (num(block.rotation) * Math.PI) / 180
  const cos = Math.cos(a)
  const sin = Math.sin(a)
  const x0 = num(block.x)
  const y0 = num(block.y)
  const place = ([x, y]: [number, number]): Pair => {
    const px = w / 2 + (x - w / 2) * fx
    const py = h / 2 + (y - h / 2) * fy
    return [x0 + px * cos - py * sin, y0 + px * sin + py * cos]
  }
  const rings: Ring[] = flattenPath(text)
    .filter((ring) => ring.length >= 3)
    .map((ring) => {
      const placed = ring.map(place)
      const first = placed[0]
      const last = placed[placed.length - 1]
      if (first[0] !== last[0] || first[1] !== last[1]) placed.push([first[0], first[1]])
      return placed
    })
  if (rings.length === 0) return null
  if (rings.length === 1) return [[rings[0]]]
  // Inner rings of one outline (a donut's hole, a free path's inner contour) become holes.
  const [head, ...rest] = rings.map((ring): Polygon => [ring])
  return polygonClipping.xor(head, ...rest)
}

function signedArea(ring: readonly Pair[]): number {
  let sum = 0
  for (let i = 0; i + 1 < ring.length; i++) sum += ring[i][0] * ring[i + 1][1] - ring[i + 1][0] * ring[i][1]
  return sum / 2
}

function combine(sets: MultiPolygon[], operation: ShapePathOperation): MultiPolygon {
  const [first, ...others] = sets
  switch (operation) {
    case 'union':
      return polygonClipping.union(first, ...others)
    case 'intersect':
      return polygonClipping.intersection(first, ...others)
    case 'xor':
      return polygonClipping.xor(first, ...others)
    default:
      return polygonClipping.difference(first, ...others)
  }
}

const round5 = (v: number) => {
  const r = Math.round(v * 100000) / 100000
  return Object.is(r, -0) ? 0 : r
}

/**
 * The union, intersection, exclusive-or or difference (the first block minus the others) of two
 * or more shape blocks as one set of contours, or null when there is nothing to show (too few
 * shapes, no overlap, a failure of the polygon engine, a degenerate box).
 */
export function mergeShapes(blocks: readonly ShapeInput[], operation: ShapePathOperation | string): MergedShape | null {
  if (blocks.length < 2) return null
  const op: ShapePathOperation = operation === 'union' || operation === 'intersect' || operation === 'xor' ? operation : 'difference'
  let result: MultiPolygon
  try {
    const sets = blocks.map(blockPolygons).filter((set): set is MultiPolygon => set !== null && set.length > 0)
    if (sets.length < 2) return null
    result = combine(sets, op)
  } catch {
    return null
  }
  if (!Array.isArray(result) || result.length === 0) return null
  const polygons = result.map((polygon) =>
    polygon.map((ring, index) => {
      const area = signedArea(ring)
      const wrong = index === 0 ? area < 0 : area > 0
      return wrong ? [...ring].reverse() : ring
    }),
  )
  let minX = Infinity
  let minY = Infinity
  let maxX = -Infinity
  let maxY = -Infinity
  for (const polygon of polygons) {
    for (const ring of polygon) {
      for (const [x, y] of ring) {
        minX = Math.min(minX, x)
        minY = Math.min(minY, y)
        maxX = Math.max(maxX, x)
        maxY = Math.max(maxY, y)
      }
    }
  }
  if (![minX, minY, maxX, maxY].every(Number.isFinite)) return null
  const w = Math.max(MIN_SIDE, maxX - minX)
  const h = Math.max(MIN_SIDE, maxY - minY)
  const fx = (x: number) => round5((x - minX) / w)
  const fy = (y: number) => round5((y - minY) / h)
  const contours: PathNode[][] = []
  for (const polygon of polygons) {
    for (const ring of polygon) {
      const open = ring.slice(0, -1)
      if (open.length < 3) continue
      const nodes = fitClosedRing(open).map((node) => {
        const mapped: PathNode = { x: fx(node.x), y: fy(node.y) }
        if (node.curve) mapped.curve = true
        if (typeof node.inX === 'number' && typeof node.inY === 'number') {
          mapped.inX = fx(node.inX)
          mapped.inY = fy(node.inY)
        }
        if (typeof node.outX === 'number' && typeof node.outY === 'number') {
          mapped.outX = fx(node.outX)
          mapped.outY = fy(node.outY)
        }
        return mapped
      })
      if (nodes.length >= 3) contours.push(nodes)
    }
  }
  if (contours.length === 0) return null
  return { x: minX, y: minY, w, h, contours }
}

/** The warning shown when an operation gives no shape. */
export function emptyMergeMessage(operation: ShapePathOperation | string): string {
  return operation === 'intersect' ? '所选形状没有交集区域' : '所选形状没有可合并的区域'
}
