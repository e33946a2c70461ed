import { describe, expect, it } from 'vitest'
import { contrastOf, mix, normaliseColor } from '../../src/theme/colors'
import { LIGHT_PALETTE, tintDarkPalette, tintLightPalette } from '../../src/theme/palette'

describe('colour values', () => {
  it.each([
    ['#ABC', '#aabbcc'],
    ['AbC', '#aabbcc'],
    ['#2F6BFF', '#2f6bff'],
    ['rgb(47, 107, 255)', '#2f6bff'],
    ['rgba(0,0,0,0.5)', '#000000'],
    ['#abcd', ''],
    ['red', ''],
    ['', ''],
    [42, ''],
  ])('%s reads as %j', (input, expected) => {
    expect(normaliseColor(input)).toBe(expected)
  })

  it('mixes per channel and writes an rgb function', () => {
    expect(mix('#000000', '#ffffff', 0.5)).toBe('rgb(128, 128, 128)')
    expect(mix('#2f6bff', '#ffffff', 0)).toBe('rgb(47, 107, 255)')
    expect(mix('rgb(10, 20, 30)', '#ffffff', 1)).toBe('rgb(255, 255, 255)')
  })

  it('contrasts light colours with black and dark ones with white', () => {
    expect(contrastOf('#ffffff')).toBe('#000000')
    expect(contrastOf('#141414')).toBe('#ffffff')
  })
})

describe('tinted palettes', () => {
  it('washes the light palette with the primary, more at a higher level', () => {
    const weak = tintLightPalette('#ff0000', 0)
    const strong = tintLightPalette('#ff0000', 100)
    expect(weak.page).toBe(mix('#ffffff', '#ff0000', 0.12))
    expect(strong.page).toBe(mix('#ffffff', '#ff0000', 0.34))
    expect(strong.text).toBe(LIGHT_PALETTE.text)
    expect(tintLightPalette('nonsense', 50).page).toBe(tintLightPalette('#2f6bff', 50).page)
  })

  it('gives dark backgrounds in the primary hue, darker at a higher level', () => {
    const mid = tintDarkPalette('#2f6bff', 50)
    expect(mid.page).toMatch(/^#[0-9a-f]{6}$/)
    const lum = (hex: string) => parseInt(hex.slice(1, 3), 16) + parseInt(hex.slice(3, 5), 16) + parseInt(hex.slice(5, 7), 16)
    expect(lum(tintDarkPalette('#2f6bff', 100).surface)).toBeLessThan(lum(tintDarkPalette('#2f6bff', 0).surface))
    // blue primary: the blue channel leads the background
    expect(parseInt(mid.surface.slice(5, 7), 16)).toBeGreaterThan(parseInt(mid.surface.slice(1, 3), 16))
    expect(tintDarkPalette('not a colour', 50)).toEqual(tintDarkPalette('rgb(47, 107, 255)', 50))
  })
})
