import { linePositions, regrid, type RegridResult } from './regrid'
import { colCount, normaliseSelection, rowCount, SpanIndex, type Orientation, type TableLike } from './tableGrid'

export interface DistributeOptions {
  orient: Orientation
  /** Current sizes along the axis: column widths for "v", row heights for "h". */
  sizes: readonly number[]
  r1: number
  r2: number
  c1: number
  c2: number
}

/**
 * Gives the selected columns ("v") or rows ("h") equal shares of their total. A merged cell of
 * the selection's first row (first column) counts as one share, its inner lines spaced evenly.
 * Undefined when fewer than two shares result.
 */
export function distributeSizes(table: TableLike, options: DistributeOptions): RegridResult | undefined {
  const sel = normaliseSelection(options)
  const vertical = options.orient === 'v'
  const count = vertical ? colCount(table) : rowCount(table)
  if (options.sizes.length !== count) return undefined
  const first = vertical ? sel.c1 : sel.r1
  const last = vertical ? sel.c2 : sel.r2
  if (first < 0 || last >= count || last - first < 1) return undefined

  const index = SpanIndex.of(table)
  const segments: Array<[number, number]> = []
  for (let i = first; i <= last;) {
    const span = vertical ? index.get(sel.r1, i) : index.get(i, sel.c1)
    const end = Math.min(last, (vertical ? span.c + span.colSpan : span.r + span.rowSpan) - 1)
    segments.push([i, end])
    i = end + 1
  }
  if (segments.length < 2) return undefined

  const oldLines = linePositions(options.sizes)
  const newLines = [...oldLines]
  const start = oldLines[first]
  const share = (oldLines[last + 1] - start) / segments.length
  segments.forEach(([a, b], k) => {
    const bands = b - a + 1
    for (let j = 0; j <= bands; j++) newLines[a + j] = start + share * (k + j / bands)
  })
  return regrid(table, {
    orient: options.orient, oldLines, newLines,
    crossFrom: vertical ? sel.r1 : sel.c1, crossTo: vertical ? sel.r2 : sel.c2, selection: sel,
  })
}
