// How the property panes read what a user types: numbers are parsed, kept to the precision the
// field shows and held inside the field's range, so that a typed value never reaches the
// document out of range, and colours are checked before they are written.
import { clamp, roundTo } from '../model/coerce'
import { isCssColor } from '../richtext/cssColor'

/** The number a field's text or value stands for, or null when it is none. */
export function numberOf(entry: unknown): number | null {
  if (typeof entry === 'number') return Number.isFinite(entry) ? entry : null
  if (typeof entry !== 'string' || entry.trim() === '') return null
  const n = Number(entry.trim())
  return Number.isFinite(n) ? n : null
}

export interface RangeRule {
  min: number
  max: number
  /** Decimals kept. */
  digits: number
  /** Written when the field is cleared or holds no number. */
  empty: number
}

/** A typed value held to the field's range and precision; a cleared field gives its empty value. */
export function rangeEntry(entry: unknown, rule: RangeRule): number {
  const n = numberOf(entry)
  if (n === null) return rule.empty
  return roundTo(clamp(n, rule.min, rule.max), rule.digits)
}

/** A line width in mm: two decimals, so that 0.26 mm can be typed again; no number gives 0. */
export function lineWidthEntry(entry: unknown): number {
  const n = numberOf(entry)
  return n === null ? 0 : Math.max(0, roundTo(n, 2))
}

/** A corner radius in mm: one decimal, never negative; no number gives 0. */
export function radiusEntry(entry: unknown): number {
  const n = numberOf(entry)
  return n === null ? 0 : Math.max(0, roundTo(n, 1))
}

/**
 * What a colour picker hands over, checked: '' when cleared, the colour when it is one CSS
 * colour, null (refused) otherwise.
 */
export function colourEntry(entry: unknown): string | null {
  if (entry === null || entry === undefined) return ''
  if (typeof entry !== 'string') return null
  const text = entry.trim()
  if (text === '') return ''
  return isCssColor(text) ? text : null
}

export const INVALID_COLOUR_MESSAGE = '颜色无效，未修改'
