// A grip that reports the pointer's travel since the press, in mm, until release: the frame grips
// of a block open for typing.
import type { GestureState } from './router'

export function following(x0: number, y0: number, pxPerMm: number, onMove: (dx: number, dy: number) => void, onEnd: () => void): GestureState {
  return {
    move(e) {
      onMove((e.clientX - x0) / pxPerMm, (e.clientY - y0) / pxPerMm)
    },
    up() {
      onEnd()
    },
  }
}
