// Editing a free path in place: a node or one of its Bézier handles follows the pointer (a pressed
// midpoint first becomes a node), shown as a working copy and reported once, on release.
import type { ShapePath } from '../../model/types'
import { movePathNode, pathRings, setPathHandle, withPathRing } from '../../shapes/freePath'
import type { GestureState } from './router'

export interface PathNodeDrag {
  ring: number
  index: number
  part: 'node' | 'in' | 'out'
}

export interface PathNodeOut {
  working(path: ShapePath): void
  /** Released: the changed path, or null when the press changed nothing. */
  done(path: ShapePath | null): void
}

/** `start` is the working copy at the press; `inserted`: the press itself added the node. */
export function pathNodeDragging(start: ShapePath, drag: PathNodeDrag, inserted: boolean, fraction: (e: PointerEvent) => { x: number; y: number }, out: PathNodeOut): GestureState {
  let path = start
  let moved = false
  return {
    move(e) {
      const { x, y } = fraction(e)
      const nodes = pathRings(path).rings[drag.ring] ?? []
      const next = drag.part === 'node' ? movePathNode(nodes, drag.index, x, y) : setPathHandle(nodes, drag.index, drag.part, x, y)
      path = withPathRing(path, drag.ring, next)
      moved = true
      out.working(path)
    },
    up() {
      out.done(moved || inserted ? path : null)
    },
  }
}
