import { effectiveAdjustment } from './adjustment'
import type { OutlineBox } from './outlineBox'
import { lineOutline } from './outlineLines'
import { mathOutline } from './outlineMath'
import { BLOCK_ARROWS, blockArrowOutline } from './outlineBlockArrows'
import { isStarName, starOutlinePoints } from './outlineStars'
import { polygonPath } from './outlineBox'
import { flowchartOutline } from './outlineFlowchart'
import { calloutOutline } from './outlineCallouts'
import { cutCornerOutline, isCutCorner, isRoundedRect, roundedRectOutline } from './outlineRectangles'
import { CURVED_ARROWS, curvedArrowOutline } from './outlineCurvedArrows'
import { BANNERS, bannerOutline } from './outlineBanners'
import { basicOutline } from './outlineBasic'

function size(value: number): number {
  return Number.isFinite(value) && value > 0 ? value : 0
}

function outlineBox(name: string, w: number, h: number, stored: unknown, inset: boolean): OutlineBox {
  const ix = inset ? 0.04 * w : 0
  const iy = inset ? 0.06 * h : 0
  return { w, h, ix, iy, W: w - 2 * ix, H: h - 2 * iy, a: effectiveAdjustment(name, stored) }
}

/**
 * The SVG path of a preset stretched over a w by h box. `horizontal` draws a straight line preset
 * lying flat through the box; `inset` leaves the small margins of a gallery icon.
 */
export function shapeOutline(presetName: string, width: number, height: number, stored?: unknown, horizontal = false, inset = false): string {
  // "rtTriangle" is another stored name of the right triangle.
  const name = presetName === 'rtTriangle' ? 'rightTriangle' : presetName
  const w = size(width)
  const h = size(height)
  const box = outlineBox(name, w, h, stored, inset)
  // Equation shapes and straight block arrows always use the whole box.
  const full = outlineBox(name, w, h, stored, false)
  if (name.startsWith('line')) return lineOutline(name, box, horizontal)
  if (name.startsWith('math')) return mathOutline(name, full)
  if (BLOCK_ARROWS.has(name)) return blockArrowOutline(name, full)
  if (isStarName(name) || name === 'starBurst') return polygonPath(starOutlinePoints(name, box))
  if (name.startsWith('flow')) return flowchartOutline(name, box)
  if (name.startsWith('callout')) return calloutOutline(name, box)
  if (isRoundedRect(name)) return roundedRectOutline(name, box)
  if (isCutCorner(name)) return cutCornerOutline(name, box)
  if (CURVED_ARROWS.has(name)) return curvedArrowOutline(name, box)
  if (BANNERS.has(name)) return bannerOutline(name, box)
  return basicOutline(name, box)
}
