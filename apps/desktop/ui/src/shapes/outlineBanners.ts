import { PathBuilder } from './pathBuilder'
import { polygonPath, type OutlineBox } from './outlineBox'

export const BANNERS: ReadonlySet<string> = new Set(['flag', 'waveFlag', 'doubleWave', 'ribbon', 'ribbon2'])

const HALF_WAVES = 4

/** Control and end points of an edge of half-waves across the inset width, starting with a crest above. */
function waveEdge({ ix, W, H }: OutlineBox, y: number): Array<[number, number, number, number]> {
  const step = W / HALF_WAVES
  const segments: Array<[number, number, number, number]> = []
  for (let i = 0; i < HALF_WAVES; i++) {
    const lift = i % 2 === 0 ? -0.32 * H : 0.32 * H
    segments.push([ix + step * (i + 0.5), y + lift, ix + step * (i + 1), y])
  }
  return segments
}

function doubleWave(box: OutlineBox): string {
  const { w, h, ix, H } = box
  const top = h / 2 - 0.2 * H
  const bottom = h / 2 + 0.2 * H
  const path = new PathBuilder().moveTo(ix, top)
  waveEdge(box, top).forEach(([cx, cy, x, y]) => path.quadTo(cx, cy, x, y))
  path.lineTo(w - ix, bottom)
  // The bottom edge runs parallel to the top one, traced back from right to left.
  const lower = waveEdge(box, bottom)
  for (let i = lower.length - 1; i >= 0; i--) {
    const [cx, cy] = lower[i]
    const endX = i === 0 ? ix : lower[i - 1][2]
    path.quadTo(cx, cy, endX, bottom)
  }
  return path.close().toString()
}

export function bannerOutline(name: string, box: OutlineBox): string {
  const { w, h, ix, iy } = box
  switch (name) {
    case 'flag':
    case 'waveFlag':
      return new PathBuilder()
        .moveTo(ix, iy).lineTo(ix, h - iy)
        .moveTo(ix, iy + 3)
        .quadTo(0.45 * w, 0.3 * h, w - ix, iy + 2)
        .lineTo(w - ix, 0.55 * h)
        .quadTo(0.5 * w, 0.45 * h, ix, 0.58 * h)
        .toString()
    case 'doubleWave':
      return doubleWave(box)
    default:
      return polygonPath([
        [ix, 0.25 * h], [w - ix, 0.25 * h], [w - ix, 0.6 * h], [0.7 * w, 0.6 * h], [0.62 * w, h - iy],
        [0.5 * w, 0.68 * h], [0.38 * w, h - iy], [0.3 * w, 0.6 * h], [ix, 0.6 * h],
      ])
  }
}
