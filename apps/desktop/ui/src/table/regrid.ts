import { parseCellKey } from './cellMaps'
import { collapseGridLines } from './collapseGridLines'
import { mergeBorderlessCells } from './mergeBorderlessCells'
import {
  colCount, coversExactlyOnce, mergesOf, round, rowCount, SpanIndex, sum,
  type CellSelection, type CellSpan, type Orientation, type TableLike,
} from './tableGrid'
import { CELL_MAP_KEYS, emptyToNull, patchAsTable, patchOf, type TablePatch } from './tablePatch'

/** Boundaries that move by less than this stay where they were. */
const MIN_MOVE = 0.5
/** Grid lines closer than this to the previous one become one line. */
const LINE_MERGE = 0.3
const MIN_BAND = 0.1

export interface RegridResult {
  patch: TablePatch
  sel: CellSelection
}

export interface RegridRequest {
  orient: Orientation
  /** Positions of the grid lines along the axis (count + 1 of them), before the change. */
  oldLines: readonly number[]
  /** Where each of those lines goes within the affected cross range. */
  newLines: readonly number[]
  /** The rows (for "v") or columns (for "h") over which the lines move. */
  crossFrom: number
  crossTo: number
  selection: CellSelection
}

interface Piece {
  cross0: number
  cross1: number
  along0: number
  along1: number
}

function snapper(lines: readonly number[]): (x: number) => number {
  return (x) => {
    let best = 0
    for (let i = 1; i < lines.length; i++) if (Math.abs(lines[i] - x) < Math.abs(lines[best] - x)) best = i
    return best
  }
}

function gridLines(oldLines: readonly number[], newLines: readonly number[]): number[] {
  const sorted = [...oldLines, ...newLines].sort((a, b) => a - b)
  const kept: number[] = []
  for (const x of sorted) if (kept.length === 0 || x - kept[kept.length - 1] >= LINE_MERGE) kept.push(x)
  return kept
}

/** The cross-axis parts of a cell: split at the edges of the affected range when its edges move. */
function crossParts(first: number, last: number, from: number, to: number, moved: boolean): Array<[number, number, boolean]> {
  if (!moved || last < from || first > to) return [[first, last, false]]
  const parts: Array<[number, number, boolean]> = []
  if (first < from) parts.push([first, from - 1, false])
  parts.push([Math.max(first, from), Math.min(last, to), true])
  if (last > to) parts.push([to + 1, last, false])
  return parts
}

function mapThrough(indexMap: readonly number[], i: number): number {
  let at = Math.min(i, indexMap.length - 1)
  while (at > 0 && indexMap[at] === -1) at--
  return Math.max(0, indexMap[at] ?? 0)
}

/**
 * Moves grid lines over part of the table: every cell is mapped onto the union of the old and the
 * moved lines, cells crossing the edge of the affected range are split there into pieces (the
 * first keeps the content, the others are empty and borderless towards it), the new grid must be
 * covered exactly once, and unused lines and borderless empty neighbours are cleaned up after.
 */
export function regrid(table: TableLike, request: RegridRequest): RegridResult | undefined {
  const { orient, crossFrom, crossTo } = request
  const vertical = orient === 'v'
  const rows = rowCount(table)
  const cols = colCount(table)
  const oldLines = [...request.oldLines]
  const newLines = request.newLines.map((x, k) => (Math.abs(x - oldLines[k]) < MIN_MOVE ? oldLines[k] : x))
  if (newLines.every((x, k) => x === oldLines[k])) return undefined
  const lines = gridLines(oldLines, newLines)
  const snap = snapper(lines)
  const alongCount = lines.length - 1

  const index = SpanIndex.of(table)
  const source = patchOf(table)
  const pieces = new Map<CellSpan, Piece[]>()
  for (const span of index.spans) {
    const along0 = vertical ? span.c : span.r
    const along1 = along0 + (vertical ? span.colSpan : span.rowSpan)
    const first = vertical ? span.r : span.c
    const last = first + (vertical ? span.rowSpan : span.colSpan) - 1
    const moved = newLines[along0] !== oldLines[along0] || newLines[along1] !== oldLines[along1]
    const list: Piece[] = []
    for (const [cross0, cross1, inside] of crossParts(first, last, crossFrom, crossTo, moved)) {
      const positions = inside ? newLines : oldLines
      const piece = { cross0, cross1, along0: snap(positions[along0]), along1: snap(positions[along1]) }
      if (piece.along1 <= piece.along0) return undefined
      const previous = list[list.length - 1]
      if (previous && previous.along0 === piece.along0 && previous.along1 === piece.along1) previous.cross1 = cross1
      else list.push(piece)
    }
    pieces.set(span, list)
  }

  const spanOf = (p: Piece): CellSpan => vertical
    ? { r: p.cross0, c: p.along0, rowSpan: p.cross1 - p.cross0 + 1, colSpan: p.along1 - p.along0 }
    : { r: p.along0, c: p.cross0, rowSpan: p.along1 - p.along0, colSpan: p.cross1 - p.cross0 + 1 }
  const allSpans = [...pieces.values()].flat().map(spanOf)
  const newRows = vertical ? rows : alongCount
  const newCols = vertical ? alongCount : cols
  if (!coversExactlyOnce(allSpans, newRows, newCols)) return undefined

  const patch: TablePatch = {
    ...source,
    rows: Array.from({ length: newRows }, () => new Array<string>(newCols).fill('')),
    merges: mergesOf(allSpans),
  }
  const maps: Record<string, Record<string, unknown>> = {}
  for (const key of CELL_MAP_KEYS) maps[key] = {}
  const anchorOf = new Map<string, CellSpan[]>()
  for (const [span, list] of pieces) {
    const spans = list.map(spanOf)
    anchorOf.set(`${span.r}:${span.c}`, spans)
    patch.rows[spans[0].r][spans[0].c] = source.rows[span.r]?.[span.c] ?? ''
  }
  // The sides that face the next piece of the same cell, for vertical lines the bottom and top.
  const [towardsNext, towardsPrevious] = vertical ? ['b', 't'] : ['r', 'l']
  for (const key of CELL_MAP_KEYS) {
    for (const [cellKey, value] of Object.entries(source[key] ?? {})) {
      const parsed = parseCellKey(cellKey)
      const spans = parsed && anchorOf.get(`${parsed.r}:${parsed.c}`)
      if (!parsed || !spans) continue
      const side = parsed.rest.slice(1)
      const target = key === 'cellBorders' && side === towardsNext ? spans[spans.length - 1] : spans[0]
      maps[key][`${target.r}:${target.c}${parsed.rest}`] = value
      if (key === 'cellBorders' && side !== towardsNext && side !== towardsPrevious) {
        for (const later of spans.slice(1)) maps[key][`${later.r}:${later.c}${parsed.rest}`] = value
      }
    }
  }
  for (const spans of anchorOf.values()) {
    for (let i = 0; i + 1 < spans.length; i++) {
      maps.cellBorders[`${spans[i].r}:${spans[i].c}:${towardsNext}`] = 0
      maps.cellBorders[`${spans[i + 1].r}:${spans[i + 1].c}:${towardsPrevious}`] = 0
    }
  }
  for (const key of CELL_MAP_KEYS) (patch as unknown as Record<string, unknown>)[key] = emptyToNull(maps[key])

  const sizes = lines.slice(1).map((x, i) => Math.max(MIN_BAND, x - lines[i]))
  const oldTotal = oldLines[oldLines.length - 1] - oldLines[0]
  if (vertical) {
    const total = oldTotal > 0 ? oldTotal : table.w ?? sum(sizes)
    patch.colWidths = sizes.map((v) => round((v * total) / sum(sizes), 2))
  } else {
    const total = table.h && table.h > 0 ? table.h : oldTotal
    patch.rowHeights = sizes.map((v) => round((v * total) / sum(sizes), 1))
    patch.h = round(sum(patch.rowHeights), 1)
  }

  // The selection covers the pieces of the cells that lay inside it.
  const sel = request.selection
  const inside = [...pieces.entries()].filter(([span]) =>
    span.r >= sel.r1 && span.r + span.rowSpan - 1 <= sel.r2 && span.c >= sel.c1 && span.c + span.colSpan - 1 <= sel.c2)
  const selSpans = (inside.length ? inside : [...pieces.entries()]).flatMap(([, list]) => list.map(spanOf))
  let result: CellSelection = {
    r1: Math.min(...selSpans.map((s) => s.r)), c1: Math.min(...selSpans.map((s) => s.c)),
    r2: Math.max(...selSpans.map((s) => s.r + s.rowSpan - 1)), c2: Math.max(...selSpans.map((s) => s.c + s.colSpan - 1)),
  }

  let finalPatch = patch
  const collapsed = collapseGridLines(patchAsTable(table, patch))
  if (collapsed) {
    finalPatch = collapsed.patch
    result = {
      r1: mapThrough(collapsed.rowIndex, result.r1), r2: mapThrough(collapsed.rowIndex, result.r2),
      c1: mapThrough(collapsed.colIndex, result.c1), c2: mapThrough(collapsed.colIndex, result.c2),
    }
  }
  finalPatch = mergeBorderlessCells(patchAsTable(table, finalPatch)) ?? finalPatch
  if (!vertical && finalPatch.rowHeights) finalPatch.h = round(sum(finalPatch.rowHeights), 1)
  return { patch: finalPatch, sel: result }
}

/** Positions of the grid lines of a list of sizes, starting at 0. */
export function linePositions(sizes: readonly number[]): number[] {
  const lines = [0]
  for (const size of sizes) lines.push(lines[lines.length - 1] + size)
  return lines
}
