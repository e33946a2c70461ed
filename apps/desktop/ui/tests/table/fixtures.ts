import type { TableMerge } from '../../src/model'
import { SpanIndex, type TableLike } from '../../src/table'

/** A table of rows by cols whose anchor cells hold "r,c" (covered cells stay empty). */
export function table(rows: number, cols: number, merges: TableMerge[] = [], extra: Partial<TableLike> = {}): TableLike {
  const index = new SpanIndex(rows, cols, merges)
  const cells = Array.from({ length: rows }, (_, r) =>
    Array.from({ length: cols }, (_, c) => {
      const span = index.get(r, c)
      return span.r === r && span.c === c ? `${r},${c}` : ''
    }))
  return {
    rows: cells, merges, colWidths: new Array(cols).fill(10), rowHeights: null,
    w: cols * 10, h: rows * 8, borderWidth: 0.26, ...extra,
  }
}

/** Merges in a stable order, for comparing. */
export function sorted(merges: readonly TableMerge[] | undefined): TableMerge[] {
  return [...(merges ?? [])].sort((a, b) => a.r - b.r || a.c - b.c)
}

/** A seeded pseudo-random source, so that failures can be repeated. */
export function random(seed: number): () => number {
  let state = seed >>> 0
  return () => {
    state = (state + 0x6d2b79f5) >>> 0
    let t = state
    t = Math.imul(t ^ (t >>> 15), t | 1)
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61)
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296
  }
}

/** Random non-overlapping merges in a rows by cols grid. */
export function randomMerges(next: () => number, rows: number, cols: number): TableMerge[] {
  const taken = new Uint8Array(rows * cols)
  const merges: TableMerge[] = []
  for (let attempt = 0; attempt < 6; attempt++) {
    const r = Math.floor(next() * rows)
    const c = Math.floor(next() * cols)
    const rowSpan = 1 + Math.floor(next() * Math.min(3, rows - r))
    const colSpan = 1 + Math.floor(next() * Math.min(3, cols - c))
    if (rowSpan * colSpan < 2) continue
    let free = true
    for (let i = r; i < r + rowSpan; i++) for (let j = c; j < c + colSpan; j++) if (taken[i * cols + j]) free = false
    if (!free) continue
    for (let i = r; i < r + rowSpan; i++) for (let j = c; j < c + colSpan; j++) taken[i * cols + j] = 1
    merges.push({ r, c, rowSpan, colSpan })
  }
  return merges
}
