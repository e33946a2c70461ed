// Small coercions the normaliser applies to values read from stored files.

export type PlainObject = Record<string, unknown>

export function isPlainObject(value: unknown): value is PlainObject {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

/** The value when it is a text, else the empty text. */
export function asText(value: unknown): string {
  return typeof value === 'string' ? value : ''
}

/** A finite number, also read from a numeric text; `fallback` for anything else. */
export function asNumber(value: unknown, fallback = 0): number {
  if (typeof value === 'number') return Number.isFinite(value) ? value : fallback
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value)
    return Number.isFinite(parsed) ? parsed : fallback
  }
  return fallback
}

/** A finite number, also read from a numeric text, or null. */
export function asNumberOrNull(value: unknown): number | null {
  const parsed = asNumber(value, Number.NaN)
  return Number.isNaN(parsed) ? null : parsed
}

export function nonNegative(value: unknown): number {
  return Math.max(0, asNumber(value, 0))
}

export function roundTo(value: number, decimals: number): number {
  const factor = 10 ** decimals
  const rounded = Math.round(value * factor) / factor
  // Avoid a negative zero, which a MessagePack round trip would keep.
  return rounded === 0 ? 0 : rounded
}

export function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value))
}

export function oneOf<T extends string>(value: unknown, allowed: readonly T[]): value is T {
  return typeof value === 'string' && (allowed as readonly string[]).includes(value)
}
