// What a drag of a grid line over the selected cells is told.
import type { Orientation } from './tableGrid'

export interface DragDividerOptions {
  orient: Orientation
  /** Current sizes along the axis: column widths for "v", row heights for "h". */
  sizes: readonly number[]
  /** The line between band `index` and band `index` + 1. */
  index: number
  r1: number
  r2: number
  c1: number
  c2: number
  /** Travel in mm; on the selection's edge a positive value grows the selection. */
  delta: number
  /** Moves up to this size change nothing. */
  snap: number
  minSize: number
  /** "inner": a new line started inside the selection; anything else moves one of its edges. */
  mode?: string
}
