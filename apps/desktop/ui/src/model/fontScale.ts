import { clamp, roundTo } from './coerce'

/**
 * A glyph scale factor as stored: clamped to 0.5..2 and rounded to 0.01.
 * Block scales within 0.001 of 1 are stored as 0 (meaning "unscaled").
 */
export function normaliseFontScale(value: unknown, zeroWhenUnscaled = true): number {
  if (typeof value !== 'number' || !Number.isFinite(value) || value <= 0) return 0
  const clamped = clamp(value, 0.5, 2)
  if (zeroWhenUnscaled && Math.abs(clamped - 1) < 0.001) return 0
  return roundTo(clamped, 2)
}
