// Font and spacing helpers shared by text blocks and table cells.

import { escapeHtml } from '../richtext'
import { parseRichRuns } from '../richtext'
import type { PaintNode, PaintTarget } from './paintNodes'

/** The family list a text node is painted with. */
export function paintFamily(family: string | undefined): string {
  return family && family.trim() ? `${family}, SimSun, 宋体, serif` : 'SimSun, 宋体, serif'
}

/** Plain text as rich-text HTML: escaped, line breaks as <br>. */
export function plainToHtml(text: string): string {
  return escapeHtml(text).replace(/\r?\n/g, '<br>')
}

/** Ideographic spaces that stand for a first-line indent at a font size. */
export function indentSpaces(indentMm: number, fontMm: number): string {
  if (!(indentMm > 0) || !(fontMm > 0)) return ''
  return '\u3000'.repeat(Math.max(0, Math.round(indentMm / fontMm)))
}

/**
 * Where centred and right-aligned text starts, so that the trailing letter
 * spacing of its last run does not pull it off centre: 0 left, half of it
 * centred, all of it right.
 */
export function spacingAllowance(align: string, html: string, fallbackSpacingPx: number, mmpx: (mm: number) => number): number {
  if (align !== 'center' && align !== 'right') return 0
  const runs = html ? parseRichRuns(html) : []
  const last = runs.length > 0 ? runs[runs.length - 1].letterSpacing : undefined
  const spacing = typeof last === 'number' ? mmpx(last) : fallbackSpacingPx
  return align === 'center' ? spacing / 2 : spacing
}

/**
 * Glyph scales: the node sits in a group scaled about the point its alignment
 * keeps fixed, beside a transparent rectangle that keeps the box's bounds.
 */
export function scaledGlyphs(
  target: PaintTarget,
  box: { x: number; y: number; w: number; h: number },
  scaleX: number,
  scaleY: number,
  align: string,
  valign: string,
  node: PaintNode,
): void {
  if (Math.abs(scaleX - 1) < 1e-6 && Math.abs(scaleY - 1) < 1e-6) {
    target.add(node)
    return
  }
  const ax = box.x + (align === 'center' ? box.w / 2 : align === 'right' ? box.w : 0)
  const ay = box.y + (valign === 'middle' ? box.h / 2 : valign === 'bottom' ? box.h : 0)
  target.add({
    tag: 'Group',
    x: ax * (1 - scaleX),
    y: ay * (1 - scaleY),
    scaleX,
    scaleY,
    children: [{ tag: 'Rect', x: box.x, y: box.y, width: box.w, height: box.h, fill: '#fff', opacity: 0.001 }, node],
  })
}

export const glyphScale = (...values: unknown[]): number => {
  for (const v of values) if (typeof v === 'number' && Number.isFinite(v) && v > 0) return v
  return 1
}
