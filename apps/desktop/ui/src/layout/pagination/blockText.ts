import type { BlockRecord } from '../../model/types'
import { horizontalPadding, verticalPadding } from '../../model/geometry'
import { decodeEntities, isRichText, parseRichRuns, renderDataChips, renderFormFields, type TextRun } from './content'

export const DEFAULT_FONT_PT = 10.5
export const DEFAULT_FAMILY = 'SimSun'
/** Appended to every family so that CJK text always finds a font. */
export const FAMILY_FALLBACK = 'SimSun, 宋体, serif'

const positive = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : null
const finite = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) ? value : 0)

export const blockFontPt = (b: BlockRecord): number => positive(b.fontSize) ?? DEFAULT_FONT_PT
export const blockFamily = (b: BlockRecord): string =>
  typeof b.fontFamily === 'string' && b.fontFamily.trim() ? b.fontFamily : DEFAULT_FAMILY
export const familyList = (family: string): string => `${family}, ${FAMILY_FALLBACK}`
export const blockSpacing = (b: BlockRecord): number => Math.max(0, finite(b.letterSpacing))
export const blockIndent = (b: BlockRecord): number => finite(b.indent)
export const blockLineFactor = (b: BlockRecord): number => positive(b.lineHeight) ?? 1.45
export const verticalSpace = (b: BlockRecord): number => finite(b.spaceBefore) + finite(b.spaceAfter)
export { horizontalPadding, verticalPadding }

/** A block's text as it is shown: data chips resolved, form fields rendered. */
export function shownHtml(b: BlockRecord, pageRef?: string): string {
  const text = typeof b.text === 'string' ? b.text : ''
  if (!text) return ''
  return renderFormFields(renderDataChips(text, pageRef))
}

/** True when the shown HTML holds an inline form field. */
export function hasFormFields(html: string): boolean {
  return /class\s*=\s*["'][^"']*\bquon-form\b/i.test(html)
}

/** The runs of a text; plain text is one run. */
export function textRuns(html: string): TextRun[] {
  if (!html) return []
  return isRichText(html) ? parseRichRuns(html) : [{ text: decodeEntities(html) }]
}

export function isTextBlock(b: BlockRecord): boolean {
  return (b.kind || 'text') === 'text'
}

export const isRotated = (rotation: unknown): boolean => {
  const a = ((finite(rotation) % 360) + 360) % 360
  return a > 0.0001 && a < 360 - 0.0001
}
