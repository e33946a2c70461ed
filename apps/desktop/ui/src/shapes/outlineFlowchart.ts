import { PathBuilder, type Point } from './pathBuilder'
import { insetEllipse, insetRect, polygonPath, type OutlineBox } from './outlineBox'

/** The diamond touching the middle of each inset side. */
export function diamondPath({ w, h, ix, iy }: OutlineBox): string {
  return polygonPath([[w / 2, iy], [w - ix, h / 2], [w / 2, h - iy], [ix, h / 2]])
}

/**
 * A box with half-circle ends of radius r, between y0 and y1, passing through `bottomDetour` on its
 * way back along the bottom edge. In a box narrower than it is high
 * the radius is held to half the width, so the ends meet instead of crossing over.
 */
export function stadium(box: OutlineBox, y0: number, y1: number, radius: number, bottomDetour: readonly Point[] = []): PathBuilder {
  const { w, ix, W } = box
  const r = Math.max(0, Math.min(radius, W / 2))
  const path = new PathBuilder()
    .moveTo(ix + r, y0)
    .lineTo(w - ix - r, y0)
    .arcTo(r, r, false, true, w - ix - r, y1)
  bottomDetour.forEach(([x, y]) => path.lineTo(x, y))
  return path
    .lineTo(ix + r, y1)
    .arcTo(r, r, false, true, ix + r, y0)
    .close()
}

/**
 * Outlines of the flowchart presets. Plain numbers (1, 3, 5, ...) are lengths of the box itself,
 * so those details keep their size when the shape grows.
 */
export function flowchartOutline(name: string, box: OutlineBox): string {
  const { w, h, ix, iy, H } = box
  const right = w - ix
  const bottom = h - iy
  const boxWith = (extra: (path: PathBuilder) => PathBuilder) => extra(insetRect(box)).toString()
  switch (name) {
    case 'flowDecision':
      return diamondPath(box)
    case 'flowData':
      return polygonPath([[ix + 0.18 * w, iy], [right, iy], [right - 0.18 * w, bottom], [ix, bottom]])
    case 'flowPreparation':
      return polygonPath([
        [ix + 0.2 * w, iy], [right - 0.2 * w, iy], [right, h / 2],
        [right - 0.2 * w, bottom], [ix + 0.2 * w, bottom], [ix, h / 2],
      ])
    case 'flowDocument':
      // The wavy bottom flattens to a straight edge when there is no icon margin.
      return new PathBuilder()
        .moveTo(ix, iy).lineTo(right, iy).lineTo(right, bottom)
        .quadTo(0.75 * w, h - 0.2 * iy, 0.5 * w, h - 1.5 * iy)
        .quadTo(0.25 * w, h - 2.5 * iy, ix, bottom)
        .close().toString()
    case 'flowTerminator':
      return stadium(box, iy, bottom, H / 2).toString()
    case 'flowDelay':
      return new PathBuilder()
        .moveTo(ix, iy).lineTo(0.65 * w, iy)
        .arcTo(H / 2, H / 2, false, true, 0.65 * w, bottom)
        .lineTo(ix, bottom).close().toString()
    case 'flowConnector':
      return insetEllipse(box).toString()
    case 'flowOffpage':
      return polygonPath([[ix, iy], [right, iy], [right, 0.7 * h], [w / 2, bottom], [ix, 0.7 * h]])
    case 'flowManualInput':
      return polygonPath([[ix, 0.3 * h], [right, iy], [right, bottom], [ix, bottom]])
    case 'flowManualOperation':
      return polygonPath([[ix + 0.2 * w, iy], [right, iy], [right - 0.2 * w, bottom], [ix, bottom]])
    case 'flowMultidocument':
      return new PathBuilder()
        .moveTo(ix + 3, iy + 3).lineTo(right, iy + 3).lineTo(right, bottom - 5)
        .quadTo(0.7 * w, bottom, 0.5 * w, bottom - 5)
        .quadTo(0.3 * w, bottom - 10, ix + 3, bottom - 5)
        .close()
        .moveTo(ix, iy).lineTo(right - 3, iy).lineTo(right - 3, bottom - 9)
        .quadTo(0.5 * w, bottom - 4, ix, bottom - 9)
        .close().toString()
    case 'flowInternalStorage':
      return boxWith((p) => p.moveTo(0.34 * w, iy).lineTo(0.34 * w, bottom).moveTo(ix, 0.34 * h).lineTo(right, 0.34 * h))
    case 'flowCard':
      return boxWith((p) => p.moveTo(ix, 0.3 * h).quadTo(0.25 * w, 0.32 * h, 0.42 * w, 0.56 * h))
    case 'flowPunchedTape':
      return polygonPath([[ix, iy], [right, iy], [right - 0.08 * w, bottom], [ix + 0.08 * w, bottom]])
    case 'flowSort':
      return polygonPath([[ix, iy], [right, iy], [0.65 * w, 0.48 * h], [0.65 * w, bottom], [0.35 * w, bottom], [0.35 * w, 0.48 * h]])
    case 'flowExtract':
      return polygonPath([[ix, iy], [right, iy], [0.72 * w, h / 2], [right, bottom], [ix, bottom], [0.28 * w, h / 2]])
    case 'flowMerge':
      return polygonPath([[ix, iy], [right, iy], [w / 2, bottom]])
    case 'flowOr':
      return new PathBuilder()
        .moveTo(ix, iy)
        .quadTo(0.5 * w, 0.18 * h, right, iy)
        .quadTo(0.78 * w, 0.5 * h, right, bottom)
        .quadTo(0.5 * w, 0.82 * h, ix, bottom)
        .quadTo(0.22 * w, 0.5 * h, ix, iy)
        .close().toString()
    case 'flowCollate':
      return new PathBuilder()
        .polygon([[ix, iy], [right, bottom], [ix, bottom]])
        .moveTo(ix, bottom).lineTo(right, iy).toString()
    case 'flowStoredData':
      return new PathBuilder()
        .moveTo(ix, 0.25 * h)
        .arcTo(box.W / 2, 0.18 * h, false, true, right, 0.25 * h)
        .lineTo(right, 0.72 * h)
        .arcTo(box.W / 2, 0.18 * h, false, true, ix, 0.72 * h)
        .close().toString()
    case 'flowMagneticDisk':
      return boxWith((p) => p.moveTo(0.62 * w, iy).lineTo(0.62 * w, 0.38 * h).lineTo(right, 0.38 * h))
    case 'flowDirectAccess':
      return boxWith((p) => p.moveTo(ix, 0.3 * h).lineTo(right, 0.3 * h).moveTo(ix, 0.6 * h).lineTo(right, 0.6 * h))
    case 'flowDisplay':
      return new PathBuilder()
        .rect(ix, iy, right, 0.7 * h)
        .rect(0.42 * w, 0.7 * h, 0.58 * w, bottom)
        .toString()
    default:
      return new PathBuilder().roundedRect(ix, iy, right, bottom, [1, 1, 1, 1]).toString()
  }
}
