// What the theme shows, computed from the stored choices and the brand: effective mode and primary,
// palette, the colours the popover shows, the custom properties to write, and the theme file.
import { normaliseColor } from './colors'
import { COLOR_KEYS, DARK_PALETTE, LIGHT_PALETTE, tintDarkPalette, tintLightPalette, type ColorKey, type Palette } from './palette'
import { cleanOverrides, clampTint, MODE_PREFS, type CustomColors, type ModePref, type Overrides } from './storedTheme'
import { propertiesFor } from './themeProperties'

export interface ThemeState {
  modePref: ModePref
  systemDark: boolean
  tintLevel: number
  custom: CustomColors
}

export interface BrandColors {
  themeColor: string
  themeColorDark: string
}

export type Mode = 'light' | 'dark'

export function effectiveMode(state: Pick<ThemeState, 'modePref' | 'systemDark'>): Mode {
  if (state.modePref === 'system') return state.systemDark ? 'dark' : 'light'
  return state.modePref === 'dark' || state.modePref === 'tint' ? 'dark' : 'light'
}

export const isTinted = (pref: ModePref) => pref === 'tint' || pref === 'tint-light'

export function effectivePrimary(state: ThemeState, brand: BrandColors): string {
  if (state.custom.primary) return state.custom.primary
  if (effectiveMode(state) === 'dark' && brand.themeColorDark) return brand.themeColorDark
  return brand.themeColor
}

export function paletteOf(state: ThemeState, primary: string): Palette {
  if (state.modePref === 'tint') return tintDarkPalette(primary, state.tintLevel)
  if (state.modePref === 'tint-light') return tintLightPalette(primary, state.tintLevel)
  return effectiveMode(state) === 'dark' ? DARK_PALETTE : LIGHT_PALETTE
}

export const overridesOf = (state: ThemeState): Overrides => state.custom.base[effectiveMode(state)]

export function hasCustom(state: ThemeState): boolean {
  return state.custom.primary !== '' || Object.keys(state.custom.base.light).length > 0 || Object.keys(state.custom.base.dark).length > 0
}

/** The colour shown for every key (and the primary) in the preference popover. */
export function colorValues(state: ThemeState, brand: BrandColors): Record<ColorKey | 'primary', string> {
  const primary = effectivePrimary(state, brand)
  const palette = paletteOf(state, primary)
  const over = overridesOf(state)
  const out = { primary } as Record<ColorKey | 'primary', string>
  const surface = over.surface ?? palette.surface
  for (const key of COLOR_KEYS) {
    const plainChrome = !isTinted(state.modePref) && (key === 'side' || key === 'header')
    out[key] = over[key] ?? (plainChrome ? surface : palette[key])
  }
  return out
}

/** The custom properties the theme writes: the primary, then the palette (tinted) or the overrides (plain). */
export function themeProperties(state: ThemeState, brand: BrandColors): Record<string, string> {
  const dark = effectiveMode(state) === 'dark'
  const primary = effectivePrimary(state, brand)
  const palette = paletteOf(state, primary)
  const over = overridesOf(state)
  const surface = over.surface ?? palette.surface
  const out = { ...propertiesFor('primary', primary, surface, dark) }
  for (const key of COLOR_KEYS) {
    const color = isTinted(state.modePref) ? (over[key] ?? palette[key]) : over[key]
    if (color) Object.assign(out, propertiesFor(key, color, surface, dark))
  }
  return out
}

export const THEME_FILE_NAME = 'rovel-theme.json'

export interface ThemeFile {
  kind: 'rovel-theme'
  version: 1
  mode: ModePref
  tintLevel: number
  primary: string
  base: { light: Overrides; dark: Overrides }
}

export function serializeTheme(state: ThemeState): ThemeFile {
  return {
    kind: 'rovel-theme',
    version: 1,
    mode: state.modePref,
    tintLevel: state.tintLevel,
    primary: state.custom.primary,
    base: { light: { ...state.custom.base.light }, dark: { ...state.custom.base.dark } },
  }
}

export interface RestorePlan {
  custom: CustomColors | null
  mode: ModePref | null
  tintLevel: number | null
}

const isObject = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v)

/** What importing a theme file changes; null when the value is not a theme file. */
export function planRestore(state: ThemeState, value: unknown): RestorePlan | null {
  if (!isObject(value) || value.kind !== 'rovel-theme') return null
  const custom: CustomColors = {
    primary: state.custom.primary,
    base: { light: { ...state.custom.base.light }, dark: { ...state.custom.base.dark } },
  }
  let colorsChanged = false
  if ('primary' in value) {
    const primary = normaliseColor(value.primary)
    if (primary !== custom.primary) colorsChanged = true
    custom.primary = primary
  }
  const base = isObject(value.base) ? value.base : value
  for (const mode of ['light', 'dark'] as const) {
    if (!isObject(base[mode])) continue
    const incoming = cleanOverrides(base[mode])
    for (const key of Object.keys(incoming) as ColorKey[]) {
      if (custom.base[mode][key] !== incoming[key]) {
        custom.base[mode][key] = incoming[key]
        colorsChanged = true
      }
    }
  }
  let tintLevel: number | null = null
  const tint = value.tintLevel
  if (typeof tint === 'number' && Number.isFinite(tint) && tint >= 0 && tint <= 100 && clampTint(tint) !== state.tintLevel) {
    tintLevel = clampTint(tint)
  }
  const mode = (MODE_PREFS as readonly unknown[]).includes(value.mode) ? (value.mode as ModePref) : null
  return { custom: colorsChanged ? custom : null, mode, tintLevel }
}
