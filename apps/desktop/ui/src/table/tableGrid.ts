import type { BlockRecord, TableMerge } from '../model'

/** The parts of a table block that the grid operations read. */
export type TableLike = Partial<Pick<BlockRecord,
  'rows' | 'merges' | 'colWidths' | 'rowHeights' | 'w' | 'h' | 'borderWidth' | 'outerBorderWidth' |
  'cellBorders' | 'cellTextStyles' | 'cellFills' | 'cellNames' | 'cellFlow' | 'dividerStyles'>>

/** A rectangle of cells: a merge, or a single cell with spans of 1. */
export type CellSpan = TableMerge

/** A cell range; `normaliseSelection` orders its corners. */
export interface CellSelection {
  r1: number
  c1: number
  r2: number
  c2: number
}

export type Axis = 'row' | 'col'
export type Orientation = 'h' | 'v'

export function rowCount(table: TableLike): number {
  return table.rows?.length ?? 0
}

export function colCount(table: TableLike): number {
  return table.rows?.[0]?.length ?? 0
}

export function cellKey(r: number, c: number): string {
  return `${r}:${c}`
}

export function normaliseSelection(sel: CellSelection): CellSelection {
  return {
    r1: Math.min(sel.r1, sel.r2), c1: Math.min(sel.c1, sel.c2),
    r2: Math.max(sel.r1, sel.r2), c2: Math.max(sel.c1, sel.c2),
  }
}

export function spanContains(span: CellSpan, r: number, c: number): boolean {
  return r >= span.r && r < span.r + span.rowSpan && c >= span.c && c < span.c + span.colSpan
}

export function sameSpan(a: CellSpan, b: CellSpan): boolean {
  return a.r === b.r && a.c === b.c && a.rowSpan === b.rowSpan && a.colSpan === b.colSpan
}

/** The merge covering (r, c), or that cell alone. */
export function cellSpanAt(table: TableLike, r: number, c: number): CellSpan {
  const merge = (table.merges ?? []).find((m) => spanContains(m, r, c))
  return merge ? { ...merge } : { r, c, rowSpan: 1, colSpan: 1 }
}

/**
 * Every cell of the grid as its covering span: a lookup by position, and the list of spans in
 * row-major order of their anchors. Merges are assumed not to overlap.
 */
export class SpanIndex {
  readonly rows: number
  readonly cols: number
  private readonly at: CellSpan[]
  readonly spans: CellSpan[]

  constructor(rows: number, cols: number, merges: readonly TableMerge[]) {
    this.rows = rows
    this.cols = cols
    this.at = new Array(rows * cols)
    for (const m of merges) {
      const span = { ...m }
      for (let r = m.r; r < Math.min(rows, m.r + m.rowSpan); r++) {
        for (let c = m.c; c < Math.min(cols, m.c + m.colSpan); c++) this.at[r * cols + c] = span
      }
    }
    this.spans = []
    for (let r = 0; r < rows; r++) {
      for (let c = 0; c < cols; c++) {
        let span = this.at[r * cols + c]
        if (!span) {
          span = { r, c, rowSpan: 1, colSpan: 1 }
          this.at[r * cols + c] = span
        }
        if (span.r === r && span.c === c) this.spans.push(span)
      }
    }
  }

  static of(table: TableLike): SpanIndex {
    return new SpanIndex(rowCount(table), colCount(table), table.merges ?? [])
  }

  get(r: number, c: number): CellSpan {
    return this.at[r * this.cols + c]
  }
}

/**
 * True when the spans cover a rows by cols grid exactly once, with nothing outside it. A grid
 * operation that cannot keep this returns nothing instead of a broken table.
 */
export function coversExactlyOnce(spans: readonly CellSpan[], rows: number, cols: number): boolean {
  const seen = new Uint8Array(rows * cols)
  for (const s of spans) {
    if (s.rowSpan < 1 || s.colSpan < 1 || s.r < 0 || s.c < 0 || s.r + s.rowSpan > rows || s.c + s.colSpan > cols) return false
    for (let r = s.r; r < s.r + s.rowSpan; r++) {
      for (let c = s.c; c < s.c + s.colSpan; c++) {
        if (seen[r * cols + c]) return false
        seen[r * cols + c] = 1
      }
    }
  }
  return seen.every((v) => v === 1)
}

/** The merges among spans: those larger than one cell. */
export function mergesOf(spans: readonly CellSpan[]): TableMerge[] {
  return spans.filter((s) => s.rowSpan > 1 || s.colSpan > 1).map((s) => ({ r: s.r, c: s.c, rowSpan: s.rowSpan, colSpan: s.colSpan }))
}

export function isBlankHtml(html: string | undefined): boolean {
  return (html ?? '').trim() === ''
}

export function cloneRows(rows: readonly (readonly string[])[] | undefined): string[][] {
  return (rows ?? []).map((row) => [...row])
}

export function sum(values: readonly number[]): number {
  return values.reduce((total, v) => total + v, 0)
}

export function round(value: number, decimals: number): number {
  const factor = 10 ** decimals
  const rounded = Math.round(value * factor) / factor
  return rounded === 0 ? 0 : rounded
}
