import type { TableMerge } from '../model'
import { cloneRows, isBlankHtml, mergesOf, SpanIndex, type CellSpan, type Orientation } from './tableGrid'
import { emptyToNull } from './tablePatch'
import { joinCellContents } from './cellHtml'

export interface EraseResult {
  rows: string[][]
  merges: TableMerge[]
  cellNames: Record<string, string> | null
}

/**
 * Erases grid line n over cells from…to: the cells on both sides become one merge, provided they
 * fill their bounding box exactly. Their non-blank contents are joined with line breaks into the
 * box's top-left cell. Undefined when the line is not there or the cells do not form a box.
 */
export function eraseDivider(
  rows: readonly (readonly string[])[], merges: readonly TableMerge[] | null | undefined, orient: Orientation,
  n: number, from: number, to: number, cellNames?: Readonly<Record<string, string>> | null,
): EraseResult | undefined {
  const rowTotal = rows.length
  const colTotal = rows[0]?.length ?? 0
  const lines = orient === 'h' ? rowTotal : colTotal
  const across = orient === 'h' ? colTotal : rowTotal
  if (n < 1 || n >= lines || across === 0) return undefined
  const lo = Math.max(0, Math.min(from, to))
  const hi = Math.min(across - 1, Math.max(from, to))
  if (lo > hi) return undefined
  const index = new SpanIndex(rowTotal, colTotal, merges ?? [])
  const touched = new Set<CellSpan>()
  for (let p = lo; p <= hi; p++) {
    touched.add(orient === 'h' ? index.get(n - 1, p) : index.get(p, n - 1))
    touched.add(orient === 'h' ? index.get(n, p) : index.get(p, n))
  }
  if (touched.size < 2) return undefined
  const spans = [...touched]
  const r1 = Math.min(...spans.map((s) => s.r))
  const c1 = Math.min(...spans.map((s) => s.c))
  const r2 = Math.max(...spans.map((s) => s.r + s.rowSpan - 1))
  const c2 = Math.max(...spans.map((s) => s.c + s.colSpan - 1))
  const area = spans.reduce((total, s) => total + s.rowSpan * s.colSpan, 0)
  if (area !== (r2 - r1 + 1) * (c2 - c1 + 1)) return undefined

  const out = cloneRows(rows)
  const contents: string[] = []
  for (let r = r1; r <= r2; r++) {
    for (let c = c1; c <= c2; c++) {
      if (!isBlankHtml(out[r][c])) contents.push(out[r][c])
      out[r][c] = ''
    }
  }
  out[r1][c1] = joinCellContents(contents)
  const kept = mergesOf(index.spans.filter((s) => !touched.has(s)))
  kept.push({ r: r1, c: c1, rowSpan: r2 - r1 + 1, colSpan: c2 - c1 + 1 })
  const names: Record<string, string> = {}
  for (const [key, name] of Object.entries(cellNames ?? {})) {
    const [r, c] = key.split(':').map(Number)
    const inside = r >= r1 && r <= r2 && c >= c1 && c <= c2
    if (!inside || (r === r1 && c === c1)) names[key] = name
  }
  return { rows: out, merges: kept, cellNames: emptyToNull(names) }
}
