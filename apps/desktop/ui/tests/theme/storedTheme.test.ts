import { describe, expect, it } from 'vitest'
import { isFirstStart, readCustomColors, readModePref, readStoredTheme, readTintLevel, THEME_KEYS } from '../../src/theme/storedTheme'

function memory(entries: Record<string, string> = {}) {
  const map = new Map(Object.entries(entries))
  return { getItem: (k: string) => map.get(k) ?? null, setItem: (k: string, v: string) => void map.set(k, v), map }
}

describe('stored theme settings', () => {
  it.each([
    [null, 50], ['', 50], ['abc', 50], ['150', 100], ['-3', 0], ['42.6', 43], ['0', 0],
  ])('tint %j reads as %d', (text, level) => {
    expect(readTintLevel(text)).toBe(level)
  })

  it.each([['tint-light', 'tint-light'], ['dark', 'dark'], ['sepia', 'system'], [null, 'system']])('mode %j reads as %s', (text, mode) => {
    expect(readModePref(text)).toBe(mode)
  })

  it('keeps only the twelve keys with readable colours', () => {
    const custom = readCustomColors(JSON.stringify({ primary: '#ABC', base: { light: { page: '#FFF', nope: '#000', text: 'blue' }, dark: 3 } }), null)
    expect(custom).toEqual({ primary: '#aabbcc', base: { light: { page: '#ffffff' }, dark: {} } })
  })

  it('reads a flat colours object and falls back to the separate primary', () => {
    expect(readCustomColors(JSON.stringify({ primary: '', dark: { border: '#111' } }), '#0F9BD6')).toEqual({
      primary: '#0f9bd6', base: { light: {}, dark: { border: '#111111' } },
    })
    expect(readCustomColors('{not json', '#f00')).toEqual({ primary: '#ff0000', base: { light: {}, dark: {} } })
  })

  it('survives a storage that throws', () => {
    const broken = { getItem: () => { throw new Error('denied') }, setItem: () => { throw new Error('denied') } }
    expect(readStoredTheme(broken)).toEqual({ modePref: 'system', tintLevel: 50, custom: { primary: '', base: { light: {}, dark: {} } } })
    expect(isFirstStart(broken)).toBe(false)
  })

  it('is a first start only while none of the four keys exists', () => {
    expect(isFirstStart(memory())).toBe(true)
    expect(isFirstStart(memory({ [THEME_KEYS.tint]: '50' }))).toBe(false)
  })
})
