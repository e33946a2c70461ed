// The rotate and flip buttons of the selected block. Rotating turns the block about its centre as
// the pointer turns (15° steps with Shift); flipping turns the picture about one axis as the
// pointer travels along it. Both apply live; the editor brackets each drag as one change.
import { dragFlip, dragRotation, pointerAngle } from '../interaction/transformTools'
import type { MmPoint } from '../interaction/flowEntries'
import type { GestureState } from './router'

type ToMm = (e: { clientX: number; clientY: number }) => MmPoint

export interface RotateStart {
  centre: MmPoint
  /** The pointer's angle about the centre at the press. */
  startAngle: number
  startRotation: number
}

export function rotating(s: RotateStart, toMm: ToMm, out: { rotate(angle: number): void; end(): void }): GestureState {
  return {
    move(e) {
      out.rotate(dragRotation(s.startRotation, s.startAngle, pointerAngle(s.centre, toMm(e)), e.shiftKey))
    },
    up() {
      out.end()
    },
    // The rotation so far stays; the change it began is closed.
    cancel() {
      out.end()
    },
  }
}

export interface FlipStart {
  axis: 'x' | 'y'
  /** The flip angle at the press. */
  start: number
  /** The travel (px) a whole flip takes. */
  span: number
  x0: number
  y0: number
}

export function flipping(s: FlipStart, out: { flip(value: number): void }): GestureState {
  return {
    move(e) {
      out.flip(dragFlip(s.start, s.axis === 'x' ? e.clientX - s.x0 : e.clientY - s.y0, s.span))
    },
  }
}
