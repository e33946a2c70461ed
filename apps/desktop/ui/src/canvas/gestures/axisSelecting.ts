// Whole rows or columns selected by dragging from the edge button beside one: the range runs from
// the pressed row (column) to the one under the pointer.
import type { GestureState } from './router'

/** The band (row or column) at `pos` mm along lines starting at 0; before the first is 0, past the last is the last. */
export function bandAt(lines: readonly number[], pos: number): number {
  let i = lines.findIndex((v) => v > pos) - 1
  if (i < 0) i = pos < 0 ? 0 : lines.length - 2
  return Math.min(lines.length - 2, i)
}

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
