import { describe, expect, it } from 'vitest'
import { colorValues, effectivePrimary, planRestore, serializeTheme, themeProperties, type ThemeState } from '../../src/theme/themeModel'

const brand = { themeColor: '#2ea82d', themeColorDark: '#4ade80' }
const state = (patch: Partial<ThemeState> = {}): ThemeState => ({
  modePref: 'light', systemDark: false, tintLevel: 50, custom: { primary: '', base: { light: {}, dark: {} } }, ...patch,
})

describe('theme model', () => {
  it('takes the brand colour per mode unless a custom primary is set', () => {
    expect(effectivePrimary(state(), brand)).toBe('#2ea82d')
    expect(effectivePrimary(state({ modePref: 'dark' }), brand)).toBe('#4ade80')
    expect(effectivePrimary(state({ modePref: 'system', systemDark: true }), brand)).toBe('#4ade80')
    expect(effectivePrimary(state({ modePref: 'dark' }), { themeColor: '#2ea82d', themeColorDark: '' })).toBe('#2ea82d')
    expect(effectivePrimary(state({ custom: { primary: '#8b5cf6', base: { light: {}, dark: {} } } }), brand)).toBe('#8b5cf6')
  })

  it('writes only the primary in a plain mode without overrides; side and header show the surface', () => {
    const props = themeProperties(state(), brand)
    expect(Object.keys(props).every((k) => k.startsWith('--el-color-primary'))).toBe(true)
    expect(props['--el-color-primary']).toBe('#2ea82d')
    expect(props['--el-color-primary-light-3']).toBe('rgb(109, 194, 108)')
    expect(props['--el-color-primary-dark-2']).toBe('rgb(37, 134, 36)')
    const withSurface = state({ custom: { primary: '', base: { light: { surface: '#fafafa' }, dark: {} } } })
    expect(colorValues(withSurface, brand).side).toBe('#fafafa')
    expect(colorValues(withSurface, brand).header).toBe('#fafafa')
    expect(themeProperties(withSurface, brand)['--el-bg-color']).toBe('#fafafa')
  })

  it('writes the whole palette in a tinted mode', () => {
    const props = themeProperties(state({ modePref: 'tint' }), brand)
    for (const name of ['--el-bg-color-page', '--rovel-side-bg', '--rovel-header-bg', '--el-text-color-primary', '--el-border-color', '--el-color-danger']) {
      expect(props[name]).toBeTruthy()
    }
    expect(props['--el-mask-color']).toBe('#000000cc')
  })

  it('round-trips an exported file without changes but still applies its mode', () => {
    const current = state({ modePref: 'tint', tintLevel: 70, custom: { primary: '#f04b4b', base: { light: { page: '#eeeeee' }, dark: {} } } })
    const file = JSON.parse(JSON.stringify(serializeTheme(current)))
    expect(planRestore(current, file)).toEqual({ custom: null, mode: 'tint', tintLevel: null })
  })

  it('imports colours and tint, keeping overrides the file does not mention', () => {
    const current = state({ custom: { primary: '', base: { light: { page: '#eeeeee' }, dark: {} } } })
    const plan = planRestore(current, { kind: 'rovel-theme', primary: '#ABC', base: { light: { text: '#111' }, dark: { border: 'x' } }, tintLevel: 80.4 })
    expect(plan?.custom).toEqual({ primary: '#aabbcc', base: { light: { page: '#eeeeee', text: '#111111' }, dark: {} } })
    expect(plan?.tintLevel).toBe(80)
    expect(planRestore(current, { kind: 'other' })).toBeNull()
    expect(planRestore(current, [1, 2])).toBeNull()
  })
})
