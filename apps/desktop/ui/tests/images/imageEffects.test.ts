import { describe, expect, it } from 'vitest'
import { cropRegion, effectCss, effectFilterCss, effectShadows, hasImageFilters, normaliseCrop, renderingKey } from '../../src/images'

const mmpx = (mm: number) => mm * 2

describe('normaliseCrop', () => {
  it.each([
    [[0, 0, 1, 1], null],
    [[-0.2, -1, 1.5, 2], null],
    [[0.2, 0.1, 0.204, 0.9], null],
    [[0.2, 0.1, 0.9, 0.104], null],
    [[0.1, 0.2, Number.NaN, 0.8], null],
    [[0.1, '0.2', 0.5, 0.8], null],
    [[0.1, 0.2], null],
    ['0,0,1,1', null],
    [[0.1, 0.2, 0.6, 0.8], [0.1, 0.2, 0.6, 0.8]],
    [[0.6, 0.8, 0.1, 0.2], [0.1, 0.2, 0.6, 0.8]],
    [[-0.5, 0.25, 0.5, 1.5], [0, 0.25, 0.5, 1]],
    [[0, 0, 1, 0.5], [0, 0, 1, 0.5]],
  ])('%j gives %j', (crop, expected) => {
    expect(normaliseCrop(crop)).toEqual(expected)
  })

  it('maps a crop onto picture pixels, at least one pixel each way', () => {
    expect(cropRegion([0.1, 0.25, 0.6, 0.75], 200, 100)).toEqual({ x: 20, y: 25, w: 100, h: 50 })
    expect(cropRegion([0.5, 0.5, 0.501, 0.501], 100, 100)).toEqual({ x: 50, y: 50, w: 1, h: 1 })
    expect(cropRegion(null, 30, 40)).toEqual({ x: 0, y: 0, w: 30, h: 40 })
  })
})

describe('image filters', () => {
  it.each([
    [{}, false, ''],
    [{ brightness: 1.0005, contrast: 0.9995, grayscale: 0.0009, blur: 0.001 }, false, ''],
    [{ brightness: 1.2 }, true, 'brightness(1.2)'],
    [{ contrast: 0.5, saturate: 0 }, true, 'contrast(0.5) saturate(0)'],
    [{ grayscale: 1.5 }, true, 'grayscale(1)'],
    [{ brightness: 1.1, contrast: 1.2, saturate: 1.3, grayscale: 0.4, blur: 0.1 }, true, 'brightness(1.1) contrast(1.2) saturate(1.3) grayscale(0.4) blur(3.33px)'],
  ] as [Record<string, number>, boolean, string][])('%j: filters %s, css %s', (effect, filters, css) => {
    expect(hasImageFilters(effect)).toBe(filters)
    expect(effectFilterCss(effect, (effect.blur ?? 0) * 33.333)).toBe(css)
  })

  it('blurs only above 0.05 px', () => {
    expect(effectFilterCss({ blur: 0.01 }, 0.05)).toBe('')
    expect(effectFilterCss({ blur: 0.01, brightness: 1.5 }, 0.04)).toBe('brightness(1.5)')
    expect(effectFilterCss({ blur: 0.01 }, 0.051)).toBe('blur(0.05px)')
  })
})

describe('shadows and glow', () => {
  it('puts the glow first and gives colours their opacity', () => {
    const shadows = effectShadows(
      { shadow: true, shadowX: 2, shadowY: -1, shadowBlur: 4, shadowColor: '#f00', shadowOpacity: 0.5, glow: true, glowBlur: 5, glowColor: '#00ff80', glowOpacity: 1.7 },
      mmpx,
    )
    expect(shadows).toEqual([
      { x: 0, y: 0, blur: 10, color: 'rgba(0,255,128,1)' },
      { x: 4, y: -2, blur: 8, color: 'rgba(255,0,0,0.5)' },
    ])
  })

  it('uses the stored defaults and keeps colour texts it cannot read', () => {
    expect(effectShadows({ shadow: true }, mmpx)).toEqual([{ x: 2, y: 2, blur: 3, color: 'rgba(0,0,0,0.35)' }])
    expect(effectShadows({ shadow: true, shadowColor: 'red', shadowOpacity: 0.123456 }, mmpx)[0].color).toBe('red')
    expect(effectShadows({ shadow: true, shadowColor: '#123456', shadowOpacity: 0.123456 }, mmpx)[0].color).toBe('rgba(18,52,86,0.123)')
  })

  it('a glow without a stored blur uses the slider default; a blur of 0 draws none', () => {
    expect(effectShadows({ glow: true }, mmpx)).toEqual([{ x: 0, y: 0, blur: 6, color: 'rgba(51,112,255,0.8)' }])
    expect(effectShadows({ glow: true, glowBlur: 0 }, mmpx)).toEqual([])
    expect(effectShadows({ glow: false, shadow: false }, mmpx)).toEqual([])
  })

  it('writes the whole CSS with the blur relative to the image height', () => {
    expect(effectCss({ contrast: 1.5, blur: 0.05, shadow: true }, mmpx, 200)).toBe('contrast(1.5) blur(10px) drop-shadow(2px 2px 3px rgba(0,0,0,0.35))')
    expect(effectCss({}, mmpx, 200)).toBe('')
  })
})

describe('rendering keys', () => {
  it.each([
    [null, null, 'abc|0,0,1,1|'],
    [[0, 0, 1, 1], { shadow: true }, 'abc|0,0,1,1|'],
    [[0.123456, 0.2, 0.87654321, 1], null, 'abc|0.1235,0.2,0.8765,1|'],
    [null, { brightness: 1.23456 }, 'abc|0,0,1,1|1.235,1,1,0,0'],
    [[0.5, 0, 0.1, 1], { grayscale: 1, blur: 0.0123 }, 'abc|0.1,0,0.5,1|1,1,1,1,0.012'],
  ])('crop %j, effect %j: %s', (crop, effect, key) => {
    expect(renderingKey('abc', crop, effect)).toBe(key)
  })
})
