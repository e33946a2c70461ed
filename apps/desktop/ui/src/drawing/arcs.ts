// Circles, arcs and ellipses kept as curves: their points by the arc rule, the fewer points a view
// needs to draw them, and their extent.
import type { ArcPrimitive, Point } from './types'

const TURN = 2 * Math.PI

/**
 * How far (pixels) a drawn chord may stand from the curve. An eighth of a pixel is well inside a
 * pixel-wide stroke's antialiasing: the picture is the one the rule's points give.
 */
export const CHORD_TOLERANCE = 0.125

/**
 * The arc's `n` segments as points, from its start on; a closed arc leaves out its last point (its
 * first again). Steps turn the (cos, sin) pair instead of calling both per point.
 */
function arcPointsOf(arc: ArcPrimitive, n: number): Point[] {
  const { cx, cy, ux, uy, vx, vy, start } = arc
  const step = arc.sweep / n
  const count = arc.closed ? n : n + 1
  const out = new Array<Point>(count)
  const c = Math.cos(step)
  const s = Math.sin(step)
  let cos = Math.cos(start)
  let sin = Math.sin(start)
  for (let k = 0; k < count; k++) {
    out[k] = { x: cx + ux * cos + vx * sin, y: cy + uy * cos + vy * sin }
    const next = cos * c - sin * s
    sin = cos * s + sin * c
    cos = next
  }
  if (!arc.closed && count > 1) {
    // The end exactly where the arc ends, not where the steps' rounding leaves it.
    const end = start + arc.sweep
    out[count - 1] = { x: cx + ux * Math.cos(end) + vx * Math.sin(end), y: cy + uy * Math.cos(end) + vy * Math.sin(end) }
  }
  return out
}

/** The arc's points by the arc rule: what it stands for in the drawing. */
export const arcRulePoints = (arc: ArcPrimitive): Point[] => arcPointsOf(arc, arc.segments)

/**
 * The arc's points for a view of `pixelsPerUnit`: the rule's, or fewer where its chords would lie
 * nearer the curve than `CHORD_TOLERANCE` on the screen anyway. A drawing of thousands of circles a
 * few pixels round keeps a handful of points each instead of 72; a large arc keeps the rule's.
 */
export function arcDrawnPoints(arc: ArcPrimitive, pixelsPerUnit: number): Point[] {
  const radius = Math.sqrt(Math.max(arc.ux * arc.ux + arc.uy * arc.uy, arc.vx * arc.vx + arc.vy * arc.vy)) * pixelsPerUnit
  let n = arc.segments
  if (radius > 0 && Number.isFinite(radius)) {
    // A chord of angle a stands radius (1 - cos(a / 2)) from the circle at most.
    const angle = 2 * Math.acos(Math.max(-1, 1 - CHORD_TOLERANCE / radius))
    n = Math.min(n, Math.max(arc.closed ? 4 : 2, Math.ceil(Math.abs(arc.sweep) / angle)))
  }
  return arcPointsOf(arc, n)
}

/** Whether the parameter t lies on the arc. */
function onArc(arc: ArcPrimitive, t: number): boolean {
  const from = arc.sweep < 0 ? arc.start + arc.sweep : arc.start
  let d = (t - from) % TURN
  if (d < 0) d += TURN
  return d <= Math.abs(arc.sweep)
}

/** Adds the points that bound the arc: its ends and where it turns in x or in y. */
export function addArcExtent(arc: ArcPrimitive, add: (x: number, y: number) => void): void {
  const { cx, cy, ux, uy, vx, vy } = arc
  if (arc.closed) {
    // A whole ellipse reaches sqrt(ux² + vx²) either side in x, sqrt(uy² + vy²) in y.
    const hx = Math.sqrt(ux * ux + vx * vx)
    const hy = Math.sqrt(uy * uy + vy * vy)
    add(cx - hx, cy - hy)
    add(cx + hx, cy + hy)
    return
  }
  const at = (t: number) => add(cx + ux * Math.cos(t) + vx * Math.sin(t), cy + uy * Math.cos(t) + vy * Math.sin(t))
  at(arc.start)
  at(arc.start + arc.sweep)
  // x turns where -ux sin t + vx cos t = 0, y where -uy sin t + vy cos t = 0.
  for (const t of [Math.atan2(vx, ux), Math.atan2(vy, uy)]) {
    if (onArc(arc, t)) at(t)
    if (onArc(arc, t + Math.PI)) at(t + Math.PI)
  }
}
