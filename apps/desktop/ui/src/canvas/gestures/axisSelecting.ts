// Whole rows or columns selected by dragging from the edge button beside one: the range runs from
// the pressed row (column) to the one under the pointer.
import { bandAt } from '../../table/tablePen'
import type { GestureState } from './router'

export interface AxisSelectingIn {
  /** Where the pointer is along the axis, in mm from the grid's start; null when the grid is gone. */
  along(e: PointerEvent): number | null
  /** The band lines: row tops or column lefts, with the far edge last. */
  lines(): readonly number[]
  select(from: number, to: number): void
}

export function axisSelecting(from: number, io: AxisSelectingIn): GestureState {
  return {
    enter: () => io.select(from, from),
    move(e) {
      const pos = io.along(e)
      if (pos !== null) io.select(from, bandAt(io.lines(), pos))
    },
  }
}
