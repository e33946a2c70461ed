import { PathBuilder } from './pathBuilder'
import { polygonPath, type OutlineBox } from './outlineBox'

const ROUNDED_CORNERS: Readonly<Record<string, readonly [boolean, boolean, boolean, boolean]>> = {
  // top left, top right, bottom right, bottom left
  roundRect: [true, true, true, true],
  topCornersRound: [true, true, false, false],
  bottomCornersRound: [false, false, true, true],
  roundOneRect: [true, false, false, false],
  roundDiagRect: [true, false, true, false],
}

export function isRoundedRect(name: string): boolean {
  return name in ROUNDED_CORNERS
}

export function roundedRectOutline(name: string, box: OutlineBox): string {
  const { w, h, ix, iy, W, H, a } = box
  const p = Math.max(0, Math.min(W / 2, H / 2, Math.min(W, H) * a))
  const radii = ROUNDED_CORNERS[name].map((rounded) => (rounded ? p : 0)) as [number, number, number, number]
  return new PathBuilder().roundedRect(ix, iy, w - ix, h - iy, radii).toString()
}

const CUT_CORNER_NAMES = new Set(['snipRect', 'snipRoundRect', 'bevelRect', 'trapezoid', 'parallelogram', 'rightTriangle', 'triangle'])

export function isCutCorner(name: string): boolean {
  return CUT_CORNER_NAMES.has(name)
}

/** Rectangles with cut corners, slanted quadrilaterals and triangles. */
export function cutCornerOutline(name: string, box: OutlineBox): string {
  const { w, h, ix, iy, W, H, a } = box
  const right = w - ix
  const bottom = h - iy
  switch (name) {
    case 'trapezoid':
      return polygonPath([[ix + a * w, iy], [right - a * w, iy], [right, bottom], [ix, bottom]])
    case 'parallelogram':
      return polygonPath([[ix + a * w, iy], [right, iy], [right - a * w, bottom], [ix, bottom]])
    case 'rightTriangle':
      return polygonPath([[ix, iy], [ix, bottom], [right, bottom]])
    case 'triangle':
      return polygonPath([[a * w, iy], [right, bottom], [ix, bottom]])
    default: {
      const c = Math.min(W, H) * a
      return polygonPath([
        [ix + c, iy], [right - c, iy], [right, iy + c], [right, bottom - c],
        [right - c, bottom], [ix + c, bottom], [ix, bottom - c], [ix, iy + c],
      ])
    }
  }
}
