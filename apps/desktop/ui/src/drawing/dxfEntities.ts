// Entity conversion: each DXF entity becomes flat primitives in drawing units, block references
// expanded through their matrices.
import {
  addArc, addFill, addPolyline, entityLayer, entityLinetype, strokeOf, styleOf, type ArcShape, type BlockDefinition, type Context, type Reader, type Style,
} from './conversion'
import type { DxfEntity } from './dxfPairs'
import { clamp } from './dxfTables'
import { decodeControlCodes, stripMtextFormatting } from './dxfText'
import {
  apply, applyVector, arcSegments, BulgePath, canEvaluate, catmullRom, matrixScale, multiply, ocsMatrix, rotate,
  sampleSpline, scale, translate,
} from './geometry'
import { convertHatch } from './dxfHatch'
import { leader, multileader, toleranceFrame } from './dxfAnnotations'
import { constructionLine, imageFrame, multiline, underlayFrame } from './dxfFrames'
import { corners, faceEdges, POLYFACE_MESH, POLYGON_MESH, polyfaceMesh, polygonMesh, samePoint, subdivisionMesh } from './dxfMeshes'
import type { HorizontalAlign, Point, TextPrimitive, VerticalAlign } from './types'

const DEG = Math.PI / 180
const TURN = 2 * Math.PI
const MAX_OBLIQUE = 80 * DEG
/** A reference inside more than this many others is skipped. */
export const NESTING_LIMIT = 12

/** Kinds drawn by a block of their own, which a layer turned off hides only in part, as a reference. */
const BLOCK_DRAWN: ReadonlySet<string> = new Set(['ACAD_TABLE', 'DIMENSION', 'ARC_DIMENSION'])

/** Converts a list of entities (ENTITIES or a block's) in the given context. */
export function convertEntities(entities: DxfEntity[], context: Context, reader: Reader): void {
  for (let i = 0; i < entities.length; i++) {
    if (reader.sink.exhausted) return
    const entity = entities[i]
    const before = reader.sink.primitives.length
    const hidden = reader.tables.layerByName.get(entityLayer(entity, context))?.hidden
    if (entity.type === 'POLYLINE') {
      const vertices: DxfEntity[] = []
      while (i + 1 < entities.length && entities[i + 1].type === 'VERTEX') vertices.push(entities[++i])
      if (i + 1 < entities.length && entities[i + 1].type === 'SEQEND') i++
      if (!hidden) heavyPolyline(entity, vertices, context, reader)
    } else if (entity.type === 'INSERT') {
      const attributes: DxfEntity[] = []
      while (i + 1 < entities.length && entities[i + 1].type === 'ATTRIB') attributes.push(entities[++i])
      if (i + 1 < entities.length && entities[i + 1].type === 'SEQEND') i++
      // A reference on a frozen layer is gone whole; on a layer turned off, only what takes its layer
      // (its block's entities on layer 0) is hidden, each entity judged by its own layer.
      if (hidden !== 'frozen') insert(entity, attributes, context, reader)
    } else if (hidden === 'frozen' ? false : !hidden || BLOCK_DRAWN.has(entity.type)) {
      convertOne(entity, context, reader)
    }
    reader.onEntity?.(entity.type, context.depth, reader.sink.primitives.slice(before))
  }
}

/** Kinds whose coordinates stand in the object coordinate system of their extrusion (210, 220, 230). */
const PLANAR: ReadonlySet<string> = new Set(['CIRCLE', 'ARC', 'LWPOLYLINE', 'POLYLINE', 'TEXT', 'ATTRIB', 'ATTDEF', 'SOLID', 'TRACE', 'INSERT', 'HATCH'])

/**
 * The context an entity's own coordinates are drawn in: for a planar kind with an extrusion other
 * than +z (a mirrored arc has (0, 0, -1)), its object coordinate system seen from above.
 */
function planarContext(entity: DxfEntity, context: Context): Context {
  const z = entity.find(230)
  if (z < 0 || !PLANAR.has(entity.type)) return context
  const nz = entity.numberAt(z, 1)
  const nx = entity.num(210, 0)
  const ny = entity.num(220, 0)
  // The plain +z extrusion most entities write out changes nothing.
  if (nx === 0 && ny === 0 && nz > 0) return context
  const elevation = entity.type === 'LWPOLYLINE' ? entity.num(38, 0) : entity.num(30, 0)
  const ocs = ocsMatrix(nx, ny, nz, elevation)
  return ocs ? { ...context, matrix: multiply(context.matrix, ocs) } : context
}

function convertOne(entity: DxfEntity, context: Context, reader: Reader): void {
  context = planarContext(entity, context)
  switch (entity.type) {
    case 'LINE': {
      const style = strokeOf(entity, context, reader)
      const points = [
        { x: entity.num(10), y: entity.num(20) },
        { x: entity.num(11), y: entity.num(21) },
      ]
      return addPolyline(points, false, style, context, reader)
    }
    case 'LWPOLYLINE':
      return lightPolyline(entity, context, reader)
    case 'CIRCLE': {
      const style = strokeOf(entity, context, reader)
      const radius = Math.abs(entity.num(40))
      return addArc(circleShape(entity.num(10), entity.num(20), radius, 0, TURN, true), style, context, reader)
    }
    case 'ARC': {
      const style = strokeOf(entity, context, reader)
      const start = entity.num(50)
      let sweep = entity.num(51) - start
      while (sweep <= 0) sweep += 360
      return addArc(circleShape(entity.num(10), entity.num(20), Math.abs(entity.num(40)), start * DEG, sweep * DEG, false), style, context, reader)
    }
    case 'ELLIPSE':
      return ellipse(entity, context, reader)
    case 'SPLINE':
      return spline(entity, context, reader)
    case 'POINT': {
      const style = styleOf(entity, context, reader)
      reader.sink.add({ type: 'point', ...style, position: apply(context.matrix, entity.num(10), entity.num(20)) }, 1)
      return
    }
    case 'HELIX':
      // A helix carries the spline that draws it; its own axis, radius and turns follow in the same codes.
      return spline(entity.head(subclassStart(entity, 'AcDbHelix')), context, reader)
    case 'TEXT':
      return text(entity, context, reader, 73, 1)
    case 'ATTRIB':
      // Attributes belong to the reference before them; met on their own they are skipped.
      return
    case 'ATTDEF':
      // Model space shows an attribute definition by its tag; inside a block only the references' attributes show.
      if (context.depth === 0 && (Math.round(entity.num(70, 0)) & 1) === 0) text(entity, context, reader, 74, 2)
      return
    case 'MTEXT':
      return mtext(entity, context, reader)
    case 'SOLID':
    case 'TRACE':
      return solid(entity, context, reader)
    case '3DFACE':
      return faceEdges(entity, context, reader)
    case 'ACAD_TABLE':
      // A table draws as a reference to its block.
      return insert(entity, [], context, reader)
    case 'DIMENSION':
    case 'ARC_DIMENSION':
      return dimension(entity, context, reader)
    case 'LEADER':
      return leader(entity, context, reader)
    case 'MULTILEADER':
    case 'MLEADER':
      return multileader(entity, context, reader)
    case 'TOLERANCE':
      return toleranceFrame(entity, context, reader)
    case 'MLINE':
      return multiline(entity, context, reader)
    case 'XLINE':
    case 'RAY':
      return constructionLine(entity, context, reader)
    case 'WIPEOUT':
    case 'IMAGE':
      return imageFrame(entity, context, reader)
    case 'PDFUNDERLAY':
    case 'DWFUNDERLAY':
    case 'DGNUNDERLAY':
      return underlayFrame(entity, context, reader)
    case 'MESH':
      return subdivisionMesh(entity, context, reader)
    case 'HATCH': {
      const style = styleOf(entity, context, reader)
      return convertHatch(entity, context, style, reader.sink)
    }
    case 'VERTEX':
    case 'SEQEND':
      // On their own, without their polyline or reference.
      return
    default:
      // Solids, surfaces, regions, lights, viewports, proxies and kinds this reader does not know.
      reader.leftOut.add(entity.type)
      return
  }
}

function lightPolyline(entity: DxfEntity, context: Context, reader: Reader): void {
  const style = strokeOf(entity, context, reader)
  const path = new BulgePath()
  // A vertex is complete at the next x group or the end: its y and bulge may follow its x in any order.
  let started = false
  let x = 0
  let y = 0
  let bulge = 0
  for (let i = entity.start; i < entity.end; i++) {
    const code = entity.codeAt(i)
    if (code === 10) {
      if (started) path.add(x, y, bulge)
      started = true
      x = entity.numberAt(i, 0)
      y = 0
      bulge = 0
    } else if (!started) continue
    else if (code === 20) y = entity.numberAt(i, 0)
    else if (code === 42) bulge = entity.numberAt(i, 0)
  }
  if (started) path.add(x, y, bulge)
  const closed = (Math.round(entity.num(70)) & 1) === 1
  addPolyline(path.finish(closed), closed, style, context, reader)
}

function heavyPolyline(entity: DxfEntity, vertexEntities: DxfEntity[], context: Context, reader: Reader): void {
  const flags = Math.round(entity.num(70))
  if (flags & POLYFACE_MESH) return polyfaceMesh(entity, vertexEntities, context, reader)
  if (flags & POLYGON_MESH) return polygonMesh(entity, vertexEntities, context, reader)
  // A 2D polyline's vertices stand in its object coordinate system; a 3D one's (8) in the world's.
  if ((flags & 8) === 0) context = planarContext(entity, context)
  const style = strokeOf(entity, context, reader)
  const path = new BulgePath()
  for (const v of vertexEntities) path.add(v.num(10), v.num(20), v.num(42))
  const closed = (Math.round(entity.num(70)) & 1) === 1
  addPolyline(path.finish(closed), closed, style, context, reader)
}

function ellipse(entity: DxfEntity, context: Context, reader: Reader): void {
  const style = strokeOf(entity, context, reader)
  const start = entity.num(41, 0)
  let end = entity.num(42, TURN)
  if (end <= start) end += TURN
  const span = end - start
  const full = span >= TURN - 0.000001
  const mx = entity.num(11)
  const my = entity.num(21)
  const ratio = entity.num(40, 1)
  const major = Math.hypot(mx, my)
  const sweep = full ? TURN : span
  addArc(
    { cx: entity.num(10), cy: entity.num(20), ux: mx, uy: my, vx: -my * ratio, vy: mx * ratio, start: full ? 0 : start, sweep, closed: full, segments: arcSegments(sweep, Math.max(major, major * Math.abs(ratio))) },
    style,
    context,
    reader,
  )
}

/** A circle's arc from `start` over `sweep` radians, its segments by the arc rule. */
function circleShape(cx: number, cy: number, radius: number, start: number, sweep: number, closed: boolean): ArcShape {
  return { cx, cy, ux: radius, uy: 0, vx: 0, vy: radius, start, sweep, closed, segments: arcSegments(sweep, radius) }
}

function spline(entity: DxfEntity, context: Context, reader: Reader): void {
  const style = strokeOf(entity, context, reader)
  const degree = clamp(Math.round(entity.num(71, 3)), 1, 10)
  const knotCount = Math.max(0, Math.round(entity.num(72, 0)))
  const controls = pointList(entity, 10, 20)
  const fits = pointList(entity, 11, 21)
  const knots = entity.all(40).slice(0, knotCount)
  const weights = entity.all(41, 1)
  const closed = (Math.round(entity.num(70)) & 1) === 1
  const data = { degree, controls, knots, weights }
  let points: Point[]
  if (canEvaluate(data)) points = sampleSpline(data, clamp(24 * controls.length, 24, 800))
  else if (fits.length >= 2) points = catmullRom(fits, closed)
  else points = controls
  addPolyline(points, closed, style, context, reader)
}

/** Where a subclass marker (100) of the name starts, or the entity's end. */
function subclassStart(entity: DxfEntity, name: string): number {
  for (let i = entity.find(100); i >= 0; i = entity.find(100, i + 1)) if (entity.valueAt(i).trim() === name) return i
  return entity.end
}

/** Points from repeated x and y groups: each x group starts a point, the next y group sets it. */
export function pointList(entity: DxfEntity, xCode: number, yCode: number): Point[] {
  const out: Point[] = []
  for (let i = entity.start; i < entity.end; i++) {
    const code = entity.codeAt(i)
    if (code === xCode) out.push({ x: entity.numberAt(i, 0), y: 0 })
    else if (code === yCode && out.length > 0) out[out.length - 1].y = entity.numberAt(i, 0)
  }
  return out
}

/** How a text whose baseline runs at an angle of its own stands through the context's matrix. */
interface TextFrame {
  /** The baseline's direction (radians). */
  rotation: number
  /** Factors of its height and of its width factor, and the slant its letters gain (radians). */
  height: number
  width: number
  oblique: number
}

/**
 * A reference scaled alike along x and y scales its texts; one scaled unevenly (a title block
 * stretched to a sheet) squeezes or widens their letters, and slants them where the text is turned
 * in the block: their height follows the matrix across the baseline, their width along it.
 */
function textFrame(context: Context, radians: number): TextFrame {
  const c = Math.cos(radians)
  const s = Math.sin(radians)
  const along = applyVector(context.matrix, c, s)
  const up = applyVector(context.matrix, -s, c)
  const rotation = Math.atan2(along.y, along.x)
  const length = Math.hypot(along.x, along.y)
  const across = Math.abs(along.x * up.y - along.y * up.x) / length
  if (!(length > 0) || !(across > 0) || !Number.isFinite(across)) return { rotation, height: matrixScale(context.matrix), width: 1, oblique: 0 }
  return { rotation, height: across, width: length / across, oblique: Math.atan2((along.x * up.x + along.y * up.y) / length, across) }
}

/** TEXT, ATTRIB and ATTDEF: the content group (1, or 2 for a definition's tag) by the TEXT rules. */
function text(entity: DxfEntity, context: Context, reader: Reader, verticalCode: number, contentCode: number): void {
  const content = decodeControlCodes(entity.text(contentCode))
  if (!content) return
  const style = styleOf(entity, context, reader)
  const h = Math.round(entity.num(72, 0))
  const v = Math.round(entity.num(verticalCode, 0))
  let position = apply(context.matrix, entity.num(10), entity.num(20))
  const frame = textFrame(context, entity.num(50, 0) * DEG)
  let rotation = frame.rotation
  let fitWidth: number | undefined
  if (entity.has(11) && entity.has(21)) {
    const second = apply(context.matrix, entity.num(11), entity.num(21))
    if (h === 3 || h === 5) {
      const dx = second.x - position.x
      const dy = second.y - position.y
      fitWidth = Math.hypot(dx, dy)
      if (fitWidth > 0) rotation = Math.atan2(dy, dx)
      else fitWidth = undefined
    } else if (h !== 0 || v !== 0) {
      position = second
    }
  }
  const horizontalAlign: HorizontalAlign = h === 1 || h === 4 ? 'center' : h === 2 ? 'right' : 'left'
  const verticalAlign: VerticalAlign =
    v === 1 ? 'bottom' : v === 2 ? 'middle' : v === 3 ? 'top' : h === 4 ? 'textMiddle' : 'alphabetic'
  const styleName = entity.text(7) || 'Standard'
  // Backwards (2) and upside down (4), by the entity or else by its style; a mirrored reference turns it over.
  const generation = entity.has(71) ? Math.round(entity.num(71, 0)) : (reader.tables.styleByName.get(styleName.toUpperCase())?.generation ?? 0)
  const primitive: TextPrimitive = {
    type: 'text',
    ...style,
    position,
    height: entity.num(40, 1) * frame.height,
    widthFactor: clamp(entity.num(41, 1) * frame.width, 0.05, 20),
    obliqueAngle: clamp(entity.num(51, 0) * DEG + frame.oblique, -MAX_OBLIQUE, MAX_OBLIQUE),
    horizontalAlign,
    verticalAlign,
    rotation,
    style: styleName,
    text: content,
  }
  if (fitWidth !== undefined) {
    primitive.fitWidth = fitWidth
    if (h === 3) primitive.keepsProportions = true
  }
  mirror(primitive, (generation & 2) !== 0, (generation & 4) !== 0, context)
  reader.sink.add(primitive, 1)
}

/** Sets a text's mirroring: its own, turned over once more where the context's matrix mirrors (the text's up then points the other way). */
function mirror(text: TextPrimitive, backwards: boolean, upsideDown: boolean, context: Context): void {
  const [a, b, c, d] = context.matrix
  const turned = a * d - b * c < 0
  if (backwards) text.mirrorX = true
  if (upsideDown !== turned) text.mirrorY = true
}

function attribute(entity: DxfEntity, context: Context, reader: Reader): void {
  if ((Math.round(entity.num(70, 0)) & 1) === 1) return
  if (reader.tables.layerByName.get(entityLayer(entity, context))?.hidden) return
  text(entity, context, reader, 74, 1)
}

function mtext(entity: DxfEntity, context: Context, reader: Reader): void {
  let raw = ''
  for (let i = entity.start; i < entity.end; i++) if (entity.codeAt(i) === 3) raw += entity.valueAt(i)
  const last = entity.find(1)
  if (last >= 0) raw += entity.valueAt(last)
  const dx = entity.num(11, 0)
  const dy = entity.num(21, 0)
  const direction = entity.has(11) && entity.has(21) && (dx !== 0 || dy !== 0) ? { x: dx, y: dy } : null
  const placement: MtextPlacement = {
    x: entity.num(10),
    y: entity.num(20),
    height: entity.num(40, 1),
    attachment: entity.num(71, 1),
    direction,
    angle: entity.num(50, 0),
    style: entity.text(7),
    width: entity.num(41, 0),
    lineSpacing: entity.num(44, 1),
  }
  addMtext(raw, placement, styleOf(entity, context, reader), context, reader)
}

/** Where and how an MTEXT's content stands, in the entity's own coordinates. */
export interface MtextPlacement {
  x: number
  y: number
  height: number
  attachment: number
  /** The text's direction, or null to use `angle` (degrees). */
  direction: Point | null
  angle: number
  style: string
  /** The column width its paragraphs wrap at (0: no wrapping). */
  width?: number
  /** The line spacing factor. */
  lineSpacing?: number
}

/** MTEXT content (with its formatting codes) by the MTEXT rules. */
export function addMtext(raw: string, placement: MtextPlacement, style: Style, context: Context, reader: Reader): void {
  const { text: content, stacks, height, widthFactor } = stripMtextFormatting(raw)
  if (!content) return
  const attachment = clamp(Math.round(placement.attachment), 1, 9)
  const column = (attachment - 1) % 3
  const frame = textFrame(context, placement.direction ? Math.atan2(placement.direction.y, placement.direction.x) : placement.angle * DEG)
  const primitive: TextPrimitive = {
    type: 'text',
    ...style,
    position: apply(context.matrix, placement.x, placement.y),
    height: (height ? (height.relative ? placement.height * height.value : height.value) : placement.height) * frame.height,
    widthFactor: clamp((widthFactor || 1) * frame.width, 0.05, 20),
    obliqueAngle: clamp(frame.oblique, -MAX_OBLIQUE, MAX_OBLIQUE),
    horizontalAlign: column === 0 ? 'left' : column === 1 ? 'center' : 'right',
    verticalAlign: attachment <= 3 ? 'top' : attachment <= 6 ? 'middle' : 'bottom',
    rotation: frame.rotation,
    style: placement.style || 'Standard',
    text: content,
  }
  if (stacks) primitive.stacks = stacks
  // The column width runs along the baseline.
  if (placement.width && placement.width > 0 && Number.isFinite(placement.width)) primitive.wrapWidth = placement.width * frame.height * frame.width
  const spacing = placement.lineSpacing
  if (spacing !== undefined && spacing !== 1 && spacing > 0) primitive.lineSpacing = clamp(spacing, 0.25, 4)
  mirror(primitive, false, false, context)
  reader.sink.add(primitive, 1)
}

/** SOLID and TRACE: corners 1, 2, 4, 3 filled (a triangle when 3 and 4 coincide). */
function solid(entity: DxfEntity, context: Context, reader: Reader): void {
  const style = styleOf(entity, context, reader)
  const [c1, c2, c3, c4] = corners(entity)
  const points = samePoint(c3, c4) ? [c1, c2, c4] : [c1, c2, c4, c3]
  addFill(points, style, context, reader)
}

const unitScale = (value: number) => (value === 0 ? 1 : value)

function insert(entity: DxfEntity, attributes: DxfEntity[], context: Context, reader: Reader): void {
  if (context.depth > NESTING_LIMIT) return
  const block = reader.blocks.get(entity.text(2))
  if (!block) return
  const style = styleOf(entity, context, reader)
  const at = { x: entity.num(10), y: entity.num(20) }
  const linetype = entityLinetype(entity, style.layer, context, reader)
  insertBlock(block, at, entity.num(50, 0) * DEG, { x: unitScale(entity.num(41, 1)), y: unitScale(entity.num(42, 1)) }, style, planarContext(entity, context), reader, linetype)
  const outer: Context = { ...context, color: style.color, layer: style.layer }
  for (const attrib of attributes) {
    if (reader.sink.exhausted) return
    attribute(attrib, planarContext(attrib, outer), reader)
  }
}

/**
 * A block's entities placed at `at`, rotated (radians) and scaled, inheriting the reference's colour,
 * layer and line type (upper-cased; its entities drawn "BYBLOCK" take it).
 */
export function insertBlock(
  block: BlockDefinition, at: Point, rotation: number, factors: Point, style: Style, context: Context, reader: Reader, linetype?: string,
): void {
  if (context.depth > NESTING_LIMIT) return
  const matrix = [translate(at.x, at.y), rotate(rotation), scale(factors.x, factors.y), translate(-block.baseX, -block.baseY)].reduce(multiply, context.matrix)
  convertEntities(block.entities, { matrix, color: style.color, layer: style.layer, depth: context.depth + 1, linetype }, reader)
}

function dimension(entity: DxfEntity, context: Context, reader: Reader): void {
  if (context.depth > NESTING_LIMIT) return
  const block = reader.blocks.get(entity.text(2))
  if (!block) return
  const style = styleOf(entity, context, reader)
  const matrix = multiply(context.matrix, translate(-block.baseX, -block.baseY))
  const linetype = entityLinetype(entity, style.layer, context, reader)
  convertEntities(block.entities, { matrix, color: style.color, layer: style.layer, depth: context.depth + 1, linetype }, reader)
}
