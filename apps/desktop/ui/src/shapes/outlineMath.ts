import { PathBuilder } from './pathBuilder'
import { polygonPath, scaled, type OutlineBox } from './outlineBox'

/** Outlines of the equation shapes; they fill the whole box, also as gallery icons. */
export function mathOutline(name: string, box: OutlineBox): string {
  const { w, h } = box
  const bar = (y0: number, y1: number) => new PathBuilder().rect(0.18 * w, y0 * h, 0.82 * w, y1 * h)
  switch (name) {
    case 'mathMinus':
      return bar(0.42, 0.58).toString()
    case 'mathEqual':
      return bar(0.32, 0.45).append(bar(0.57, 0.7)).toString()
    case 'mathNotEqual':
      return bar(0.32, 0.45).append(bar(0.57, 0.7)).moveTo(0.74 * w, 0.16 * h).lineTo(0.3 * w, 0.84 * h).toString()
    case 'mathDivide': {
      const r = 0.085 * Math.min(w, h)
      return bar(0.44, 0.56).ellipse(0.5 * w, 0.18 * h, r, r).ellipse(0.5 * w, 0.82 * h, r, r).toString()
    }
    case 'mathMultiply':
      return polygonPath(scaled(box, [
        [0.24, 0.16], [0.5, 0.42], [0.76, 0.16], [0.84, 0.24], [0.58, 0.5], [0.84, 0.76],
        [0.76, 0.84], [0.5, 0.58], [0.24, 0.84], [0.16, 0.76], [0.42, 0.5], [0.16, 0.24],
      ]))
    default:
      return polygonPath(scaled(box, [
        [0.42, 0.12], [0.58, 0.12], [0.58, 0.42], [0.88, 0.42], [0.88, 0.58], [0.58, 0.58],
        [0.58, 0.88], [0.42, 0.88], [0.42, 0.58], [0.12, 0.58], [0.12, 0.42], [0.42, 0.42],
      ]))
  }
}
