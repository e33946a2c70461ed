import { PathBuilder } from './pathBuilder'
import type { OutlineBox } from './outlineBox'
import { cloudPath } from './outlineCloud'
import { stadium } from './outlineFlowchart'

/** Outlines of the callouts: a body with a tail whose tip lies at x = a w on the bottom edge. */
export function calloutOutline(name: string, box: OutlineBox): string {
  const { w, h, ix, iy, a } = box
  const tipX = a * w
  const bottom = h - iy
  if (name === 'calloutOval') {
    // The ends are half circles of the oval's own height (it ends at 0.68 h, above the tail);
    // the tail leaves it between 0.34 w and 0.45 w whatever the tip's position.
    const base = 0.68 * h
    return stadium(box, iy, base, (base - iy) / 2, [[0.45 * w, base], [tipX, bottom], [0.34 * w, base]]).toString()
  }
  if (name === 'calloutCloud') return cloudPath(box, [tipX, bottom]).toString()
  const base = 0.72 * h
  const x0 = ix
  const x1 = w - ix
  const r = Math.min(3, Math.max(0, (x1 - x0) / 2), Math.max(0, (base - iy) / 2))
  return new PathBuilder()
    .moveTo(x0 + r, iy)
    .lineTo(x1 - r, iy)
    .quadTo(x1, iy, x1, iy + r)
    .lineTo(x1, base - r)
    .quadTo(x1, base, x1 - r, base)
    .lineTo(tipX + 0.04 * w, base)
    .lineTo(tipX, bottom)
    .lineTo(tipX - 0.03 * w, base)
    .lineTo(x0 + r, base)
    .quadTo(x0, base, x0, base - r)
    .lineTo(x0, iy + r)
    .quadTo(x0, iy, x0 + r, iy)
    .close()
    .toString()
}
