// The border presets a table offers for the whole table and for a cell selection: which are
// on, how the chooser's trigger reads, and the side widths each one writes.
import { roundTo } from '../model/coerce'
import { cellBorderWidths, colLineWidth, rowLineWidth } from '../table/borders'
import { cellSpanAt, colCount, rowCount, type CellSelection, type TableLike } from '../table/tableGrid'
import { numberOf } from './fieldEntry'

export type BorderPresetKey = 'none' | 'all' | 'outer' | 'thick' | 'top' | 'bottom' | 'left' | 'right' | 'h' | 'v' | 'inner'

export const BORDER_PRESETS: readonly { key: BorderPresetKey; label: string; glyph: string }[] = [
  { key: 'none', label: '无框线', glyph: '' },
  { key: 'all', label: '所有框线', glyph: 'M3 3H21V21H3Z M3 12H21 M12 3V21' },
  { key: 'outer', label: '外侧框线', glyph: 'M3 3H21V21H3Z' },
  { key: 'thick', label: '粗外框', glyph: 'M3 3H21V21H3Z' },
  { key: 'top', label: '上框线', glyph: 'M3 3H21' },
  { key: 'bottom', label: '下框线', glyph: 'M3 21H21' },
  { key: 'left', label: '左框线', glyph: 'M3 3V21' },
  { key: 'right', label: '右框线', glyph: 'M21 3V21' },
  { key: 'h', label: '内部横线', glyph: 'M3 12H21' },
  { key: 'v', label: '内部竖线', glyph: 'M12 3V21' },
  { key: 'inner', label: '内部框线', glyph: 'M3 12H21 M12 3V21' },
]

export const TABLE_LINE_WIDTH = 0.26
/** Side widths are kept to hundredths, so that the default 0.26 mm survives a preset. */
const SIDE_DIGITS = 2

export interface BorderState {
  t: boolean
  b: boolean
  l: boolean
  r: boolean
  all: boolean
  any: boolean
  h: boolean
  v: boolean
  outer: boolean
  thick: boolean
}

type Side = 't' | 'b' | 'l' | 'r'
type Borders = Record<string, number>

const NO_BORDERS: BorderState = { t: false, b: false, l: false, r: false, all: false, any: false, h: false, v: false, outer: false, thick: false }

/** A width typed into a border width field: a number > 0 kept to hundredths, anything else the default. */
export function tableWidthEntry(entry: unknown): number {
  const n = numberOf(entry)
  return n !== null && n > 0 ? roundTo(n, SIDE_DIGITS) : TABLE_LINE_WIDTH
}

/** The width a thick outline gets for a line width. */
export const thickWidth = (width: number): number => Math.max(0.53, roundTo(2 * width, 1))

const positive = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : 0)
export const outerWidthOf = (t: TableLike): number => positive(t.outerBorderWidth) || TABLE_LINE_WIDTH
export const innerWidthOf = (t: TableLike): number => positive(t.borderWidth) || TABLE_LINE_WIDTH

const every = <T>(items: readonly T[], test: (item: T) => boolean) => items.length > 0 && items.every(test)
const range = (from: number, to: number) => Array.from({ length: Math.max(0, to - from + 1) }, (_, i) => from + i)

/** Horizontal boundaries between two different cells inside rows r1..r2, as [row below, column]. */
function horizontalBoundaries(t: TableLike, sel: CellSelection): [number, number][] {
  const out: [number, number][] = []
  for (let i = sel.r1 + 1; i <= sel.r2; i++) {
    for (let c = sel.c1; c <= sel.c2; c++) {
      const above = cellSpanAt(t, i - 1, c)
      const below = cellSpanAt(t, i, c)
      if (above.r !== below.r || above.c !== below.c) out.push([i, c])
    }
  }
  return out
}

/** Vertical boundaries between two different cells inside columns c1..c2, as [row, column right]. */
function verticalBoundaries(t: TableLike, sel: CellSelection): [number, number][] {
  const out: [number, number][] = []
  for (let r = sel.r1; r <= sel.r2; r++) {
    for (let j = sel.c1 + 1; j <= sel.c2; j++) {
      const left = cellSpanAt(t, r, j - 1)
      const right = cellSpanAt(t, r, j)
      if (left.r !== right.r || left.c !== right.c) out.push([r, j])
    }
  }
  return out
}

const wholeTable = (t: TableLike): CellSelection => ({ r1: 0, c1: 0, r2: rowCount(t) - 1, c2: colCount(t) - 1 })

function innerLines(t: TableLike, sel: CellSelection) {
  return {
    h: every(horizontalBoundaries(t, sel), ([i, c]) => rowLineWidth(t, i, c) > 0),
    v: every(verticalBoundaries(t, sel), ([r, j]) => colLineWidth(t, r, j) > 0),
  }
}

/** The positions along each edge of a rectangle, with the side of the cell that faces out. */
function edgeSides(sel: CellSelection): Record<Side, [number, number][]> {
  const cols = range(sel.c1, sel.c2)
  const rows = range(sel.r1, sel.r2)
  return {
    t: cols.map((c) => [sel.r1, c]),
    b: cols.map((c) => [sel.r2, c]),
    l: rows.map((r) => [r, sel.c1]),
    r: rows.map((r) => [r, sel.c2]),
  }
}

/** The border state of the whole table, from the effective side widths. */
export function tableBorderState(t: TableLike): BorderState {
  if (rowCount(t) === 0 || colCount(t) === 0) return { ...NO_BORDERS }
  // Without any table width the presets draw with the default width, so the thick test uses it too.
  const w = positive(t.outerBorderWidth) || positive(t.borderWidth) || TABLE_LINE_WIDTH
  return selectionBorderState(t, wholeTable(t), (r, c, s) => cellBorderWidths(t, r, c)[s], w)
}

/** The border state of a cell selection: its outline and cells from the explicit entries, inner lines effective. */
export function cellBorderState(t: TableLike, sel: CellSelection, width: number): BorderState {
  if (rowCount(t) === 0 || colCount(t) === 0) return { ...NO_BORDERS }
  return selectionBorderState(t, sel, (r, c, s) => explicitSide(t, r, c, s), width)
}

/**
 * The state of a selection whose cell sides `sideAt` measures: the outline from its edge cells,
 * every and any side from its cells, thick when every outline side passes 1.5 times `width`.
 */
function selectionBorderState(t: TableLike, sel: CellSelection, sideAt: (r: number, c: number, s: Side) => number, width: number): BorderState {
  const edges = edgeSides(sel)
  const side = (pos: [number, number], s: Side) => sideAt(pos[0], pos[1], s)
  const edge = (s: Side) => every(edges[s], (p) => side(p, s) > 0)
  const sides = range(sel.r1, sel.r2).flatMap((r) => range(sel.c1, sel.c2).flatMap((c) => (['t', 'b', 'l', 'r'] as const).map((s) => sideAt(r, c, s))))
  const box = { t: edge('t'), b: edge('b'), l: edge('l'), r: edge('r') }
  const isBox = box.t && box.b && box.l && box.r
  const thick = isBox && (['t', 'b', 'l', 'r'] as const).every((s) => edges[s].every((p) => side(p, s) > 1.5 * width))
  return {
    ...box,
    all: every(sides, (x) => x > 0),
    any: sides.some((x) => x > 0),
    ...innerLines(t, sel),
    thick,
    outer: isBox && !thick,
  }
}

function explicitSide(t: TableLike, r: number, c: number, s: Side): number {
  const a = cellSpanAt(t, r, c)
  return positive(t.cellBorders?.[`${a.r}:${a.c}:${s}`])
}

/** Which presets the chooser highlights. */
export function activePresets(state: BorderState): Set<BorderPresetKey> {
  const on = new Set<BorderPresetKey>()
  if (!state.any) on.add('none')
  if (state.all) on.add('all')
  if (state.outer) on.add('outer')
  if (state.thick) on.add('thick')
  if (state.t) on.add('top')
  if (state.b) on.add('bottom')
  if (state.l) on.add('left')
  if (state.r) on.add('right')
  if (state.h) on.add('h')
  if (state.v) on.add('v')
  if (state.h && state.v) on.add('inner')
  return on
}

/** What the chooser's trigger reads. */
export function borderStateLabel(state: BorderState): string {
  if (!state.any) return '无框线'
  if (state.all) return '所有框线'
  if (state.thick) return '粗外框'
  if (state.outer && (state.h || state.v)) return '所有框线'
  if (state.outer) return '外侧框线'
  if (state.h && state.v) return '内部框线'
  const parts: [boolean, string][] = [[state.t, '上'], [state.b, '下'], [state.l, '左'], [state.r, '右'], [state.h, '内横'], [state.v, '内竖']]
  return `${parts.filter(([on]) => on).map(([, name]) => name).join('+')}框线`
}

/** The trigger's glyph: the paths of the parts that are on, and its stroke. */
export function borderStateGlyph(state: BorderState): { path: string; stroke: number } {
  const parts: [boolean, string][] = [
    [state.t, 'M3 3H21'], [state.b, 'M3 21H21'], [state.l, 'M3 3V21'], [state.r, 'M21 3V21'], [state.h, 'M3 12H21'], [state.v, 'M12 3V21'],
  ]
  return { path: parts.filter(([on]) => on).map(([, p]) => p).join(' '), stroke: state.thick ? 2.8 : 1.4 }
}

/** Side entries written at the anchor of each position, rounded. */
class SideWriter {
  readonly borders: Borders
  constructor(private readonly table: TableLike) {
    this.borders = { ...(table.cellBorders ?? {}) }
  }
  set(r: number, c: number, s: Side, width: number) {
    const a = cellSpanAt(this.table, r, c)
    this.borders[`${a.r}:${a.c}:${s}`] = roundTo(Math.max(0, width), SIDE_DIGITS)
  }
  /** The boundary below row r at column c: the bottom of (r, c) and the top of the row below. */
  below(r: number, c: number, width: number) {
    this.set(r, c, 'b', width)
    if (r + 1 < rowCount(this.table)) this.set(r + 1, c, 't', width)
  }
  /** The boundary right of column c at row r: the right of (r, c) and the left of the next column. */
  rightOf(r: number, c: number, width: number) {
    this.set(r, c, 'r', width)
    if (c + 1 < colCount(this.table)) this.set(r, c + 1, 'l', width)
  }
  result(): Borders | null {
    return Object.keys(this.borders).length ? this.borders : null
  }
}

function setEdge(w: SideWriter, sel: CellSelection, s: Side, width: number) {
  for (const [r, c] of edgeSides(sel)[s]) w.set(r, c, s, width)
}

function setInner(w: SideWriter, t: TableLike, sel: CellSelection, which: 'h' | 'v' | 'inner', width: number) {
  if (which !== 'v') for (const [i, c] of horizontalBoundaries(t, sel)) w.below(i - 1, c, width)
  if (which !== 'h') for (const [r, j] of verticalBoundaries(t, sel)) w.rightOf(r, j - 1, width)
}

const EDGE_OF: Partial<Record<BorderPresetKey, Side>> = { top: 't', bottom: 'b', left: 'l', right: 'r' }

/** The keys a preset applied to the whole table writes. */
export function tablePresetPatch(t: TableLike & { borderColor?: string }, key: BorderPresetKey): Record<string, unknown> {
  if (rowCount(t) === 0 || colCount(t) === 0) return {}
  const state = tableBorderState(t)
  const colour = t.borderColor || '#333'
  const cleared = { borderWidth: 0, outerBorderWidth: 0, cellBorders: null, borderColor: colour }
  if (key === 'none' || (key === 'all' && state.all)) return cleared
  const outer = outerWidthOf(t)
  const inner = innerWidthOf(t)
  if (key === 'all') return { borderWidth: inner, outerBorderWidth: outer, cellBorders: null, borderColor: colour }
  const sel = wholeTable(t)
  const w = new SideWriter(t)
  if (key === 'outer' || key === 'thick') {
    const width = state[key] ? 0 : key === 'thick' ? thickWidth(outer) : outer
    for (const s of ['t', 'b', 'l', 'r'] as const) setEdge(w, sel, s, width)
  } else if (EDGE_OF[key]) {
    const s = EDGE_OF[key]!
    setEdge(w, sel, s, state[s] ? 0 : outer)
  } else if (key === 'h' || key === 'v' || key === 'inner') {
    const on = key === 'inner' ? state.h && state.v : state[key]
    setInner(w, t, sel, key, on ? 0 : inner)
  }
  return { cellBorders: w.result() }
}

/** The keys a preset applied to a cell selection writes, with the selection's line width. */
export function cellPresetPatch(t: TableLike, sel: CellSelection, key: BorderPresetKey, width: number): Record<string, unknown> {
  if (rowCount(t) === 0 || colCount(t) === 0) return {}
  const state = cellBorderState(t, sel, width)
  const w = new SideWriter(t)
  const everySide = (x: number) => {
    for (const r of range(sel.r1, sel.r2)) for (const c of range(sel.c1, sel.c2)) for (const s of ['t', 'b', 'l', 'r'] as const) w.set(r, c, s, x)
  }
  if (key === 'none') everySide(0)
  else if (key === 'all') everySide(state.all ? 0 : width)
  else if (key === 'outer' || key === 'thick') {
    const x = state.outer || state.thick ? 0 : key === 'thick' ? thickWidth(width) : width
    for (const s of ['t', 'b', 'l', 'r'] as const) setEdge(w, sel, s, x)
  } else if (key === 'top' || key === 'bottom') {
    const x = state[key === 'top' ? 't' : 'b'] ? 0 : width
    const r = key === 'top' ? sel.r1 - 1 : sel.r2
    for (const c of range(sel.c1, sel.c2)) {
      if (r >= 0) w.below(r, c, x)
      else w.set(0, c, 't', x)
    }
  } else if (key === 'left' || key === 'right') {
    const x = state[key === 'left' ? 'l' : 'r'] ? 0 : width
    const c = key === 'left' ? sel.c1 - 1 : sel.c2
    for (const r of range(sel.r1, sel.r2)) {
      if (c >= 0) w.rightOf(r, c, x)
      else w.set(r, 0, 'l', x)
    }
  } else {
    const on = key === 'inner' ? state.h && state.v : state[key]
    setInner(w, t, sel, key, on ? 0 : width)
  }
  return { cellBorders: w.result() }
}

/** Whether an anchor's side lies on the table's outer edge. */
function onOuterEdge(t: TableLike, key: string): boolean | null {
  const m = /^(\d+):(\d+):([tblr])$/.exec(key)
  if (!m) return null
  const span = cellSpanAt(t, Number(m[1]), Number(m[2]))
  switch (m[3]) {
    case 't': return span.r <= 0
    case 'b': return span.r + span.rowSpan >= rowCount(t)
    case 'l': return span.c <= 0
    default: return span.c + span.colSpan >= colCount(t)
  }
}

const rescaled = (value: number, width: number) => roundTo(value > 1.5 * width ? 2 * width : width, SIDE_DIGITS)

/** A new outer ("外框") or inner ("内框") width and the side entries of that kind rescaled to it. */
export function tableWidthPatch(t: TableLike, which: 'outer' | 'inner', entry: unknown): Record<string, unknown> {
  const width = tableWidthEntry(entry)
  const borders = { ...(t.cellBorders ?? {}) }
  let changed = false
  for (const [key, value] of Object.entries(borders)) {
    if (!(positive(value) > 0) || onOuterEdge(t, key) !== (which === 'outer')) continue
    const next = rescaled(value, width)
    if (next !== value) {
      borders[key] = next
      changed = true
    }
  }
  const patch: Record<string, unknown> = which === 'outer' ? { outerBorderWidth: width } : { borderWidth: width }
  if (changed) patch.cellBorders = borders
  return patch
}

/** A new line width for a cell selection: its positive sides rescaled; null when nothing changes. */
export function cellWidthPatch(t: TableLike, sel: CellSelection, width: number): Record<string, unknown> | null {
  const borders = { ...(t.cellBorders ?? {}) }
  let changed = false
  for (const r of range(sel.r1, sel.r2)) {
    for (const c of range(sel.c1, sel.c2)) {
      const a = cellSpanAt(t, r, c)
      for (const s of ['t', 'b', 'l', 'r'] as const) {
        const key = `${a.r}:${a.c}:${s}`
        const value = positive(borders[key])
        if (!(value > 0)) continue
        const next = value > 1.5 * width ? roundTo(thickWidth(width), SIDE_DIGITS) : roundTo(width, SIDE_DIGITS)
        if (next !== value) {
          borders[key] = next
          changed = true
        }
      }
    }
  }
  return changed ? { cellBorders: borders } : null
}
