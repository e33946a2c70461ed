// Placement rules both renderers share for drawing texts. A drawing's text height is the height of
// its capital letters: the font size that gives capitals of that height depends on the font.
import type { Point, TextPrimitive, TextStyle, VerticalAlign } from './types'

/**
 * Font size per cap height where the font cannot be measured: the capitals of the sans-serif fonts
 * texts are drawn with stand about 0.72 of the font size.
 */
export const FONT_SIZE_PER_CAP_HEIGHT = 1.38
/** Baselines of the lines of a text stand this many cap heights apart. */
export const LINE_SPACING = 5 / 3
/** The lowest ink (descenders) below the baseline, in cap heights. */
const DESCENT = 0.3
/** Tolerance parts are drawn at this fraction of the text size. */
export const TOLERANCE_SIZE = 0.7
export const TOLERANCE_GAP = 0.18

/** Estimated width of a line at size 1: CJK 1, ASCII letters and digits 0.58, signs 0.42, blank 0.3, others 0.45. */
export function estimateWidth(line: string): number {
  let width = 0
  for (const ch of line) {
    const c = ch.codePointAt(0)!
    if ((c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff)) width += 1
    else if ((c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122)) width += 0.58
    else if (ch === '+' || ch === '-' || ch === '−' || ch === '.') width += 0.42
    else if (ch === ' ') width += 0.3
    else width += 0.45
  }
  return width
}

/** How far the first baseline lies below the anchor, for capitals `cap` high: top aligns the capitals' tops, bottom the descenders. */
export function baselineShift(align: VerticalAlign, cap: number): number {
  if (align === 'top') return cap
  if (align === 'middle') return cap / 2
  if (align === 'bottom') return -DESCENT * cap
  return 0
}

/** The shift of the whole block of lines for middle and bottom alignment. */
export function lineBlockOffset(align: VerticalAlign, lines: number, cap: number): number {
  if (align === 'middle') return (-(lines - 1) * LINE_SPACING * cap) / 2
  if (align === 'bottom') return -(lines - 1) * LINE_SPACING * cap
  return 0
}

/** The horizontal offset of a line of total width `total`. */
export function alignOffset(text: TextPrimitive, total: number): number {
  if (text.horizontalAlign === 'center') return -total / 2
  if (text.horizontalAlign === 'right') return -total
  return 0
}

export const textLines = (text: TextPrimitive) => text.text.split('\n')

/**
 * The corners of the box a text's lines fill, in drawing units, estimated without a font: widths from
 * `estimateWidth` at the font size its cap height gives, scaled by its width factors.
 */
export function textCorners(text: TextPrimitive, style: TextStyle | undefined): Point[] {
  const cap = text.height
  if (!(cap > 0) || !Number.isFinite(cap)) return [text.position]
  const size = cap * FONT_SIZE_PER_CAP_HEIGHT
  const lines = textLines(text)
  let width = Math.max(...lines.map(estimateWidth)) * size
  if (text.tolerance) width += TOLERANCE_GAP * size + Math.max(estimateWidth(text.tolerance.upper), estimateWidth(text.tolerance.lower)) * TOLERANCE_SIZE * size
  width = text.fitWidth ?? width * Math.max(0.05, text.widthFactor * (style?.widthFactor ?? 1))
  const left = alignOffset(text, width)
  // Down from the anchor, as the renderers place lines.
  const firstBaseline = baselineShift(text.verticalAlign, cap) + lineBlockOffset(text.verticalAlign, lines.length, cap)
  const top = firstBaseline - cap
  const bottom = firstBaseline + (lines.length - 1) * LINE_SPACING * cap + DESCENT * cap
  const c = Math.cos(text.rotation)
  const s = Math.sin(text.rotation)
  return [
    [left, top],
    [left + width, top],
    [left + width, bottom],
    [left, bottom],
  ].map(([x, down]) => ({ x: text.position.x + x * c + down * s, y: text.position.y + x * s - down * c }))
}
