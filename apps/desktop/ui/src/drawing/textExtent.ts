// The box a drawing's text fills, for the drawing's extent and the renderers' culling: as wide as
// the font that draws its letters makes them.
import { canMeasureFonts, fontForStyle, fontSizePerCapHeight, textWidth } from './drawingFont'
import { DESCENT, FONT_SIZE_PER_CAP_HEIGHT, TOLERANCE_SIZE, estimateWidth, placeText, type PlacedText } from './textLayout'
import type { Point, TextPrimitive, TextStyle } from './types'

/** Placed as the renderers place it: in its style's font, measured. */
function measuredPlacement(text: TextPrimitive, style: TextStyle | undefined, cap: number): PlacedText {
  const font = fontForStyle(style)
  const size = cap * fontSizePerCapHeight(font)
  const measure = (s: string) => textWidth(font, s) * size
  return placeText(text, style, cap, size, measure, (s) => measure(s) * TOLERANCE_SIZE, (s) => textWidth(font, s, true) * size)
}

/** Placed by estimated widths, where no font can be measured (outside a browser). */
function estimatedPlacement(text: TextPrimitive, style: TextStyle | undefined, cap: number): PlacedText {
  const size = cap * FONT_SIZE_PER_CAP_HEIGHT
  return placeText(text, style, cap, size, (s) => estimateWidth(s) * size)
}

// A parsed drawing's texts never change: their boxes are worked out once, for the reader's bounds,
// and serve the views' extents after it.
const cornersKnown = new WeakMap<TextPrimitive, { style: TextStyle | undefined; corners: Point[] }>()

/**
 * The corners of the box a text's lines fill, in drawing units: their widths measured in the font
 * the renderers draw them with, at the font size its cap height gives, or estimated by
 * `estimateWidth` where no font can be measured. The list is shared: callers only read it.
 */
export function textCorners(text: TextPrimitive, style: TextStyle | undefined): Point[] {
  const known = cornersKnown.get(text)
  if (known && known.style === style) return known.corners
  const corners = boxCorners(text, style)
  cornersKnown.set(text, { style, corners })
  return corners
}

function boxCorners(text: TextPrimitive, style: TextStyle | undefined): Point[] {
  const cap = text.height
  if (!(cap > 0) || !Number.isFinite(cap)) return [text.position]
  const placed = canMeasureFonts() ? measuredPlacement(text, style, cap) : estimatedPlacement(text, style, cap)
  const left = Math.min(...placed.lines.map((l) => l.x))
  const right = Math.max(...placed.lines.map((l) => l.x + l.width))
  // Down from the anchor, as the renderers place lines; a fraction's lower part may reach below its line.
  let top = placed.lines[0].y - cap
  let bottom = placed.lines[placed.lines.length - 1].y + DESCENT * cap
  for (const stack of placed.stacks) {
    // The parts' capitals and descenders, in cap heights of their own size.
    const partCap = (stack.size * cap) / placed.size
    top = Math.min(top, stack.upperY - partCap)
    bottom = Math.max(bottom, stack.lowerY + DESCENT * partCap)
  }
  const c = Math.cos(text.rotation)
  const s = Math.sin(text.rotation)
  return [
    [left, top],
    [right, top],
    [right, bottom],
    [left, bottom],
  ].map(([x, down]) => {
    const u = x * placed.scaleX
    const v = down * placed.scaleY
    return { x: text.position.x + u * c + v * s, y: text.position.y + u * s - v * c }
  })
}
