import { describe, expect, it } from 'vitest'
import type { TableMerge } from '../../src/model'
import {
  collapseGridLines, distributeSizes, dragDivider, drawDivider, eraseDivider, mergeBorderlessCells,
  mergesAfterDelete, mergesAfterInsert, splitMergesAtLine, type TableLike, type TablePatch,
} from '../../src/table'
import { random, randomMerges, table } from './fixtures'

const ROUNDS = 300

function deepFreeze<T>(value: T): T {
  if (typeof value === 'object' && value !== null) {
    Object.values(value).forEach(deepFreeze)
    Object.freeze(value)
  }
  return value
}

/** Every row as wide as the first, merges inside the grid, larger than a cell and never overlapping. */
function gridProblems(rows: string[][], merges: readonly TableMerge[]): string[] {
  const cols = rows[0]?.length ?? 0
  const problems: string[] = []
  if (!rows.every((row) => row.length === cols)) problems.push('ragged rows')
  const seen = new Set<string>()
  for (const m of merges) {
    if (m.rowSpan * m.colSpan < 2) problems.push(`merge of one cell ${JSON.stringify(m)}`)
    if (!(m.r >= 0 && m.c >= 0 && m.r + m.rowSpan <= rows.length && m.c + m.colSpan <= cols)) problems.push(`merge outside ${JSON.stringify(m)}`)
    for (let r = m.r; r < m.r + m.rowSpan; r++) {
      for (let c = m.c; c < m.c + m.colSpan; c++) {
        if (seen.has(`${r}:${c}`)) problems.push(`cell ${r}:${c} covered twice`)
        seen.add(`${r}:${c}`)
      }
    }
  }
  return problems
}

function expectValidGrid(rows: string[][], merges: readonly TableMerge[], label: string): void {
  const problems = gridProblems(rows, merges)
  if (problems.length) expect(problems, label).toEqual([])
}

function contents(rows: readonly (readonly string[])[]): string[] {
  return rows.flat().filter((cell) => cell.trim() !== '').sort()
}

function expectPatch(patch: TablePatch, before: TableLike, label: string): void {
  const problems = gridProblems(patch.rows, patch.merges)
  if (contents(patch.rows).join('|') !== contents(before.rows!).join('|')) problems.push('contents changed')
  if (patch.colWidths.length !== patch.rows[0].length) problems.push('widths do not match the columns')
  if (patch.rowHeights && patch.rowHeights.length !== patch.rows.length) problems.push('heights do not match the rows')
  for (const key of ['cellBorders', 'cellFills', 'cellNames'] as const) {
    for (const cellKey of Object.keys(patch[key] ?? {})) {
      const [r, c] = cellKey.split(':').map(Number)
      if (!(r < patch.rows.length && c < patch.rows[0].length)) problems.push(`${key} ${cellKey} outside`)
    }
  }
  if (problems.length) expect(problems, label).toEqual([])
}

function randomTable(next: () => number): TableLike {
  const rows = 1 + Math.floor(next() * 4)
  const cols = 1 + Math.floor(next() * 4)
  const widths = Array.from({ length: cols }, () => 4 + Math.round(next() * 20))
  const heights = Array.from({ length: rows }, () => 4 + Math.round(next() * 10))
  const t = table(rows, cols, randomMerges(next, rows, cols), {
    colWidths: widths, w: widths.reduce((a, b) => a + b, 0),
    rowHeights: heights, h: heights.reduce((a, b) => a + b, 0),
    cellFills: next() < 0.5 ? { [`${rows - 1}:0`]: '#eee' } : null,
    cellNames: next() < 0.5 ? { '0:0': 'first' } : null,
  })
  return deepFreeze(t)
}

function pick(next: () => number, n: number): number {
  return Math.floor(next() * n)
}

describe('grid invariants over random small tables', () => {
  it('merging by erasing a line keeps every cell covered once and every content', () => {
    const next = random(1)
    for (let i = 0; i < ROUNDS; i++) {
      const t = randomTable(next)
      const orient = next() < 0.5 ? 'h' : 'v'
      const lines = orient === 'h' ? t.rows!.length : t.rows![0].length
      const across = orient === 'h' ? t.rows![0].length : t.rows!.length
      const out = eraseDivider(t.rows!, t.merges, orient, 1 + pick(next, Math.max(1, lines - 1)), pick(next, across), pick(next, across), t.cellNames)
      if (!out) continue
      expectValidGrid(out.rows, out.merges, `erase #${i}`)
      const joined = contents(out.rows).join('<br>')
      for (const cell of contents(t.rows!)) expect(joined).toContain(cell)
    }
  })

  it('splitting, inserting and deleting keep merges inside the grid and apart', () => {
    const next = random(2)
    for (let i = 0; i < ROUNDS; i++) {
      const t = randomTable(next)
      const rows = t.rows!.length
      const cols = t.rows![0].length
      const split = splitMergesAtLine(t.merges, 'h', pick(next, rows + 1), 0, cols - 1)
      if (split) expectValidGrid(t.rows as string[][], split, `split #${i}`)

      const at = pick(next, rows + 1)
      const inserted = [...t.rows!.slice(0, at), new Array(cols).fill(''), new Array(cols).fill(''), ...t.rows!.slice(at)]
      expectValidGrid(inserted as string[][], mergesAfterInsert(t.merges, 'row', at, 2), `insert #${i}`)

      const from = pick(next, cols)
      const count = 1 + pick(next, cols - from)
      if (count < cols) {
        const deleted = t.rows!.map((row) => row.filter((_, c) => c < from || c >= from + count))
        expectValidGrid(deleted, mergesAfterDelete(t.merges, 'col', from, count), `delete #${i}`)
      }
    }
  })

  it('drawing with the pen keeps the grid whole and the contents', () => {
    const next = random(3)
    for (let i = 0; i < ROUNDS; i++) {
      const t = randomTable(next)
      const orient = next() < 0.5 ? 'h' : 'v'
      const count = orient === 'h' ? t.rows!.length : t.rows![0].length
      const across = orient === 'h' ? t.rows![0].length : t.rows!.length
      const sizes = orient === 'h' ? t.rowHeights! : t.colWidths!
      const band = pick(next, count)
      const out = next() < 0.5
        ? drawDivider(t, { orient, index: 1 + pick(next, Math.max(1, count - 1)), from: pick(next, across), to: pick(next, across) })
        : drawDivider(t, { orient, band, from: pick(next, across), to: pick(next, across), keep: sizes[band] / 3, rest: (2 * sizes[band]) / 3, sizes })
      if (out) expectPatch(out, t, `draw #${i}`)
    }
  })

  it('dragging lines, equalising and cleaning up keep the grid whole and the contents', () => {
    const next = random(4)
    let changed = 0
    for (let i = 0; i < ROUNDS; i++) {
      const t = randomTable(next)
      const orient = next() < 0.5 ? 'h' : 'v'
      const count = orient === 'h' ? t.rows!.length : t.rows![0].length
      if (count < 2) continue
      const sizes = orient === 'h' ? t.rowHeights! : t.colWidths!
      const a = pick(next, count)
      const b = pick(next, count)
      const cross = orient === 'h' ? t.rows![0].length : t.rows!.length
      const p = pick(next, cross)
      const q = pick(next, cross)
      const along = { first: Math.min(a, b), last: Math.max(a, b) }
      const sel = orient === 'v'
        ? { r1: Math.min(p, q), r2: Math.max(p, q), c1: along.first, c2: along.last }
        : { r1: along.first, r2: along.last, c1: Math.min(p, q), c2: Math.max(p, q) }
      const edgeIndex = next() < 0.5 ? along.last : along.first - 1
      const results = [
        dragDivider(t, { orient, sizes, index: edgeIndex, ...sel, delta: (next() - 0.5) * 30, snap: 0.3, minSize: 1 }),
        dragDivider(t, { orient, sizes, index: pick(next, count - 1), ...sel, delta: (next() - 0.5) * 30, snap: 0.3, minSize: 1, mode: 'inner' }),
        distributeSizes(t, { orient, sizes, ...sel }),
      ]
      for (const [k, result] of results.entries()) {
        if (!result) continue
        changed++
        expectPatch(result.patch, t, `op ${k} #${i}`)
        const total = orient === 'v' ? result.patch.colWidths : result.patch.rowHeights!
        expect(total.reduce((x, y) => x + y, 0)).toBeCloseTo(sizes.reduce((x, y) => x + y, 0), 0)
        const { r1, r2, c1, c2 } = result.sel
        expect(r1 <= r2 && c1 <= c2 && r2 < result.patch.rows.length && c2 < result.patch.rows[0].length, `sel ${k} #${i}`).toBe(true)
      }
      const collapsed = collapseGridLines(t)
      if (collapsed) expectPatch(collapsed.patch, t, `collapse #${i}`)
      const joined = mergeBorderlessCells(t)
      if (joined) expectPatch(joined, t, `borderless #${i}`)
    }
    // The random cases must exercise the operations, not only their refusals.
    expect(changed).toBeGreaterThan(ROUNDS / 2)
  })
})
