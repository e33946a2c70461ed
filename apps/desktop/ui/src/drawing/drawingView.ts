// Extents of a parsed drawing and fitting them into a view.
import { addArcExtent } from './arcs'
import { styleIndex } from './drawingFont'
import { textCorners } from './textExtent'
import type { Box, ParsedDrawing, Primitive, TextStyle } from './types'

/** A drawing point (x, y) is drawn at (x scale + tx, -y scale + ty). */
export interface View {
  scale: number
  tx: number
  ty: number
}

class BoxBuilder {
  minX = Infinity
  minY = Infinity
  maxX = -Infinity
  maxY = -Infinity

  add(x: number, y: number) {
    if (!Number.isFinite(x) || !Number.isFinite(y)) return
    if (x < this.minX) this.minX = x
    if (x > this.maxX) this.maxX = x
    if (y < this.minY) this.minY = y
    if (y > this.maxY) this.maxY = y
  }

  /** Adds what a primitive draws; a text by the box of its lines. */
  addPrimitive(p: Primitive, styles: ReadonlyMap<string, TextStyle>) {
    if (p.type === 'polyline' || p.type === 'fill') for (const q of p.points) this.add(q.x, q.y)
    else if (p.type === 'arc') addArcExtent(p, (x, y) => this.add(x, y))
    else if (p.type === 'hatch') for (const loop of p.loops) for (const q of loop) this.add(q.x, q.y)
    else if (p.type === 'text') for (const q of textCorners(p, styles.get(p.style.toUpperCase()))) this.add(q.x, q.y)
  }

  get empty() {
    return this.minX > this.maxX
  }

  box(): Box {
    return { minX: this.minX, minY: this.minY, maxX: this.maxX, maxY: this.maxY }
  }
}

const area = (b: Box) => (b.maxX - b.minX) * (b.maxY - b.minY)

/**
 * What a drawing's views keep asking of it, worked out once per drawing: a parsed drawing is never
 * changed after parsing, and every view (the range dialog at each size and scheme, each block's
 * viewer, the PNG renderer) would otherwise walk all its entities again, three times.
 */
interface Extents {
  extent?: Box
  main?: Box
  onlyPoints?: boolean
}
const known = new WeakMap<ParsedDrawing, Extents>()

function extentsOf(drawing: ParsedDrawing): Extents {
  let extents = known.get(drawing)
  if (!extents) known.set(drawing, (extents = {}))
  return extents
}

/** The box of all primitives but points (a text by the box of its lines); the drawing's bounds when there are none. */
export function drawingExtent(drawing: ParsedDrawing): Box {
  const extents = extentsOf(drawing)
  extents.extent ??= walkedExtent(drawing)
  return { ...extents.extent }
}

function walkedExtent(drawing: ParsedDrawing): Box {
  const builder = new BoxBuilder()
  const styles = styleIndex(drawing.textStyles)
  for (const p of drawing.entities) builder.addPrimitive(p, styles)
  return builder.empty ? { ...drawing.bounds } : builder.box()
}

/** The union of the layers whose box is at least 0.55 of the largest layer box's area. */
export function mainExtent(drawing: ParsedDrawing): Box {
  const extents = extentsOf(drawing)
  extents.main ??= walkedMainExtent(drawing)
  return { ...extents.main }
}

function walkedMainExtent(drawing: ParsedDrawing): Box {
  const perLayer = new Map<string, BoxBuilder>()
  const styles = styleIndex(drawing.textStyles)
  for (const p of drawing.entities) {
    if (p.type === 'point') continue
    let builder = perLayer.get(p.layer)
    if (!builder) perLayer.set(p.layer, (builder = new BoxBuilder()))
    builder.addPrimitive(p, styles)
  }
  const boxes = [...perLayer.values()].filter((b) => !b.empty).map((b) => b.box())
  const largest = Math.max(0, ...boxes.map(area))
  if (!(largest > 0)) return drawingExtent(drawing)
  const union = new BoxBuilder()
  for (const b of boxes) {
    if (area(b) < 0.55 * largest) continue
    union.add(b.minX, b.minY)
    union.add(b.maxX, b.maxY)
  }
  return union.box()
}

/** Centres the view on `centre` and scales it so that all of `box` fits around that centre. */
export function fitView(box: Box, width: number, height: number, margin = 24, centre: Box = box): View {
  const usableWidth = Math.max(width - 2 * margin, 1)
  const usableHeight = Math.max(height - 2 * margin, 1)
  const cx = (centre.minX + centre.maxX) / 2
  const cy = (centre.minY + centre.maxY) / 2
  const ex = Math.max(2 * Math.max(cx - box.minX, box.maxX - cx), 0.000001)
  const ey = Math.max(2 * Math.max(cy - box.minY, box.maxY - cy), 0.000001)
  let scale = Math.min(usableWidth / ex, usableHeight / ey)
  if (!(scale > 0) || !Number.isFinite(scale)) scale = 1
  return { scale, tx: width / 2 - cx * scale, ty: height / 2 + cy * scale }
}

/** True when the drawing holds points and nothing else. */
export function onlyPoints(drawing: ParsedDrawing): boolean {
  const extents = extentsOf(drawing)
  extents.onlyPoints ??= drawing.entities.length > 0 && drawing.entities.every((p) => p.type === 'point')
  return extents.onlyPoints
}
