import { PathBuilder } from './pathBuilder'
import { polygonPath, type OutlineBox } from './outlineBox'
import { upArrowPoints } from './outlineBlockArrows'

export const CURVED_ARROWS: ReadonlySet<string> = new Set([
  'bentArrow', 'bentUpArrow', 'uturnArrow', 'leftUpArrow', 'curvedRightArrow', 'swooshArrow',
  'curvedLeftArrow', 'curvedUpArrow', 'curvedDownArrow', 'circularArrow',
])

type Unit = readonly [number, number]

/** A cubic, four lines, a cubic back and close; all points in units of the box. */
interface SweptArrow {
  start: Unit
  outer: readonly [Unit, Unit, Unit]
  head: readonly [Unit, Unit, Unit, Unit]
  inner: readonly [Unit, Unit, Unit]
}

const SWEPT_ARROWS: Readonly<Record<string, SweptArrow>> = {
  curvedRightArrow: {
    start: [0.12, 0.72], outer: [[0.14, 0.2], [0.7, 0.12], [0.78, 0.56]],
    head: [[0.92, 0.42], [0.9, 0.86], [0.58, 0.7], [0.7, 0.65]], inner: [[0.58, 0.4], [0.3, 0.48], [0.3, 0.72]],
  },
  curvedLeftArrow: {
    start: [0.88, 0.72], outer: [[0.86, 0.2], [0.3, 0.12], [0.22, 0.56]],
    head: [[0.08, 0.42], [0.1, 0.86], [0.42, 0.7], [0.3, 0.65]], inner: [[0.42, 0.4], [0.7, 0.48], [0.7, 0.72]],
  },
  curvedUpArrow: {
    start: [0.72, 0.88], outer: [[0.2, 0.86], [0.12, 0.3], [0.56, 0.22]],
    head: [[0.42, 0.08], [0.86, 0.1], [0.7, 0.42], [0.65, 0.3]], inner: [[0.4, 0.42], [0.48, 0.7], [0.72, 0.7]],
  },
  curvedDownArrow: {
    start: [0.72, 0.12], outer: [[0.2, 0.14], [0.12, 0.7], [0.56, 0.78]],
    head: [[0.42, 0.92], [0.86, 0.9], [0.7, 0.58], [0.65, 0.7]], inner: [[0.4, 0.58], [0.48, 0.3], [0.72, 0.3]],
  },
}

function sweptArrow({ start, outer, head, inner }: SweptArrow, { w, h }: OutlineBox): string {
  const at = ([u, v]: Unit): [number, number] => [u * w, v * h]
  const path = new PathBuilder().moveTo(...at(start)).cubicTo(...at(outer[0]), ...at(outer[1]), ...at(outer[2]))
  head.forEach((point) => path.lineTo(...at(point)))
  return path.cubicTo(...at(inner[0]), ...at(inner[1]), ...at(inner[2])).close().toString()
}

/** A U turned down: up the left leg, over the bend, down the right leg to a head pointing down. */
function uturnArrow({ w, h, ix, iy, W, H }: OutlineBox): string {
  const halfWidth = Math.max(0, W / 2 - 0.06 * Math.min(w, h))
  // Bend height is at most half the inner width 2 (R - bar) with bar = bend / 2, i.e. 2R / 3.
  const bend = Math.min(0.34 * H, (2 * halfWidth) / 3)
  const bar = bend / 2
  const headHeight = Math.min(0.26 * H, 0.9 * bend)
  const left = ix
  const outerRight = ix + 2 * halfWidth
  const innerRight = outerRight - bar
  const legMiddle = outerRight - bar / 2
  const bottom = h - iy
  const top = iy
  const headBase = bottom - headHeight
  return new PathBuilder()
    .moveTo(left, bottom)
    .lineTo(left, top + bend)
    .arcTo(halfWidth, bend, false, true, outerRight, top + bend)
    .lineTo(outerRight, headBase)
    .lineTo(legMiddle + 0.75 * bar, headBase)
    .lineTo(legMiddle, bottom)
    .lineTo(legMiddle - 0.75 * bar, headBase)
    .lineTo(innerRight, headBase)
    .lineTo(innerRight, top + bend)
    .arcTo(Math.max(0, halfWidth - bar), Math.max(0, bend - bar), false, false, left + bar, top + bend)
    .lineTo(left + bar, bottom)
    .close()
    .toString()
}

/** An elliptic ring from 150° round the long way to 60°, ending in a head ahead of the ring. */
function circularArrow({ w, h, W, H }: OutlineBox): string {
  const cx = w / 2
  const cy = h / 2
  const rx = 0.45 * W
  const ry = 0.45 * H
  const at = (degrees: number, scale: number): [number, number] => {
    const angle = (degrees * Math.PI) / 180
    return [cx + rx * scale * Math.cos(angle), cy + ry * scale * Math.sin(angle)]
  }
  const inner = 0.56
  const endAngle = (420 * Math.PI) / 180
  const outerEnd = at(420, 1)
  const innerEnd = at(420, inner)
  const reach = 0.45 * Math.min(rx, ry)
  const tip: [number, number] = [
    (outerEnd[0] + innerEnd[0]) / 2 - reach * Math.sin(endAngle),
    (outerEnd[1] + innerEnd[1]) / 2 + reach * Math.cos(endAngle),
  ]
  return new PathBuilder()
    .moveTo(...at(150, 1))
    .arcTo(rx, ry, true, true, ...outerEnd)
    .lineTo(...tip)
    .lineTo(...innerEnd)
    .arcTo(rx * inner, ry * inner, true, false, ...at(150, inner))
    .close()
    .toString()
}

export function curvedArrowOutline(name: string, box: OutlineBox): string {
  const { w, h, ix, iy } = box
  switch (name) {
    case 'bentArrow':
    case 'bentUpArrow':
      return polygonPath([
        [ix, 0.62 * h], [0.56 * w, 0.62 * h], [0.56 * w, 0.34 * h], [0.36 * w, 0.34 * h], [0.68 * w, iy],
        [w - ix, 0.34 * h], [0.78 * w, 0.34 * h], [0.78 * w, 0.82 * h], [ix, 0.82 * h],
      ])
    case 'uturnArrow':
      return uturnArrow(box)
    case 'leftUpArrow':
      return polygonPath(upArrowPoints(w, h, 0.32 * w, 0.38 * Math.min(w, h)))
    case 'circularArrow':
      return circularArrow(box)
    case 'swooshArrow':
      return sweptArrow(SWEPT_ARROWS.curvedRightArrow, box)
    default:
      return sweptArrow(SWEPT_ARROWS[name] ?? SWEPT_ARROWS.curvedRightArrow, box)
  }
}
