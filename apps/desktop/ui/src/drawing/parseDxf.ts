// The DXF reader: tables, blocks and entities of an ASCII DXF text to a parsed drawing.
import { DEFAULT_POINT_BUDGET, PrimitiveSink, type BlockDefinition, type EntityObserver, type Reader } from './conversion'
import { findSections, groupEntities, readPairs, type DxfEntity, type DxfSection, type PairList } from './dxfPairs'
import { headerNumber } from './dxfHeader'
import { convertEntities } from './dxfEntities'
import { drawConstructionLines } from './dxfFrames'
import { readTables } from './dxfTables'
import { addArcExtent } from './arcs'
import { IDENTITY } from './geometry'
import { textCorners } from './textExtent'
import type { Box, ParsedDrawing, Primitive, TextPrimitive, TextStyle } from './types'

export const EMPTY_DXF = 'DXF 内容为空'
export const NO_SECTION = '不是有效的 DXF 文件：未找到 SECTION 段'

/** The sections the reader uses; the others are only located. */
const DRAWN_SECTIONS: ReadonlySet<string> = new Set(['HEADER', 'TABLES', 'BLOCKS', 'ENTITIES'])

export interface ParseOptions {
  /** Most points (a text or point counts one) the drawing may hold; the rest is skipped with a warning. */
  pointBudget?: number
  /** Told of every entity as it is converted (for diagnostics). */
  onEntity?: EntityObserver
}

function readBlocks(records: DxfEntity[]): Map<string, BlockDefinition> {
  const blocks = new Map<string, BlockDefinition>()
  let current: BlockDefinition | null = null
  for (const record of records) {
    if (record.type === 'BLOCK') {
      current = { name: record.text(2), owner: record.text(330), baseX: record.num(10), baseY: record.num(20), entities: [] }
      if (!blocks.has(current.name)) blocks.set(current.name, current)
    } else if (record.type === 'ENDBLK') {
      current = null
    } else if (current) {
      current.entities.push(record)
    }
  }
  return blocks
}

/** Records that belong to the one before them: a polyline's vertices, a reference's attributes, and their end. */
const FOLLOWERS: ReadonlySet<string> = new Set(['VERTEX', 'ATTRIB', 'SEQEND'])

/**
 * The ENTITIES section holds model space and the layout that was active when the drawing was saved
 * (its records flagged 67 = 1). The layout stands in paper units over the model it shows through its
 * viewports: drawn with the model, its frame and title block would lie across the drawing and widen
 * its extent. A record's vertices and attributes go with it.
 */
function splitSpaces(records: DxfEntity[]): { model: DxfEntity[]; paper: DxfEntity[] } {
  const model: DxfEntity[] = []
  const paper: DxfEntity[] = []
  let into = model
  for (const record of records) {
    if (!FOLLOWERS.has(record.type)) into = Math.round(record.num(67, 0)) === 1 ? paper : model
    into.push(record)
  }
  return { model, paper }
}

export function parseDxf(text: string, options: ParseOptions = {}): ParsedDrawing {
  const pairs = readPairs(text, DRAWN_SECTIONS)
  if (pairs.length === 0) throw new Error(EMPTY_DXF)
  const sections = findSections(pairs)
  if (sections.length === 0) throw new Error(NO_SECTION)
  const part = (name: string) => sections.filter((s) => s.name === name).flatMap((s) => groupEntities(pairs, s.start, s.end))
  const tables = readTables(part('TABLES'))
  const blocks = readBlocks(part('BLOCKS'))
  const reader: Reader = {
    tables,
    blocks,
    blocksByOwner: new Map([...blocks.values()].filter((b) => b.owner).map((b) => [b.owner, b])),
    sink: new PrimitiveSink(options.pointBudget ?? DEFAULT_POINT_BUDGET),
    constructionLines: [],
    leftOut: new Set(),
    onEntity: options.onEntity,
    lineTypeScale: lineTypeScale(pairs, sections),
    scaledDashes: new Map(),
  }
  const { model, paper } = splitSpaces(part('ENTITIES'))
  const top = { matrix: IDENTITY, color: null, layer: null, depth: 0 }
  convertEntities(model, top, reader)
  // A drawing drawn in its layout alone is shown by that layout.
  if (reader.sink.primitives.length === 0 && paper.length > 0) convertEntities(paper, top, reader)
  const entities = reader.sink.primitives
  // Construction lines have no end: they are drawn across the extent of everything else, which they
  // do not widen (until then they hold no points, so the box leaves them out).
  const bounds = primitiveBounds(entities, tables.styleByName)
  drawConstructionLines(reader, entities.length > reader.constructionLines.length ? bounds : null)
  const layers = [...tables.layers]
  const known = new Set(layers.map((l) => l.name))
  for (const primitive of entities) {
    if (!known.has(primitive.layer)) {
      known.add(primitive.layer)
      layers.push({ name: primitive.layer, color: 7, linetype: 'CONTINUOUS' })
    }
  }
  if (reader.sink.warnings.length > 0) console.warn(reader.sink.warnings.join('\n'))
  return { entities, layers, textStyles: tables.styles, bounds, warnings: reader.sink.warnings, leftOut: [...reader.leftOut].sort() }
}

/** The drawing's line type scale: $LTSCALE of its header when that is a positive number, else 1. */
function lineTypeScale(pairs: PairList, sections: DxfSection[]): number {
  const header = sections.find((s) => s.name === 'HEADER')
  const value = header ? headerNumber(pairs, header, '$LTSCALE') : undefined
  return value !== undefined && value > 0 && Number.isFinite(value) ? value : 1
}

/** The box of every primitive, a text by the box its lines fill (estimated from height, width factor and length). */
export function primitiveBounds(primitives: Primitive[], styles?: ReadonlyMap<string, TextStyle>): Box {
  // The running box lives in one small array so that the point loops below stay free of calls.
  const box = [Infinity, Infinity, -Infinity, -Infinity]
  for (const p of primitives) {
    if (p.type === 'polyline' || p.type === 'fill') addPoints(box, p.points)
    else if (p.type === 'hatch') for (const loop of p.loops) addPoints(box, loop)
    else if (p.type === 'point') addPoint(box, p.position.x, p.position.y)
    else if (p.type === 'arc') addArcExtent(p, (x, y) => addPoint(box, x, y))
    else addTextBox(box, p, styles)
  }
  const [minX, minY, maxX, maxY] = box
  return minX <= maxX ? { minX, minY, maxX, maxY } : { minX: 0, minY: 0, maxX: 0, maxY: 0 }
}

// Apart from the point loop, so that its call site keeps seeing only primitives' point lists.
function addTextBox(box: number[], text: TextPrimitive, styles: ReadonlyMap<string, TextStyle> | undefined): void {
  const corners = textCorners(text, styles?.get(text.style.toUpperCase()))
  for (let i = 0; i < corners.length; i++) addPoint(box, corners[i].x, corners[i].y)
}

function addPoints(box: number[], points: readonly { x: number; y: number }[]): void {
  for (let i = 0; i < points.length; i++) addPoint(box, points[i].x, points[i].y)
}

function addPoint(box: number[], x: number, y: number): void {
  if (!Number.isFinite(x) || !Number.isFinite(y)) return
  if (x < box[0]) box[0] = x
  if (x > box[2]) box[2] = x
  if (y < box[1]) box[1] = y
  if (y > box[3]) box[3] = y
}
