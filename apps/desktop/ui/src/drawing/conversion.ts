// What converting entities shares: the transform context, the output with its point budget, and
// the layer and colour rules.
import type { DxfEntity } from './dxfPairs'
import type { DrawingTables } from './dxfTables'
import { matrixScale, type Matrix } from './geometry'
import type { ArcPrimitive, FillPrimitive, Point, PolylinePrimitive, Primitive } from './types'

/** Nested references could otherwise multiply a small file into billions of points. */
export const DEFAULT_POINT_BUDGET = 2_000_000
export const BUDGET_WARNING = '图纸图元过多，超出部分未显示'

export interface Context {
  matrix: Matrix
  /** Inherited ACI colour, or null at the top level. */
  color: number | null
  /** Inherited layer name, or null at the top level. */
  layer: string | null
  /** How many block references contain the entities being converted. */
  depth: number
  /** The line type (upper-cased name) of the reference whose block is converted, for entities drawn by block. */
  linetype?: string
}

export interface BlockDefinition {
  name: string
  /** The handle of the block record owning it (330), by which multileaders name their block. */
  owner: string
  baseX: number
  baseY: number
  entities: DxfEntity[]
}

/** The primitives produced so far, stopping for good once the point budget is spent. */
export class PrimitiveSink {
  readonly primitives: Primitive[] = []
  readonly warnings: string[] = []
  private used = 0
  exhausted = false

  constructor(private readonly budget: number) {}

  /** Adds a primitive costing `points`; false (and nothing added) once the budget is spent. */
  add(primitive: Primitive, points: number): boolean {
    if (this.exhausted) return false
    if (this.used + points > this.budget) {
      this.exhausted = true
      this.warnings.push(BUDGET_WARNING)
      return false
    }
    this.used += points
    this.primitives.push(primitive)
    return true
  }
}

/** A line without end (XLINE) or with one (RAY): drawn once the drawing's extent is known. */
export interface ConstructionLine {
  primitive: PolylinePrimitive
  origin: Point
  direction: Point
  ray: boolean
}

export interface Reader {
  tables: DrawingTables
  blocks: Map<string, BlockDefinition>
  /** Blocks by the handle of their block record. */
  blocksByOwner: Map<string, BlockDefinition>
  sink: PrimitiveSink
  constructionLines: ConstructionLine[]
  /** Kinds met and left undrawn: solids, surfaces, underlays of unknown size, proxies and the like. */
  leftOut: Set<string>
  onEntity?: EntityObserver
  /** The drawing's line type scale ($LTSCALE): every dash pattern is drawn that many times as long. */
  lineTypeScale: number
  /** Dash patterns already scaled, by line type and factor, shared by the primitives drawn with them. */
  scaledDashes: Map<string, number[] | undefined>
}

/** Told of each entity converted: its type, its nesting depth and the primitives it produced. */
export type EntityObserver = (type: string, depth: number, primitives: readonly Primitive[]) => void

/** The entity's layer: its own unless empty or "0", then the inherited one. */
export function entityLayer(entity: DxfEntity, context: Context): string {
  const own = entity.text(8)
  if (own && own !== '0') return own
  return context.layer ?? own
}

/** The entity's ACI colour, resolving by-layer and by-block. */
export function entityColor(entity: DxfEntity, layer: string, context: Context, tables: DrawingTables): number {
  const layerColor = tables.layerByName.get(layer)?.color ?? 7
  if (!entity.has(62)) return layerColor
  const own = Math.abs(Math.round(entity.num(62, 256)))
  if (own === 256) return layerColor
  if (own === 0) return context.color ?? layerColor
  return own
}

export interface Style {
  layer: string
  color: number
}

export function styleOf(entity: DxfEntity, context: Context, reader: Reader): Style {
  const layer = entityLayer(entity, context)
  return { layer, color: entityColor(entity, layer, context, reader.tables) }
}

/** The style of an entity drawn as lines: with the dash pattern its own line type and scales give it. */
export interface Stroke extends Style {
  /** Dash and gap lengths in drawing units; undefined for a solid line. */
  dash: number[] | undefined
}

const BY_LAYER = 'BYLAYER'
const BY_BLOCK = 'BYBLOCK'

/**
 * The line type an entity is drawn with (upper-cased): its own (6), its layer's when it names none
 * or "BYLAYER", and the enclosing reference's for "BYBLOCK" (solid outside any reference).
 */
export function entityLinetype(entity: DxfEntity, layer: string, context: Context, reader: Reader): string {
  // Where no line type is dashed, every one draws solid.
  if (!reader.tables.anyDashed) return 'CONTINUOUS'
  return resolveLinetype(entity.text(6), layer, context, reader)
}

function resolveLinetype(own: string, layer: string, context: Context, reader: Reader): string {
  if (own === '') return reader.tables.layerLinetypes.get(layer) ?? 'CONTINUOUS'
  const name = own.toUpperCase()
  if (name === BY_LAYER) return reader.tables.layerLinetypes.get(layer) ?? 'CONTINUOUS'
  if (name === BY_BLOCK) return context.linetype ?? 'CONTINUOUS'
  return name
}

/**
 * An entity's style with its dashes: the line type's pattern times the drawing's line type scale,
 * the entity's own (48) and the scale of the references it stands in, whose matrix draws the block's
 * patterns as it draws the block's lines.
 */
export function strokeOf(entity: DxfEntity, context: Context, reader: Reader): Stroke {
  const style = styleOf(entity, context, reader)
  // Most drawings hold no dashed line type at all: their entities' own need not be read.
  if (!reader.tables.anyDashed) return { layer: style.layer, color: style.color, dash: undefined }
  // The line type (6) and its scale (48) in one pass over the entity's groups.
  let own: string | null = null
  let scale: number | null = null
  for (let i = entity.start; i < entity.end && (own === null || scale === null); i++) {
    const code = entity.codeAt(i)
    if (code === 6 && own === null) own = entity.valueAt(i).trim()
    else if (code === 48 && scale === null) scale = entity.numberAt(i, 1)
  }
  let factor = scale !== null && scale > 0 && Number.isFinite(scale) ? scale : 1
  if (context.depth > 0) factor *= matrixScale(context.matrix)
  return { layer: style.layer, color: style.color, dash: scaledDash(resolveLinetype(own ?? '', style.layer, context, reader), factor, reader) }
}

/** A line type's pattern at the drawing's line type scale times `factor`; undefined for a solid line. */
export function scaledDash(linetype: string, factor: number, reader: Reader): number[] | undefined {
  const pattern = reader.tables.lineTypes.get(linetype)
  if (!pattern) return undefined
  const key = `${linetype}\n${factor}`
  if (reader.scaledDashes.has(key)) return reader.scaledDashes.get(key)
  const scale = reader.lineTypeScale * factor
  const dash = scale > 0 && Number.isFinite(scale) ? pattern.map((d) => d * scale) : pattern
  reader.scaledDashes.set(key, dash)
  return dash
}

/** The dashes of a primitive drawn in `style`: a stroke's own, else its layer's line type at the drawing's scale. */
function dashOf(style: Style | Stroke, reader: Reader): number[] | undefined {
  if ('dash' in style) return style.dash
  if (!reader.tables.anyDashed) return undefined
  const linetype = reader.tables.layerLinetypes.get(style.layer)
  return linetype ? scaledDash(linetype, 1, reader) : undefined
}

/** Moves freshly made points through the context's matrix in place. */
export function transformAll(context: Context, points: Point[]): Point[] {
  const [a, b, c, d, e, f] = context.matrix
  if (a === 1 && b === 0 && c === 0 && d === 1 && e === 0 && f === 0) return points
  for (const p of points) {
    const x = p.x
    p.x = a * x + c * p.y + e
    p.y = b * x + d * p.y + f
  }
  return points
}

/** Adds a polyline of points in the context's own coordinates. */
export function addPolyline(points: Point[], closed: boolean, style: Style | Stroke, context: Context, reader: Reader): void {
  const primitive: PolylinePrimitive = { type: 'polyline', layer: style.layer, color: style.color, points: transformAll(context, points), closed }
  const dash = dashOf(style, reader)
  if (dash) primitive.dash = dash
  reader.sink.add(primitive, points.length)
}

/** An arc in an entity's own coordinates: centre, conjugate half axes and parameters as `ArcPrimitive` has them. */
export type ArcShape = Omit<ArcPrimitive, 'type' | 'layer' | 'color' | 'dash'>

/** Adds an arc in the context's own coordinates; it costs the budget the points of its rule. */
export function addArc(shape: ArcShape, style: Style | Stroke, context: Context, reader: Reader): void {
  const [a, b, c, d, e, f] = context.matrix
  const { cx, cy, ux, uy, vx, vy } = shape
  const arc: ArcPrimitive = {
    type: 'arc',
    layer: style.layer,
    color: style.color,
    cx: a * cx + c * cy + e,
    cy: b * cx + d * cy + f,
    ux: a * ux + c * uy,
    uy: b * ux + d * uy,
    vx: a * vx + c * vy,
    vy: b * vx + d * vy,
    start: shape.start,
    sweep: shape.sweep,
    closed: shape.closed,
    segments: shape.segments,
  }
  const dash = dashOf(style, reader)
  if (dash) arc.dash = dash
  reader.sink.add(arc, shape.closed ? shape.segments : shape.segments + 1)
}

/** Adds a filled polygon of points in the context's own coordinates; `background` fills it with the scheme's background. */
export function addFill(points: Point[], style: Style, context: Context, reader: Reader, background = false): void {
  const primitive: FillPrimitive = { type: 'fill', layer: style.layer, color: style.color, points: transformAll(context, points) }
  if (background) primitive.background = true
  reader.sink.add(primitive, points.length)
}
