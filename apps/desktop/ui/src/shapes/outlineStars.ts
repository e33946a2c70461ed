import { radialPoints, type Point } from './pathBuilder'
import type { OutlineBox } from './outlineBox'

export function isStarName(name: string): boolean {
  return name.startsWith('star') || name.startsWith('seal') || name === 'irregularStar'
}

/** Number of points of a star preset: the number in its name, else 6 for irregularStar and 12 otherwise. */
export function starPointCount(name: string): number {
  const digits = /\d+/.exec(name)
  if (digits) return Math.max(1, Number(digits[0]))
  return name === 'irregularStar' ? 6 : 12
}

/** A star of n points: 2n corners alternately at 0.48 and at the inner ratio of the box from its centre. */
export function starPoints(w: number, h: number, n: number, inner: number): Point[] {
  return radialPoints(w / 2, h / 2, 2 * n, (i) => {
    const ratio = i % 2 === 0 ? 0.48 : inner
    return [ratio * w, ratio * h]
  })
}

export function starInnerRatio(a: number): number {
  return Math.min(0.46, Math.max(0.05, a))
}

export function starOutlinePoints(name: string, box: OutlineBox): Point[] {
  return starPoints(box.w, box.h, starPointCount(name), starInnerRatio(box.a))
}
