// The points a renderer strokes for a line primitive in a view: an arc's for the view's scale, and a
// construction line's part inside the picture, since it has no end there.
import { arcDrawnPoints } from './arcs'
import type { View } from './drawingView'
import { clipLine } from './geometry'
import type { ArcPrimitive, Point, PolylinePrimitive } from './types'

/** A construction line runs this many pixels past the picture's edges, so that its round cap stays outside. */
const BEYOND_EDGE = 4

export function strokedPoints(p: PolylinePrimitive | ArcPrimitive, view: View, width: number, height: number): readonly Point[] {
  if (p.type === 'arc') return arcDrawnPoints(p, view.scale)
  const line = p.unbounded
  if (!line) return p.points
  // The picture's box in drawing units (its y axis points down, the drawing's up).
  const box = {
    minX: (-BEYOND_EDGE - view.tx) / view.scale,
    maxX: (width + BEYOND_EDGE - view.tx) / view.scale,
    minY: (view.ty - height - BEYOND_EDGE) / view.scale,
    maxY: (view.ty + BEYOND_EDGE) / view.scale,
  }
  const span = clipLine(line.origin, line.direction, line.ray ? 0 : -Infinity, box)
  if (!span) return []
  const { origin: o, direction: d } = line
  return span.map((t) => ({ x: o.x + d.x * t, y: o.y + d.y * t }))
}
