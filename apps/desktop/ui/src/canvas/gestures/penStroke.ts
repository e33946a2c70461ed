// The table pen: a stroke across the open table, shown as a bar while drawn, draws a new line
// (splitting cells) or erases one (merging them) when it is released.
import type { BlockRecord } from '../../model/types'
import { drawDivider, eraseDivider, readPenStroke, type PenStroke } from '../../table'
import type { GestureState } from './router'

export type PenLine = { x1: number; y1: number; x2: number; y2: number }

/** The bar a stroke shows (px in the pen layer): along its longer direction. */
export function penBar(p: PenLine): Record<string, string> {
  const horizontal = Math.abs(p.x2 - p.x1) >= Math.abs(p.y2 - p.y1)
  return horizontal
    ? { left: `${Math.min(p.x1, p.x2)}px`, top: `${p.y1 - 1}px`, width: `${Math.abs(p.x2 - p.x1)}px`, height: '2px' }
    : { left: `${p.x1 - 1}px`, top: `${Math.min(p.y1, p.y2)}px`, width: '2px', height: `${Math.abs(p.y2 - p.y1)}px` }
}

/** The patch a read stroke makes; `sizes` gives the widths or heights across which a new line runs. */
export function penPatch(t: BlockRecord, pen: 'draw' | 'erase', stroke: PenStroke, sizes: (orient: 'v' | 'h') => number[]): Partial<BlockRecord> | null {
  if (pen === 'erase') {
    const n = stroke.index ?? (stroke.band ?? 0) + 1
    const done = eraseDivider(t.rows ?? [], t.merges, stroke.orient, n, stroke.from, stroke.to, t.cellNames)
    return done ? { rows: done.rows, merges: done.merges, ...(done.cellNames !== undefined ? { cellNames: done.cellNames } : {}) } : null
  }
  const done = drawDivider(t, { ...stroke, sizes: sizes(stroke.orient === 'h' ? 'h' : 'v') })
  return done ? (done as Partial<BlockRecord>) : null
}

export interface PenGridView {
  colX: readonly number[]
  rowY: readonly number[]
  pxPerMm: number
}

export interface PenStrokeOut {
  /** The stroke to show, null when it ends. */
  line(line: PenLine | null): void
  /** Released: the stroke read against the grid (undefined when it names no line). */
  stroke(stroke: PenStroke | undefined): void
}

/** A stroke from (x, y) px in the pen layer whose top-left lies at `origin` (client px). */
export function penStroke(origin: { left: number; top: number }, x: number, y: number, pen: 'draw' | 'erase', grid: () => PenGridView, out: PenStrokeOut): GestureState {
  let line: PenLine = { x1: x, y1: y, x2: x, y2: y }
  return {
    enter() {
      out.line(line)
    },
    move(e) {
      line = { ...line, x2: e.clientX - origin.left, y2: e.clientY - origin.top }
      out.line(line)
    },
    up() {
      out.line(null)
      const g = grid()
      const k = g.pxPerMm
      out.stroke(readPenStroke(g, { x: line.x1 / k, y: line.y1 / k }, { x: line.x2 / k, y: line.y2 / k }, pen))
    },
    cancel() {
      out.line(null)
    },
  }
}
