import { PathBuilder, radialPoints, type Point } from './pathBuilder'
import type { OutlineBox } from './outlineBox'

/** Index of the cloud point whose incoming arc the callout variant replaces by its tail. */
const TAIL_POINT = 5

/**
 * Eight points on an ellipse joined by outward arcs. With `tailTip` the arc into the sixth point
 * becomes two lines through the tip.
 */
export function cloudPath(box: OutlineBox, tailTip?: Point): PathBuilder {
  const points = radialPoints(box.w / 2, box.h / 2, 8, () => [(0.62 * box.W) / 2, (0.62 * box.H) / 2])
  const path = new PathBuilder().moveTo(...points[0])
  for (let i = 1; i <= points.length; i++) {
    const from = points[i - 1]
    const to = points[i % points.length]
    if (tailTip && i === TAIL_POINT) {
      path.lineTo(...tailTip).lineTo(...to)
      continue
    }
    const radius = Math.hypot(to[0] - from[0], to[1] - from[1]) / 2
    path.arcTo(radius, radius, false, true, ...to)
  }
  return path.close()
}
