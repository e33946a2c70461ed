import { PathBuilder, radialPoints } from './pathBuilder'
import { insetEllipse, insetRect, polygonPath, type OutlineBox } from './outlineBox'
import { cloudPath } from './outlineCloud'
import { diamondPath } from './outlineFlowchart'
import { starPoints } from './outlineStars'

const POLYGON_CORNERS: Readonly<Record<string, number>> = {
  pentagon: 5, hexagon: 6, heptagon: 7, octagon: 8, decagon: 10, dodecagon: 12,
}

function regularPolygon(box: OutlineBox, corners: number): string {
  return polygonPath(radialPoints(box.w / 2, box.h / 2, corners, () => [box.W / 2, box.H / 2]))
}

const BRACES = new Set(['bracePair', 'leftBrace', 'rightBrace', 'leftBracket', 'rightBracket'])

function braces(name: string, { w, h, ix, iy }: OutlineBox): string {
  const path = new PathBuilder()
  const bottom = h - iy
  if (name === 'bracePair' || name.includes('left')) {
    path.moveTo(0.4 * w, iy).quadTo(ix, iy, ix, h / 2).quadTo(ix, bottom, 0.4 * w, bottom)
  }
  if (name === 'bracePair' || name.includes('right')) {
    path.moveTo(0.6 * w, iy).quadTo(w - ix, iy, w - ix, h / 2).quadTo(w - ix, bottom, 0.6 * w, bottom)
  }
  return path.toString()
}

function plusPath({ w, h, ix, iy }: OutlineBox): string {
  const [x0, x1, y0, y1] = [0.4 * w, 0.6 * w, 0.4 * h, 0.6 * h]
  return polygonPath([
    [x0, iy], [x1, iy], [x1, y0], [w - ix, y0], [w - ix, y1], [x1, y1],
    [x1, h - iy], [x0, h - iy], [x0, y1], [ix, y1], [ix, y0], [x0, y0],
  ])
}

/** A cylinder whose end caps are arcs 3 units high, with the front edge of the top cap drawn. */
function can({ w, h, ix, iy, W }: OutlineBox): string {
  const cap = 3
  const rx = W / 2
  return new PathBuilder()
    .moveTo(ix, iy + cap)
    .arcTo(rx, cap, false, true, w - ix, iy + cap)
    .lineTo(w - ix, h - iy - cap)
    .arcTo(rx, cap, false, true, ix, h - iy - cap)
    .close()
    .moveTo(ix, iy + cap)
    .arcTo(rx, cap, false, false, w - ix, iy + cap)
    .toString()
}

function heart({ w, h, ix, iy }: OutlineBox): string {
  const right = w - ix
  return new PathBuilder()
    .moveTo(0.5 * w, 0.84 * h)
    .cubicTo(0.38 * w, 0.72 * h, ix, 0.45 * h, ix, 0.28 * h)
    .cubicTo(ix, iy, 0.34 * w, iy, 0.5 * w, 0.28 * h)
    .cubicTo(0.66 * w, iy, right, iy, right, 0.28 * h)
    .cubicTo(right, 0.45 * h, 0.62 * w, 0.72 * h, 0.5 * w, 0.84 * h)
    .close()
    .toString()
}

/** The quarter of the inset ellipse from its top to its right. */
function quarterSector({ w, h, iy, W, H }: OutlineBox): string {
  return new PathBuilder()
    .moveTo(w / 2, h / 2)
    .lineTo(w / 2, iy)
    .arcTo(W / 2, H / 2, false, true, w / 2 + W / 2, h / 2)
    .close()
    .toString()
}

/** Shapes that no earlier group draws; unknown names fall back to the inset box. */
export function basicOutline(name: string, box: OutlineBox): string {
  const { w, h, ix, iy, W, H, a } = box
  const right = w - ix
  const bottom = h - iy
  if (name in POLYGON_CORNERS) return regularPolygon(box, POLYGON_CORNERS[name])
  if (BRACES.has(name)) return braces(name, box)
  switch (name) {
    case 'diamond':
      return diamondPath(box)
    case 'ellipse':
      return insetEllipse(box).toString()
    case 'donut':
      return insetEllipse(box).ellipse(0.5 * w, 0.52 * h, 0.2 * w, 0.22 * h, false).toString()
    case 'can':
      return can(box)
    case 'smiley':
      return insetEllipse(box)
        .ellipse(0.34 * w, 0.38 * h, 2, 2)
        .ellipse(0.66 * w, 0.38 * h, 2, 2)
        .moveTo(0.3 * w, 0.58 * h)
        .quadTo(0.5 * w, 0.82 * h, 0.7 * w, 0.58 * h)
        .toString()
    case 'moon':
      return new PathBuilder()
        .moveTo(0.68 * w, iy)
        .arcTo(0.45 * W, H / 2, false, false, 0.68 * w, bottom)
        .quadTo(0.48 * w, h / 2, 0.68 * w, iy)
        .close()
        .toString()
    case 'heart':
      return heart(box)
    case 'lightning':
      return polygonPath([[0.54 * w, iy], [0.25 * w, 0.52 * h], [0.46 * w, 0.52 * h], [0.36 * w, bottom], [0.76 * w, 0.37 * h], [0.55 * w, 0.37 * h]])
    case 'sun':
      return new PathBuilder().polygon(starPoints(w, h, 12, 0.3)).ellipse(w / 2, h / 2, 0.25 * w, 0.25 * h).toString()
    case 'cloud':
      return cloudPath(box).toString()
    case 'plus':
    case 'cross':
      return plusPath(box)
    case 'cube':
      return new PathBuilder()
        .polygon([[0.2 * w, 0.26 * h], [0.5 * w, iy], [0.8 * w, 0.26 * h], [0.8 * w, 0.7 * h], [0.5 * w, bottom], [0.2 * w, 0.7 * h]])
        .moveTo(0.2 * w, 0.26 * h).lineTo(0.5 * w, 0.48 * h).lineTo(0.8 * w, 0.26 * h)
        .moveTo(0.5 * w, 0.48 * h).lineTo(0.5 * w, bottom)
        .toString()
    case 'frame':
      return insetRect(box).rect(0.18 * w, 0.2 * h, 0.82 * w, 0.8 * h, false).toString()
    case 'foldedCorner':
      return new PathBuilder()
        .polygon([[ix, iy], [0.72 * w, iy], [right, 0.3 * h], [right, bottom], [ix, bottom]])
        .moveTo(0.72 * w, iy).lineTo(0.72 * w, 0.3 * h).lineTo(right, 0.3 * h)
        .toString()
    case 'bevel':
      return polygonPath([
        [ix + a * w, iy], [right - a * w, iy], [right, 0.25 * h], [right, 0.75 * h],
        [right - a * w, bottom], [ix + a * w, bottom], [ix, 0.75 * h], [ix, 0.25 * h],
      ])
    case 'pie':
    case 'chord':
    case 'pieWedge':
      return quarterSector(box)
    case 'arc':
      return new PathBuilder().moveTo(ix, 0.75 * h).arcTo(W / 2, 0.75 * h - iy, false, true, right, 0.75 * h).toString()
    case 'angle':
    case 'corner':
      return new PathBuilder().polyline([[ix, bottom], [ix, iy], [right, iy]]).toString()
    default:
      return insetRect(box).toString()
  }
}
