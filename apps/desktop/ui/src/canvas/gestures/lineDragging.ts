// Dragging a grid line of the open table by its grip. A line outside the selection moves whole
// (the bands on both sides trade size); a line on the selection's edge or inside it moves over the
// selected cells only, snapped to the other lines. The table shows the draft until release, when
// it is applied as one patch.
import type { BlockRecord } from '../../model/types'
import { dragDivider, dragPlainLine, snapLinePosition, type CellSelection } from '../../table'
import type { GestureState } from './router'

/** A drag over this many px is a move; a shorter one leaves the line chosen. */
const MOVED_PX = 2

export interface LineDragStart {
  /** The table as it was at the press. */
  table: BlockRecord
  orient: 'v' | 'h'
  /** The line after band `index`. */
  index: number
  /** The grip lies on the selected rows (columns). */
  inSelection: boolean
  /** Which half of the grip was pressed: the band before or after the line gives way. */
  side: 'before' | 'after'
  /** Column widths ("v") or row heights ("h") at the press. */
  sizes: readonly number[]
  /** The selection widened to whole merges, if any. */
  sel: CellSelection | null
  pxPerMm: number
}

export interface LineDragStep {
  draft: Partial<BlockRecord> | null
  /** Where the selection goes with a line moved over it. */
  sel?: CellSelection
}

/** The draft a travel of `travel` mm along the axis gives. */
export function lineDragStep(s: LineDragStart, travel: number): LineDragStep {
  const { orient, index, sizes, sel } = s
  const lines = [0]
  for (const size of sizes) lines.push(lines[lines.length - 1] + size)
  const edgeLow = sel ? (orient === 'v' ? sel.c1 : sel.r1) : -1
  const edgeHigh = sel ? (orient === 'v' ? sel.c2 + 1 : sel.r2 + 1) : -1
  const mode = !s.inSelection || !sel ? 'plain' : index === edgeLow - 1 ? 'edge-' : index === edgeHigh - 1 ? 'edge+' : 'inner'
  if (mode === 'plain' || !sel) {
    const next = dragPlainLine({ orient, sizes, index, delta: travel, side: s.side, tableHeight: s.table.h })
    return { draft: next ? (orient === 'v' ? { colWidths: next } : { rowHeights: next, rowHeight: 0 }) : null }
  }
  const others = lines.filter((_, i) => i !== index + 1 && i !== edgeLow && i !== edgeHigh)
  const target = snapLinePosition(lines[index + 1] + travel, others)
  const sign = mode === 'edge-' ? -1 : 1
  const done = dragDivider(s.table, {
    orient, sizes, index, r1: sel.r1, r2: sel.r2, c1: sel.c1, c2: sel.c2,
    delta: (target - lines[index + 1]) * sign, snap: 1 / s.pxPerMm, minSize: orient === 'v' ? 6 : 0.1, mode: mode === 'inner' ? 'inner' : 'edge',
  })
  return done ? { draft: done.patch as Partial<BlockRecord>, sel: done.sel } : { draft: null }
}

export interface LineDraggingOut {
  draft(draft: Partial<BlockRecord> | null): void
  select(sel: CellSelection): void
  /** Released: whether the pointer moved, and the draft to apply (null: nothing changes). */
  release(moved: boolean, draft: Partial<BlockRecord> | null): void
}

/** The line follows the pointer from `startPx` (client x for "v", y for "h"). */
export function lineDragging(s: LineDragStart, startPx: number, out: LineDraggingOut): GestureState {
  let moved = false
  let draft: Partial<BlockRecord> | null = null
  const drop = () => {
    draft = null
    out.draft(null)
  }
  return {
    move(e) {
      const travelPx = (s.orient === 'v' ? e.clientX : e.clientY) - startPx
      if (Math.abs(travelPx) > MOVED_PX) moved = true
      const step = lineDragStep(s, travelPx / s.pxPerMm)
      draft = step.draft
      out.draft(draft)
      if (step.sel) out.select(step.sel)
    },
    up() {
      const result = draft
      drop()
      out.release(moved, result)
    },
    cancel: drop,
  }
}
