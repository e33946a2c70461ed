// A press that has not yet travelled far enough to be a drag: a release now is a click (the click
// handler does the rest); once the pointer travels `threshold` px along either axis the press hands
// over to the drag it starts.
import type { GestureState } from './router'

export function pointing(x0: number, y0: number, threshold: number, drag: () => GestureState): GestureState {
  return {
    move(e) {
      if (Math.abs(e.clientX - x0) < threshold && Math.abs(e.clientY - y0) < threshold) return
      return drag()
    },
  }
}
