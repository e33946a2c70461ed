// The colour palette both colour buttons open, and the last colours they remember.

export const THEME_BASE = ['#000000', '#ffffff', '#44546a', '#e7e6e6', '#4472c4', '#ed7d31', '#a5a5a5', '#ffc000', '#5b9bd5', '#70ad47'] as const
export const STANDARD_COLOURS = ['#c00000', '#ff0000', '#ffc000', '#ffff00', '#92d050', '#00b050', '#00b0f0', '#0070c0', '#002060', '#7030a0'] as const

/** Each channel of a "#rrggbb" colour moved toward the target by the fraction f. */
export function mixToward(colour: string, target: string, f: number): string {
  const channels = (c: string) => [1, 3, 5].map((i) => parseInt(c.slice(i, i + 2), 16))
  const a = channels(colour)
  const b = channels(target)
  return '#' + a.map((c, i) => Math.round(c + (b[i] - c) * f).toString(16).padStart(2, '0')).join('')
}

/** Six rows of ten: the base colours, four rows toward white (80 % … 20 %), one row 25 % toward black. */
export function themeGrid(): string[][] {
  const rows: string[][] = [[...THEME_BASE]]
  for (const f of [0.8, 0.6, 0.4, 0.2]) rows.push(THEME_BASE.map((c) => mixToward(c, '#ffffff', f)))
  rows.push(THEME_BASE.map((c) => mixToward(c, '#000000', 0.25)))
  return rows
}

export const sameColour = (a: unknown, b: unknown): boolean =>
  typeof a === 'string' && typeof b === 'string' && a !== '' && a.toLowerCase() === b.toLowerCase()

export type ColourKind = 'font' | 'shading'
const STORAGE_KEYS: Record<ColourKind, string> = { font: 'quon:font-color', shading: 'quon:shading-color' }
const DEFAULTS: Record<ColourKind, string> = { font: '#000000', shading: '#ffff00' }

interface ColourStorage {
  getItem(key: string): string | null
  setItem(key: string, value: string): void
}

function storage(): ColourStorage | null {
  try {
    return globalThis.localStorage ?? null
  } catch {
    return null
  }
}

export function lastColour(kind: ColourKind, store: ColourStorage | null = storage()): string {
  try {
    const stored = store?.getItem(STORAGE_KEYS[kind])
    return stored ? stored : DEFAULTS[kind]
  } catch {
    return DEFAULTS[kind]
  }
}

/** Remembers a picked colour; "自动" (empty) is applied but never remembered. */
export function rememberColour(kind: ColourKind, colour: string, store: ColourStorage | null = storage()): void {
  if (!colour) return
  try {
    store?.setItem(STORAGE_KEYS[kind], colour)
  } catch {
    // A refused storage only forgets the colour.
  }
}
