// The DXF reader: tables, blocks and entities of an ASCII DXF text to a parsed drawing.
import { DEFAULT_POINT_BUDGET, PrimitiveSink, type BlockDefinition, type EntityObserver, type Reader } from './conversion'
import { findSections, groupEntities, readPairs, type DxfEntity } from './dxfPairs'
import { convertEntities } from './dxfEntities'
import { readTables } from './dxfTables'
import { IDENTITY } from './geometry'
import type { Box, ParsedDrawing, Primitive } from './types'

export const EMPTY_DXF = 'DXF 内容为空'
export const NO_SECTION = '不是有效的 DXF 文件：未找到 SECTION 段'

/** The sections the reader uses; the others are only located. */
const DRAWN_SECTIONS: ReadonlySet<string> = new Set(['TABLES', 'BLOCKS', 'ENTITIES'])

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
      current = { name: record.text(2), baseX: record.num(10), baseY: record.num(20), entities: [] }
      if (!blocks.has(current.name)) blocks.set(current.name, current)
    } else if (record.type === 'ENDBLK') {
      current = null
    } else if (current) {
      current.entities.push(record)
    }
  }
  return blocks
}

export function parseDxf(text: string, options: ParseOptions = {}): ParsedDrawing {
  const pairs = readPairs(text, DRAWN_SECTIONS)
  if (pairs.length === 0) throw new Error(EMPTY_DXF)
  const sections = findSections(pairs)
  if (sections.length === 0) throw new Error(NO_SECTION)
  const part = (name: string) => sections.filter((s) => s.name === name).flatMap((s) => groupEntities(pairs, s.start, s.end))
  const tables = readTables(part('TABLES'))
  const reader: Reader = {
    tables,
    blocks: readBlocks(part('BLOCKS')),
    sink: new PrimitiveSink(options.pointBudget ?? DEFAULT_POINT_BUDGET),
    onEntity: options.onEntity,
  }
  convertEntities(part('ENTITIES'), { matrix: IDENTITY, color: null, layer: null, depth: 0 }, reader)
  const entities = reader.sink.primitives
  const layers = [...tables.layers]
  const known = new Set(layers.map((l) => l.name))
  for (const primitive of entities) {
    if (!known.has(primitive.layer)) {
      known.add(primitive.layer)
      layers.push({ name: primitive.layer, color: 7, linetype: 'CONTINUOUS' })
    }
  }
  const byName = new Map(layers.map((l) => [l.name, l]))
  for (const primitive of entities) {
    if (primitive.type === 'polyline' && !primitive.dash) {
      const dash = byName.get(primitive.layer)?.dash
      if (dash) primitive.dash = dash
    }
  }
  if (reader.sink.warnings.length > 0) console.warn(reader.sink.warnings.join('\n'))
  return { entities, layers, textStyles: tables.styles, bounds: primitiveBounds(entities), warnings: reader.sink.warnings }
}

/** The box of every primitive; a text counts with its position and an estimate of its extent. */
export function primitiveBounds(primitives: Primitive[]): Box {
  let minX = Infinity
  let minY = Infinity
  let maxX = -Infinity
  let maxY = -Infinity
  const add = (x: number, y: number) => {
    if (!Number.isFinite(x) || !Number.isFinite(y)) return
    if (x < minX) minX = x
    if (x > maxX) maxX = x
    if (y < minY) minY = y
    if (y > maxY) maxY = y
  }
  for (const p of primitives) {
    if (p.type === 'polyline' || p.type === 'fill') for (const q of p.points) add(q.x, q.y)
    else if (p.type === 'hatch') for (const loop of p.loops) for (const q of loop) add(q.x, q.y)
    else if (p.type === 'point') add(p.position.x, p.position.y)
    else {
      add(p.position.x, p.position.y)
      add(p.position.x + p.text.length * p.height * 0.6, p.position.y + p.height)
    }
  }
  return minX <= maxX ? { minX, minY, maxX, maxY } : { minX: 0, minY: 0, maxX: 0, maxY: 0 }
}
