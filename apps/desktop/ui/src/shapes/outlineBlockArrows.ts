import type { Point } from './pathBuilder'
import { polygonPath, scaled, type OutlineBox } from './outlineBox'
import { shapeAdjustmentRange, VERTICAL_ARROWS } from './adjustment'

export const BLOCK_ARROWS: ReadonlySet<string> = new Set([
  'rightArrow', 'leftArrow', 'upArrow', 'downArrow', 'leftRightArrow', 'upDownArrow', 'quadArrow',
  'leftRightUpArrow', 'chevron', 'notchedRightArrow', 'pentagonArrow', 'stripedRightArrow', 'leftBraceArrow',
])

const DEFAULT_THICKNESS = 0.32

// Four arms of bars 0.4-0.6 with heads 0.23-0.77 wide, in units of the box.
const QUAD_ARROW: ReadonlyArray<readonly [number, number]> = [
  [0.5, 0], [0.72, 0.23], [0.6, 0.23], [0.6, 0.4], [0.77, 0.4], [0.77, 0.28], [1, 0.5], [0.77, 0.72],
  [0.77, 0.6], [0.6, 0.6], [0.6, 0.77], [0.72, 0.77], [0.5, 1], [0.28, 0.77], [0.4, 0.77], [0.4, 0.6],
  [0.23, 0.6], [0.23, 0.72], [0, 0.5], [0.23, 0.28], [0.23, 0.4], [0.4, 0.4], [0.4, 0.23], [0.28, 0.23],
]

/** The up arrow with shaft thickness t and head length r. */
export function upArrowPoints(w: number, h: number, t: number, r: number): Point[] {
  return [
    [(w - t) / 2, h], [(w - t) / 2, r], [0.08 * w, r], [w / 2, 0],
    [0.92 * w, r], [(w + t) / 2, r], [(w + t) / 2, h],
  ]
}

function rightArrowPoints(w: number, h: number, t: number, r: number, tailX: number): Point[] {
  return [
    [tailX, (h - t) / 2], [w - r, (h - t) / 2], [w - r, 0.08 * h], [w, h / 2],
    [w - r, 0.92 * h], [w - r, (h + t) / 2], [tailX, (h + t) / 2],
  ]
}

/** Outlines of the straight block arrows; they fill the whole box, also as gallery icons. */
export function blockArrowOutline(name: string, box: OutlineBox): string {
  const { w, h } = box
  const a = shapeAdjustmentRange(name) ? box.a : DEFAULT_THICKNESS
  const t = a * (VERTICAL_ARROWS.has(name) ? w : h)
  const r = 0.38 * Math.min(w, h)
  const mirrorX = (points: Point[]) => points.map(([x, y]) => [w - x, y] as const)
  switch (name) {
    case 'rightArrow':
    case 'stripedRightArrow':
      return polygonPath(rightArrowPoints(w, h, t, r, 0))
    case 'notchedRightArrow':
      return polygonPath(rightArrowPoints(w, h, t, r, Math.min(0.15 * w, 0.2 * Math.min(w, h))))
    case 'pentagonArrow':
      return polygonPath(rightArrowPoints(w, h, t, r, 0.65 * r))
    case 'leftArrow':
    case 'leftBraceArrow':
      return polygonPath(mirrorX(rightArrowPoints(w, h, t, r, 0)))
    case 'upArrow':
      return polygonPath(upArrowPoints(w, h, t, r))
    case 'downArrow':
      return polygonPath(upArrowPoints(w, h, t, r).map(([x, y]) => [x, h - y] as const))
    case 'leftRightArrow':
      return polygonPath([
        [0, h / 2], [r, 0.08 * h], [r, (h - t) / 2], [w - r, (h - t) / 2], [w - r, 0.08 * h],
        [w, h / 2], [w - r, 0.92 * h], [w - r, (h + t) / 2], [r, (h + t) / 2], [r, 0.92 * h],
      ])
    case 'upDownArrow':
      return polygonPath([
        [w / 2, 0], [0.08 * w, r], [(w - t) / 2, r], [(w - t) / 2, h - r], [0.08 * w, h - r],
        [w / 2, h], [0.92 * w, h - r], [(w + t) / 2, h - r], [(w + t) / 2, r], [0.92 * w, r],
      ])
    case 'chevron':
      return polygonPath(scaled(box, [[0, 0], [0.68, 0], [1, 0.5], [0.68, 1], [0, 1], [0.32, 0.5]]))
    default:
      return polygonPath(scaled(box, QUAD_ARROW))
  }
}
