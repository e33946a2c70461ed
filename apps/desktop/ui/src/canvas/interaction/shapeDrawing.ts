// Drawing a new shape with the pointer: the block a drag (or a click) from a start point gives for
// a preset, straight lines turned to the drag's direction, line-like presets mirrored when drawn
// leftwards or upwards.
import { roundTo } from '../../model/coerce'
import type { DrawnShape } from '../../editor/blocks/creationGestures'
import type { HeaderFooterArea } from '../../model/types'
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { PageMetric } from '../pageArrangement'
import type { MmPoint } from './flowEntries'
import { bodyPoint, headerFooterPoint } from './hitTest'

const STRAIGHT_LINES = new Set(['line', 'lineArrowEnd', 'lineArrowBoth'])
const LINE_LIKE = new Set(['arc', 'bracePair', 'leftBrace', 'rightBrace', 'leftBracket', 'rightBracket'])

/** Presets drawn as a bar from the start to the pointer. */
export const isStraightLine = (preset: string): boolean => STRAIGHT_LINES.has(preset)

/** Presets drawn without fill (and mirrored rather than normalised when drawn backwards). */
export const isLineLike = (preset: string): boolean =>
  preset.startsWith('line') || preset.startsWith('calloutLine') || LINE_LIKE.has(preset)

const r1 = (v: number) => roundTo(v, 1)

/** The shape a drag from `start` to `end` (section mm) gives. */
export function drawnShape(preset: string, start: { section: number; x: number; y: number }, end: { x: number; y: number }): DrawnShape {
  const dx = end.x - start.x
  const dy = end.y - start.y
  if (isStraightLine(preset)) {
    let length = Math.hypot(dx, dy)
    let angle = (Math.atan2(dy, dx) * 180) / Math.PI
    if (length < 1) {
      length = 30
      angle = 0
    }
    const a = (angle * Math.PI) / 180
    return {
      section: start.section,
      x: r1(start.x + Math.sin(a) * 3),
      y: r1(start.y - Math.cos(a) * 3),
      w: r1(Math.max(0.4, length)),
      h: 6,
      rotation: r1(((angle % 360) + 360) % 360) % 360,
      lineHorizontal: true,
    }
  }
  let w = Math.abs(dx)
  let h = Math.abs(dy)
  if (w < 1 && h < 1) {
    w = 30
    h = 20
  } else {
    w = Math.max(0.4, w)
    h = Math.max(0.4, h)
  }
  const mirrored = isLineLike(preset)
  return {
    section: start.section,
    x: r1(Math.min(start.x, end.x)),
    y: r1(Math.min(start.y, end.y)),
    w: r1(w),
    h: r1(h),
    flipX: mirrored && dx < 0 ? 180 : 0,
    flipY: mirrored && dy < 0 ? 180 : 0,
  }
}

/**
 * Where a shape drawn from `from` starts, in the coordinates of the area it goes to: a body point,
 * or while a header or footer is edited a point of that field (on a page of its section). Null
 * when the press was elsewhere, which cancels the shape.
 */
export function drawingOrigin(
  metrics: readonly PageMetric<PageRecord>[],
  from: MmPoint,
  field: HeaderFooterArea | null,
  fieldSection: number | null,
): { section: number; x: number; y: number; area?: HeaderFooterArea } | null {
  if (!field) return bodyPoint(metrics, from)
  const point = headerFooterPoint(metrics, from)
  if (!point || point.field !== field || (fieldSection !== null && point.section !== fieldSection)) return null
  return { section: point.section, x: point.x, y: point.y, area: field }
}
