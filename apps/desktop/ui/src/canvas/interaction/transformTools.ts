// The rotate and flip buttons of a selected block: the angle a drag about the block's centre gives,
// and the flip angle a drag along an axis gives.
import { roundTo } from '../../model/coerce'

const DEG = 180 / Math.PI

/** The pointer's angle about a centre, in degrees. */
export const pointerAngle = (centre: { x: number; y: number }, p: { x: number; y: number }): number =>
  Math.atan2(p.y - centre.y, p.x - centre.x) * DEG

/** The rotation a drag gives: start rotation plus the pointer's turn, 15° steps with Shift, in [0, 360). */
export function dragRotation(startRotation: number, startAngle: number, angle: number, shift: boolean): number {
  let a = startRotation + (angle - startAngle)
  if (shift) a = Math.round(a / 15) * 15
  a = ((a % 360) + 360) % 360
  return roundTo(a, 1) % 360
}

/** The span (px) a full flip takes: the block's size along the axis, at least 160 px. */
export const flipSpan = (sizePx: number): number => Math.max(160, sizePx)

/** The flip angle a drag of `travelPx` gives from `start`, within [0, 180]. */
export function dragFlip(start: number, travelPx: number, spanPx: number): number {
  return roundTo(Math.min(180, Math.max(0, start + (travelPx / spanPx) * 180)), 1)
}

/** Buttons show only on a box at least this many px wide (or high, for the up-down flip). */
export const BUTTON_MIN_BOX_PX = 36
