import type { DragDividerOptions } from './dividerDragOptions'
import { innerDrag } from './dragInnerDivider'
import { linePositions, regrid, type RegridResult } from './regrid'
import { colCount, normaliseSelection, rowCount, sum, type CellSelection, type TableLike } from './tableGrid'

export type { DragDividerOptions } from './dividerDragOptions'

const MIN_RANGE = 0.2

/** Moves a grid line over the selected rows ("v") or columns ("h") only. Undefined when nothing changes. */
export function dragDivider(table: TableLike, options: DragDividerOptions): RegridResult | undefined {
  const vertical = options.orient === 'v'
  const count = vertical ? colCount(table) : rowCount(table)
  const { index, sizes } = options
  if (sizes.length !== count || !Number.isInteger(index) || index < 0 || index > count - 2) return undefined
  if (![options.delta, options.snap, options.minSize].every(Number.isFinite)) return undefined
  const sel = normaliseSelection(options)
  return options.mode === 'inner' ? innerDrag(table, options, sel) : edgeDrag(table, options, sel)
}

function edgeDrag(table: TableLike, options: DragDividerOptions, sel: CellSelection): RegridResult | undefined {
  const vertical = options.orient === 'v'
  const { index, sizes, minSize } = options
  const first = vertical ? sel.c1 : sel.r1
  const last = vertical ? sel.c2 : sel.r2
  const atEnd = index === last
  if (!atEnd && index !== first - 1) return undefined
  const total = sum(sizes.slice(first, last + 1))
  if (!(total > 0)) return undefined
  const neighbour = atEnd ? last + 1 : first - 1
  const lowest = Math.max(MIN_RANGE, minSize * (last - first + 1))
  // Bands already below the minimum never push the change the other way.
  const shrinkLimit = Math.min(0, lowest - total)
  const growLimit = Math.max(0, sizes[neighbour] - minSize)
  const change = Math.min(Math.max(options.delta, shrinkLimit), growLimit)
  if (!(Math.abs(change) > options.snap)) return undefined

  const oldLines = linePositions(sizes)
  const newLines = [...oldLines]
  const scale = (total + change) / total
  if (atEnd) {
    const fixed = oldLines[first]
    for (let k = first + 1; k <= last + 1; k++) newLines[k] = fixed + (oldLines[k] - fixed) * scale
  } else {
    const fixed = oldLines[last + 1]
    for (let k = first; k <= last; k++) newLines[k] = fixed - (fixed - oldLines[k]) * scale
  }
  return regrid(table, {
    orient: options.orient, oldLines, newLines,
    crossFrom: vertical ? sel.r1 : sel.c1, crossTo: vertical ? sel.r2 : sel.c2, selection: sel,
  })
}
