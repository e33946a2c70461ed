import { shiftCellMap } from './cellMaps'
import type { RegridResult } from './regrid'
import {
  colCount, coversExactlyOnce, mergesOf, round, rowCount, SpanIndex, sum,
  type CellSelection, type CellSpan, type TableLike,
} from './tableGrid'
import { patchOf, type TablePatch } from './tablePatch'
import type { DragDividerOptions } from './dividerDragOptions'

/**
 * A new band of the dragged size is inserted beside the line, taken from the band the line moves
 * into. Over the selected range it joins the cells on the side the line moved away from, elsewhere
 * the cells on the other side, so the line looks moved over the selection only.
 */
export function innerDrag(table: TableLike, options: DragDividerOptions, sel: CellSelection): RegridResult | undefined {
  const vertical = options.orient === 'v'
  const axis = vertical ? 'col' : 'row'
  const { index, sizes, minSize } = options
  const amount = Math.min(Math.max(options.delta, Math.min(0, minSize - sizes[index])), Math.max(0, sizes[index + 1] - minSize))
  if (!(Math.abs(amount) > options.snap)) return undefined
  const movedRight = amount > 0
  const band = index + 1
  const rows = rowCount(table)
  const cols = colCount(table)
  const crossCount = vertical ? rows : cols
  const crossFrom = vertical ? sel.r1 : sel.c1
  const crossTo = vertical ? sel.r2 : sel.c2

  // Spans after inserting the band: later cells shift, cells across the line grow over it.
  const before = SpanIndex.of(table)
  const shifted = new Map<CellSpan, CellSpan>()
  for (const span of before.spans) {
    const start = vertical ? span.c : span.r
    const length = vertical ? span.colSpan : span.rowSpan
    let moved: CellSpan
    if (start >= band) moved = vertical ? { ...span, c: span.c + 1 } : { ...span, r: span.r + 1 }
    else if (start + length - 1 >= band) moved = vertical ? { ...span, colSpan: span.colSpan + 1 } : { ...span, rowSpan: span.rowSpan + 1 }
    else moved = { ...span }
    shifted.set(span, moved)
  }
  const crossOf = (s: CellSpan) => (vertical ? [s.r, s.r + s.rowSpan - 1] : [s.c, s.c + s.colSpan - 1])
  const coversBand = (s: CellSpan) => {
    const start = vertical ? s.c : s.r
    return start <= band && band < start + (vertical ? s.colSpan : s.rowSpan)
  }
  // Which cell each position of the new band joins: the one it moved away from inside the range.
  const joiners = new Map<CellSpan, number[]>()
  for (let p = 0; p < crossCount; p++) {
    const spanning = [...shifted.values()].find((s) => coversBand(s) && crossOf(s)[0] <= p && p <= crossOf(s)[1])
    if (spanning) continue
    const inRange = p >= crossFrom && p <= crossTo
    const takeBefore = inRange === movedRight
    const neighbour = takeBefore
      ? (vertical ? before.get(p, index) : before.get(index, p))
      : (vertical ? before.get(p, band) : before.get(band, p))
    const list = joiners.get(neighbour) ?? []
    list.push(p)
    joiners.set(neighbour, list)
  }

  const patch = patchOf(table)
  const spans: CellSpan[] = [...shifted.values()]
  const pieces: CellSpan[] = []
  const zeroBorders: string[] = []
  const relocated = new Map<string, string>()
  for (const [neighbour, positions] of joiners) {
    const moved = shifted.get(neighbour)!
    const [first, last] = crossOf(neighbour)
    const afterLine = (vertical ? neighbour.c : neighbour.r) >= band
    if (positions.length === last - first + 1) {
      // Joined over its whole extent: the cell grows over the band (a cell after it starts there).
      const grown = vertical
        ? { ...moved, c: afterLine ? band : moved.c, colSpan: moved.colSpan + 1 }
        : { ...moved, r: afterLine ? band : moved.r, rowSpan: moved.rowSpan + 1 }
      spans[spans.indexOf(moved)] = grown
      if (afterLine) relocated.set(`${moved.r}:${moved.c}`, `${grown.r}:${grown.c}`)
      continue
    }
    // Joined over part of it: one-cell pieces in the band, without borders towards the cell.
    const [towardsCell, towardsBand] = afterLine ? (vertical ? ['r', 'l'] : ['b', 't']) : (vertical ? ['l', 'r'] : ['t', 'b'])
    zeroBorders.push(`${moved.r}:${moved.c}:${towardsBand}`)
    positions.forEach((p, i) => {
      const piece = vertical ? { r: p, c: band, rowSpan: 1, colSpan: 1 } : { r: band, c: p, rowSpan: 1, colSpan: 1 }
      pieces.push(piece)
      zeroBorders.push(`${piece.r}:${piece.c}:${towardsCell}`)
      if (i > 0 && positions[i - 1] === p - 1) {
        zeroBorders.push(`${piece.r}:${piece.c}:${vertical ? 't' : 'l'}`)
        const previous = pieces[pieces.length - 2]
        zeroBorders.push(`${previous.r}:${previous.c}:${vertical ? 'b' : 'r'}`)
      }
    })
  }
  const allSpans = [...spans, ...pieces]
  const newRows = vertical ? rows : rows + 1
  const newCols = vertical ? cols + 1 : cols
  if (!coversExactlyOnce(allSpans, newRows, newCols)) return undefined

  // Content and per-cell entries: shifted like an insertion, then moved with relocated anchors.
  patch.rows = vertical
    ? patch.rows.map((row) => [...row.slice(0, band), '', ...row.slice(band)])
    : [...patch.rows.slice(0, band), new Array<string>(cols).fill(''), ...patch.rows.slice(band)]
  // Relocated anchors are already named by their place after the insertion.
  for (const [from, to] of relocated) {
    const [fr, fc] = from.split(':').map(Number)
    const [tr, tc] = to.split(':').map(Number)
    patch.rows[tr][tc] = patch.rows[fr][fc]
    patch.rows[fr][fc] = ''
  }
  patch.merges = mergesOf(allSpans)
  for (const key of ['cellBorders', 'cellTextStyles', 'cellFills', 'cellNames', 'cellFlow'] as const) {
    const map = shiftCellMap(patch[key] as Record<string, unknown> | null, axis, band, 1, 'insert') ?? {}
    for (const [from, to] of relocated) {
      for (const entry of Object.keys(map)) {
        if (entry === from || entry.startsWith(`${from}:`)) {
          map[to + entry.slice(from.length)] = map[entry]
          delete map[entry]
        }
      }
    }
    if (key === 'cellBorders') {
      for (const border of zeroBorders) map[border] = 0
    }
    ;(patch as unknown as Record<string, unknown>)[key] = Object.keys(map).length ? map : null
  }
  applySizes(patch, table, options, amount)

  const grownSel = growSelection(
    shiftSelection(sel, vertical, band, movedRight),
    new SpanIndex(newRows, newCols, patch.merges),
  )
  return { patch, sel: grownSel }
}

function applySizes(patch: TablePatch, table: TableLike, options: DragDividerOptions, amount: number): void {
  const { index, sizes } = options
  const next = [...sizes]
  const size = Math.abs(amount)
  if (amount > 0) next[index + 1] -= size
  else next[index] -= size
  next.splice(index + 1, 0, size)
  if (options.orient === 'v') {
    const total = table.w && table.w > 0 ? table.w : sum(sizes)
    patch.colWidths = next.map((v) => round((v * total) / sum(next), 2))
  } else {
    const total = sum(sizes)
    patch.rowHeights = next.map((v) => round((v * total) / sum(next), 1))
    patch.h = round(sum(patch.rowHeights), 1)
  }
}

/** The selection after the band is inserted: it takes in the band when the band joined its side. */
function shiftSelection(sel: CellSelection, vertical: boolean, band: number, movedRight: boolean): CellSelection {
  const [first, last] = vertical ? [sel.c1, sel.c2] : [sel.r1, sel.r2]
  // The band joins the selected cells on the side the line moved away from.
  let a = first >= band ? first + 1 : first
  let b = last >= band ? last + 1 : last
  if (movedRight && last === band - 1) b = band
  if (!movedRight && first === band) a = band
  return vertical ? { ...sel, c1: a, c2: b } : { ...sel, r1: a, r2: b }
}

function growSelection(sel: CellSelection, index: SpanIndex): CellSelection {
  const out = { ...sel }
  for (let changed = true; changed;) {
    changed = false
    for (const s of index.spans) {
      const overlaps = s.r <= out.r2 && s.r + s.rowSpan - 1 >= out.r1 && s.c <= out.c2 && s.c + s.colSpan - 1 >= out.c1
      if (!overlaps) continue
      const grown = {
        r1: Math.min(out.r1, s.r), c1: Math.min(out.c1, s.c),
        r2: Math.max(out.r2, s.r + s.rowSpan - 1), c2: Math.max(out.c2, s.c + s.colSpan - 1),
      }
      if (grown.r1 !== out.r1 || grown.c1 !== out.c1 || grown.r2 !== out.r2 || grown.c2 !== out.c2) {
        Object.assign(out, grown)
        changed = true
      }
    }
  }
  return out
}
