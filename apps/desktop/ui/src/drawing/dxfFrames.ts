// Entities shown by an outline the reader can draw without their content: raster images and
// underlays (their frame), wipeouts (a background-coloured fill), multilines (their elements) and
// construction lines (clipped to the drawing once its extent is known).
import { addFill, addPolyline, strokeOf, styleOf, type Context, type Reader } from './conversion'
import { pointList } from './dxfEntities'
import type { DxfEntity } from './dxfPairs'
import { apply, applyVector, clipLine, copyPoint, multiply, rotate, scale, translate } from './geometry'
import type { Box, Point, PolylinePrimitive } from './types'

const DEG = Math.PI / 180

/** XLINE and RAY: kept aside with their point and direction, given their points by `drawConstructionLines`. */
export function constructionLine(entity: DxfEntity, context: Context, reader: Reader): void {
  const stroke = strokeOf(entity, context, reader)
  const direction = applyVector(context.matrix, entity.num(11), entity.num(21))
  if (Math.hypot(direction.x, direction.y) < 1e-12) return
  const origin = apply(context.matrix, entity.num(10), entity.num(20))
  const ray = entity.type === 'RAY'
  const primitive: PolylinePrimitive = { type: 'polyline', layer: stroke.layer, color: stroke.color, points: [], closed: false }
  if (stroke.dash) primitive.dash = stroke.dash
  primitive.unbounded = { origin, direction, ray }
  if (!reader.sink.add(primitive, 2)) return
  reader.constructionLines.push({ primitive, origin, direction, ray })
}

/**
 * Gives each construction line the part of it inside `box` (the drawing's extent without them);
 * lines that miss the box are dropped from `primitives`.
 */
export function drawConstructionLines(reader: Reader, box: Box | null): void {
  if (reader.constructionLines.length === 0) return
  const missed = new Set<object>()
  for (const line of reader.constructionLines) {
    const span = box ? clipLine(line.origin, line.direction, line.ray ? 0 : -Infinity, box) : null
    if (!span) {
      missed.add(line.primitive)
      continue
    }
    const { origin: o, direction: d } = line
    line.primitive.points = span.map((t) => ({ x: o.x + d.x * t, y: o.y + d.y * t }))
  }
  if (missed.size === 0) return
  const kept = reader.sink.primitives.filter((p) => !missed.has(p))
  reader.sink.primitives.length = 0
  reader.sink.primitives.push(...kept)
}

/**
 * IMAGE (its frame) and WIPEOUT (a fill in the background colour): the clip boundary (14, 24) in
 * pixels from the picture's top left corner, placed by the insertion point (10, 20) and the pixel
 * vectors (11, 21) and (12, 22); without a boundary, the whole picture of (13, 23) pixels.
 */
export function imageFrame(entity: DxfEntity, context: Context, reader: Reader): void {
  const style = styleOf(entity, context, reader)
  const origin = { x: entity.num(10), y: entity.num(20) }
  const u = { x: entity.num(11), y: entity.num(21) }
  const v = { x: entity.num(12), y: entity.num(22) }
  const width = entity.num(13, 1)
  const height = entity.num(23, 1)
  let boundary = pointList(entity, 14, 24)
  if (boundary.length < 2) boundary = [{ x: -0.5, y: -0.5 }, { x: width - 0.5, y: height - 0.5 }]
  if (boundary.length === 2) {
    const [a, b] = boundary
    boundary = [a, { x: b.x, y: a.y }, b, { x: a.x, y: b.y }]
  }
  if (boundary.length > 2 && samePlace(boundary[0], boundary[boundary.length - 1])) boundary.pop()
  if (boundary.length < 3) return
  // The boundary's y runs down from the picture's top edge.
  const points = boundary.map((p) => ({
    x: origin.x + u.x * (p.x + 0.5) + v.x * (height - 0.5 - p.y),
    y: origin.y + u.y * (p.x + 0.5) + v.y * (height - 0.5 - p.y),
  }))
  if (entity.type === 'WIPEOUT') addFill(points, style, context, reader, true)
  else addPolyline(points, true, style, context, reader)
}

const samePlace = (a: Point, b: Point) => Math.abs(a.x - b.x) < 1e-9 && Math.abs(a.y - b.y) < 1e-9

/**
 * PDF, DWF and DGN underlays: the frame of their clip boundary (11, 21 in underlay units, two points
 * a rectangle), placed by the insertion point (10, 20), scale (41, 42) and rotation (50). Without a
 * boundary the underlay's size is not in the drawing and nothing is drawn.
 */
export function underlayFrame(entity: DxfEntity, context: Context, reader: Reader): void {
  let boundary = pointList(entity, 11, 21)
  if (boundary.length === 2) {
    const [a, b] = boundary
    boundary = [a, { x: b.x, y: a.y }, b, { x: a.x, y: b.y }]
  }
  if (boundary.length < 3) {
    reader.leftOut.add(entity.type)
    return
  }
  const style = styleOf(entity, context, reader)
  const placed = [translate(entity.num(10), entity.num(20)), rotate(entity.num(50, 0) * DEG), scale(entity.num(41, 1) || 1, entity.num(42, 1) || 1)].reduce(multiply, context.matrix)
  addPolyline(boundary, true, style, { ...context, matrix: placed }, reader)
}

/**
 * MLINE: per vertex (11, 21) its miter direction (13, 23) and, per element, parameters (41) whose
 * first is the element's offset along the miter; each element is a line through its offset points,
 * closed when bit 2 of 71 is set.
 */
export function multiline(entity: DxfEntity, context: Context, reader: Reader): void {
  const style = styleOf(entity, context, reader)
  const elementCount = Math.max(0, Math.round(entity.num(73, 0)))
  if (elementCount === 0) return
  const closed = (Math.round(entity.num(71, 0)) & 2) !== 0
  const elements: Point[][] = Array.from({ length: elementCount }, () => [])
  let vertex: Point | null = null
  let miter: Point = { x: 0, y: 0 }
  let element = -1
  let parameters = 0
  for (let i = entity.start; i < entity.end; i++) {
    const code = entity.codeAt(i)
    const value = () => entity.numberAt(i, 0)
    if (code === 11) {
      vertex = { x: value(), y: 0 }
      element = -1
    } else if (code === 21 && vertex) vertex.y = value()
    else if (code === 13) miter = { x: value(), y: 0 }
    else if (code === 23) miter.y = value()
    else if (code === 74 && vertex) {
      element++
      parameters = Math.max(0, Math.round(value()))
      if (element < elementCount && parameters === 0) elements[element].push(copyPoint(vertex))
    } else if (code === 41 && vertex && element >= 0 && element < elementCount && parameters > 0) {
      // Only the first parameter of each element places it; the others describe its dashes.
      const offset = value()
      elements[element].push({ x: vertex.x + miter.x * offset, y: vertex.y + miter.y * offset })
      parameters = 0
    }
  }
  for (const points of elements) {
    if (reader.sink.exhausted) return
    if (points.length >= 2) addPolyline(points, closed, style, context, reader)
  }
}
