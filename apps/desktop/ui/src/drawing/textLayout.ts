// Placement rules both renderers share for drawing texts.
import type { TextPrimitive, VerticalAlign } from './types'

export const LINE_SPACING = 1.4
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

/** How far the first baseline lies below the anchor (pixels at size z). */
export function baselineShift(align: VerticalAlign, z: number): number {
  if (align === 'top') return 0.8 * z
  if (align === 'middle') return 0.32 * z
  if (align === 'bottom') return -0.2 * z
  return 0
}

/** The shift of the whole block of lines for middle and bottom alignment. */
export function lineBlockOffset(align: VerticalAlign, lines: number, z: number): number {
  if (align === 'middle') return (-(lines - 1) * LINE_SPACING * z) / 2
  if (align === 'bottom') return -(lines - 1) * LINE_SPACING * z
  return 0
}

/** The horizontal offset of a line of total width `total`. */
export function alignOffset(text: TextPrimitive, total: number): number {
  if (text.horizontalAlign === 'center') return -total / 2
  if (text.horizontalAlign === 'right') return -total
  return 0
}

export const textLines = (text: TextPrimitive) => text.text.split('\n')
