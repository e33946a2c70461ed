import { describe, expect, it } from 'vitest'
import { DEFAULT_BRAND, mergeBrand, pageTitleOf } from '../../src/theme/brandStore'

describe('branding', () => {
  it('lays the served keys over the defaults and ignores unknown ones', () => {
    const brand = mergeBrand({ brand: { productName: '工艺通', themeColor: '#2ea82d', extra: 1 } })
    expect(brand).toEqual({ ...DEFAULT_BRAND, productName: '工艺通', themeColor: '#2ea82d' })
    expect(mergeBrand({ nothing: true })).toEqual(DEFAULT_BRAND)
    expect(mergeBrand(null)).toEqual(DEFAULT_BRAND)
  })

  it('titles the page with the company when there is one', () => {
    expect(pageTitleOf({ ...DEFAULT_BRAND, productName: '工艺通' })).toBe('工艺通')
    expect(pageTitleOf({ ...DEFAULT_BRAND, productName: '工艺通', companyName: '某厂' })).toBe('工艺通 - 某厂')
  })
})
