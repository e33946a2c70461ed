// Reading and writing the theme's local-storage keys; unreadable values fall back to the defaults.
import { normaliseColor } from './colors'
import { COLOR_KEYS, type ColorKey } from './palette'

export const MODE_PREFS = ['light', 'dark', 'tint', 'tint-light', 'system'] as const
export type ModePref = (typeof MODE_PREFS)[number]
export type Overrides = Partial<Record<ColorKey, string>>

export interface CustomColors {
  primary: string
  base: { light: Overrides; dark: Overrides }
}

export const THEME_KEYS = {
  mode: 'rovel_theme',
  tint: 'rovel_tint',
  colors: 'rovel_colors',
  primary: 'rovel_primary',
} as const

export interface KeyValueStore {
  getItem(key: string): string | null
  setItem(key: string, value: string): void
}

export const DEFAULT_TINT = 50

export function readModePref(value: string | null): ModePref {
  return (MODE_PREFS as readonly string[]).includes(value ?? '') ? (value as ModePref) : 'system'
}

export function clampTint(n: number): number {
  return Math.min(100, Math.max(0, Math.round(n)))
}

export function readTintLevel(value: string | null): number {
  if (value === null || value.trim() === '') return DEFAULT_TINT
  const n = Number(value)
  return Number.isFinite(n) ? clampTint(n) : DEFAULT_TINT
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v)

/** Only the twelve keys with readable colours, normalised. */
export function cleanOverrides(value: unknown): Overrides {
  const out: Overrides = {}
  if (!isObject(value)) return out
  for (const key of COLOR_KEYS) {
    const c = normaliseColor(value[key])
    if (c) out[key] = c
  }
  return out
}

export function readCustomColors(colorsText: string | null, primaryText: string | null): CustomColors {
  const fallbackPrimary = normaliseColor(primaryText)
  let parsed: unknown
  try {
    parsed = colorsText === null ? undefined : JSON.parse(colorsText)
  } catch {
    parsed = undefined
  }
  if (!isObject(parsed)) return { primary: fallbackPrimary, base: { light: {}, dark: {} } }
  const base = isObject(parsed.base) ? parsed.base : parsed
  return {
    primary: normaliseColor(parsed.primary) || fallbackPrimary,
    base: { light: cleanOverrides(base.light), dark: cleanOverrides(base.dark) },
  }
}

export interface StoredTheme {
  modePref: ModePref
  tintLevel: number
  custom: CustomColors
}

function safeGet(store: KeyValueStore | null, key: string): string | null {
  try {
    return store ? store.getItem(key) : null
  } catch {
    return null
  }
}

export function safeSet(store: KeyValueStore | null, key: string, value: string): void {
  try {
    store?.setItem(key, value)
  } catch {
    // A full or refused storage keeps the theme for this session only.
  }
}

export function readStoredTheme(store: KeyValueStore | null): StoredTheme {
  return {
    modePref: readModePref(safeGet(store, THEME_KEYS.mode)),
    tintLevel: readTintLevel(safeGet(store, THEME_KEYS.tint)),
    custom: readCustomColors(safeGet(store, THEME_KEYS.colors), safeGet(store, THEME_KEYS.primary)),
  }
}

/** True when none of the four theme keys exists (first start); false when storage cannot be read. */
export function isFirstStart(store: KeyValueStore | null): boolean {
  try {
    if (!store) return false
    return Object.values(THEME_KEYS).every((key) => store.getItem(key) === null)
  } catch {
    return false
  }
}

export function writeCustomColors(store: KeyValueStore | null, custom: CustomColors): void {
  safeSet(store, THEME_KEYS.colors, JSON.stringify(custom))
  safeSet(store, THEME_KEYS.primary, custom.primary)
}

export function browserStorage(): KeyValueStore | null {
  try {
    return typeof localStorage === 'undefined' ? null : localStorage
  } catch {
    return null
  }
}
