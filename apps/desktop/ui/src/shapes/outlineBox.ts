import { PathBuilder, type Point } from './pathBuilder'

/**
 * The box an outline is drawn in. `ix` and `iy` are the margins of a gallery icon (0 on the
 * page); `W` and `H` the size inside them; `a` the preset's effective adjustment.
 */
export interface OutlineBox {
  w: number
  h: number
  ix: number
  iy: number
  W: number
  H: number
  a: number
}

/** Points given as fractions of the box. */
export function scaled(box: OutlineBox, units: ReadonlyArray<readonly [number, number]>): Point[] {
  return units.map(([u, v]) => [u * box.w, v * box.h] as const)
}

export function polygonPath(points: readonly Point[]): string {
  return new PathBuilder().polygon(points).toString()
}

/** The box inside the icon margins. */
export function insetRect(box: OutlineBox): PathBuilder {
  return new PathBuilder().rect(box.ix, box.iy, box.w - box.ix, box.h - box.iy)
}

/** The ellipse filling the box inside the icon margins. */
export function insetEllipse(box: OutlineBox): PathBuilder {
  return new PathBuilder().ellipse(box.w / 2, box.h / 2, box.W / 2, box.H / 2)
}
