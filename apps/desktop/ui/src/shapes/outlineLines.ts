import { PathBuilder } from './pathBuilder'
import type { OutlineBox } from './outlineBox'

const HEAD_SPREAD = 0.55

/** An open arrow head at `tip`, its two strokes pointing back towards `from`. */
function arrowHead(path: PathBuilder, tip: readonly [number, number], from: readonly [number, number], length: number): void {
  const back = Math.atan2(from[1] - tip[1], from[0] - tip[0])
  path
    .moveTo(tip[0] + length * Math.cos(back + HEAD_SPREAD), tip[1] + length * Math.sin(back + HEAD_SPREAD))
    .lineTo(tip[0], tip[1])
    .lineTo(tip[0] + length * Math.cos(back - HEAD_SPREAD), tip[1] + length * Math.sin(back - HEAD_SPREAD))
}

const STRAIGHT_LINES = new Set(['line', 'lineArrowEnd', 'lineArrowBoth'])

/** A straight line lying horizontally through the middle of its box, with open heads where asked. */
function horizontalLine(name: string, { w, h }: OutlineBox): string {
  const y = h / 2
  const s = Math.min(0.1 * w, 0.4 * h)
  const path = new PathBuilder().moveTo(0, y).lineTo(w, y)
  if (name !== 'line') path.moveTo(w - s, y - s / 2).lineTo(w, y).lineTo(w - s, y + s / 2)
  if (name === 'lineArrowBoth') path.moveTo(s, y - s / 2).lineTo(0, y).lineTo(s, y + s / 2)
  return path.toString()
}

/** Outlines of the presets whose names begin "line". */
export function lineOutline(name: string, box: OutlineBox, horizontal: boolean): string {
  if (horizontal && STRAIGHT_LINES.has(name)) return horizontalLine(name, box)
  const { w, h, ix, iy, a } = box
  const head = 0.16 * Math.min(w, h)
  const path = new PathBuilder()
  switch (name) {
    case 'line':
    case 'lineArrowBoth': {
      const start = [ix, iy] as const
      const end = [w - ix, h - iy] as const
      path.moveTo(...start).lineTo(...end)
      if (name === 'lineArrowBoth') {
        arrowHead(path, end, start, head)
        arrowHead(path, start, end, head)
      }
      break
    }
    case 'lineArrowEnd':
    case 'lineCurveArrow': {
      const control = [0.46 * w, iy] as const
      const end = [w - ix, h - iy] as const
      path.moveTo(ix, h - iy).quadTo(...control, ...end)
      arrowHead(path, end, control, head)
      break
    }
    case 'lineElbow':
    case 'lineElbowArrow': {
      const withHead = name === 'lineElbowArrow'
      const x1 = w - ix - (withHead ? 0.1 * Math.min(w, h) : 0)
      path.moveTo(ix, h - iy).lineTo(ix, a * h).lineTo(x1, a * h).lineTo(x1, iy)
      if (withHead) arrowHead(path, [x1, iy], [x1, iy + 1], head)
      break
    }
    case 'lineWave':
    case 'lineScribble':
      path.moveTo(ix, h / 2).cubicTo(0.22 * w, iy, 0.3 * w, 0.9 * h, w / 2, h / 2).smoothCubicTo(0.78 * w, iy, w - ix, h / 2)
      break
    default:
      path
        .moveTo(ix, 0.6 * h)
        .cubicTo(0.1 * w, 0.1 * h, 0.35 * w, 0.1 * h, 0.42 * w, 0.56 * h)
        .smoothCubicTo(0.76 * w, 0.96 * h, w - ix, 0.3 * h)
  }
  return path.toString()
}
