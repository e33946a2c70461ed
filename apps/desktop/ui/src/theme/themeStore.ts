// The user's colour mode, primary colour, tint and colour overrides, kept in local storage and
// written into the component kit's custom properties on the root element.
import { defineStore } from 'pinia'
import { computed, reactive, ref } from 'vue'
import { useBrandStore } from './brandStore'
import { normaliseColor } from './colors'
import type { ColorKey } from './palette'
import {
  browserStorage, clampTint, readStoredTheme, safeSet, THEME_KEYS, writeCustomColors, type ModePref,
} from './storedTheme'
import {
  colorValues as valuesOf, effectiveMode, effectivePrimary as primaryOf, hasCustom as customised, isTinted,
  planRestore, serializeTheme, themeProperties, type ThemeFile, type ThemeState,
} from './themeModel'

const written = new Set<string>()

function systemPrefersDark(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-color-scheme: dark)').matches
}

export const useThemeStore = defineStore('theme', () => {
  const storage = browserStorage()
  const stored = readStoredTheme(storage)
  const state = reactive<ThemeState>({ ...stored, systemDark: systemPrefersDark() })
  const brandStore = useBrandStore()
  const brandColors = () => ({ themeColor: brandStore.brand.themeColor, themeColorDark: brandStore.brand.themeColorDark })

  const modePref = computed(() => state.modePref)
  const mode = computed(() => effectiveMode(state))
  const tinted = computed(() => isTinted(state.modePref))
  const tintLevel = computed(() => state.tintLevel)
  const customPrimary = computed(() => state.custom.primary)
  const effectivePrimary = computed(() => primaryOf(state, brandColors()))
  const baseColors = computed(() => state.custom.base[mode.value])
  const hasCustom = computed(() => customised(state))
  const colorValues = computed(() => valuesOf(state, brandColors()))
  const preview = ref<ThemeState | null>(null)

  function writeProperties(view: ThemeState) {
    if (typeof document === 'undefined') return
    const root = document.documentElement
    root.classList.toggle('dark', effectiveMode(view) === 'dark')
    for (const name of written) root.style.removeProperty(name)
    written.clear()
    for (const [name, value] of Object.entries(themeProperties(view, brandColors()))) {
      root.style.setProperty(name, value)
      written.add(name)
    }
  }

  function apply() {
    preview.value = null
    writeProperties(state)
  }

  function storeCustom() {
    writeCustomColors(storage, state.custom)
  }

  function setMode(m: ModePref) {
    state.modePref = m
    safeSet(storage, THEME_KEYS.mode, m)
    apply()
  }

  function setTintLevel(n: number) {
    state.tintLevel = clampTint(n)
    safeSet(storage, THEME_KEYS.tint, String(state.tintLevel))
    apply()
  }

  function previewTintLevel(n: number) {
    const level = clampTint(n)
    const shown = preview.value?.tintLevel ?? state.tintLevel
    if (level === shown) return
    preview.value = { ...state, tintLevel: level }
    writeProperties(preview.value)
  }

  function setPrimary(c: string) {
    state.custom.primary = normaliseColor(c)
    storeCustom()
    apply()
  }

  function setColor(key: ColorKey, c: string) {
    const overrides = state.custom.base[mode.value]
    const color = normaliseColor(c)
    if (color) overrides[key] = color
    else delete overrides[key]
    storeCustom()
    apply()
  }

  /** Shows a colour under the pointer without storing it; an unreadable colour shows the stored theme. */
  function previewColor(key: ColorKey | 'primary', c: string) {
    const color = normaliseColor(c)
    if (!color) return apply()
    const view: ThemeState = {
      ...state,
      custom: { primary: state.custom.primary, base: { light: { ...state.custom.base.light }, dark: { ...state.custom.base.dark } } },
    }
    if (key === 'primary') view.custom.primary = color
    else view.custom.base[mode.value][key] = color
    preview.value = view
    writeProperties(view)
  }

  function resetColors() {
    state.custom = { primary: '', base: { light: {}, dark: {} } }
    storeCustom()
    apply()
  }

  function serialize(): ThemeFile {
    return serializeTheme(state)
  }

  function restore(value: unknown): boolean {
    const plan = planRestore(state, value)
    if (!plan) return false
    if (plan.custom) {
      state.custom = plan.custom
      storeCustom()
    }
    if (plan.mode) setMode(plan.mode)
    else if (plan.custom) apply()
    if (plan.tintLevel !== null) setTintLevel(plan.tintLevel)
    return plan.custom !== null || plan.tintLevel !== null
  }

  if (typeof matchMedia === 'function') {
    matchMedia('(prefers-color-scheme: dark)').addEventListener?.('change', (event) => {
      state.systemDark = event.matches
      if (state.modePref === 'system') apply()
    })
  }

  return {
    modePref, mode, tinted, tintLevel, customPrimary, effectivePrimary, baseColors, hasCustom, colorValues,
    apply, setMode, setTintLevel, previewTintLevel, setPrimary, setColor, previewColor, resetColors, serialize, restore,
  }
})
