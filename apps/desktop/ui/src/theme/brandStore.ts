// The branding served as "/brand.json"; defaults stand until it loads, and stay when it cannot be read.
import { defineStore } from 'pinia'
import { ref } from 'vue'

export interface Brand {
  code: string
  productName: string
  shortName: string
  vendor: string
  companyName: string
  website: string
  logoUrl: string
  themeColor: string
  themeColorDark: string
  carouselLight: string[]
  carouselDark: string[]
  // Contact rows and the data-exchange line of the About dialog.
  phone: string
  email: string
  address: string
  exchangeFeature: string
}

export const DEFAULT_BRAND: Brand = {
  code: 'zanrel',
  productName: 'Tarnvale',
  shortName: 'Tarnvale',
  vendor: '',
  companyName: '',
  website: '',
  logoUrl: '',
  themeColor: '#2f6bff',
  themeColorDark: '',
  carouselLight: [],
  carouselDark: [],
  phone: '',
  email: '',
  address: '',
  exchangeFeature: '数据交换：可与企业的其他系统交换工艺数据。',
}

/** The defaults with every known key of the served `brand` object laid over them. */
export function mergeBrand(json: unknown): Brand {
  const out: Brand = { ...DEFAULT_BRAND }
  const brand = (json as { brand?: unknown } | null)?.brand
  if (typeof brand !== 'object' || brand === null) return out
  for (const [key, value] of Object.entries(brand)) {
    if (key in out) (out as unknown as Record<string, unknown>)[key] = value
  }
  return out
}

export function pageTitleOf(brand: Brand): string {
  return brand.companyName ? `${brand.productName} - ${brand.companyName}` : brand.productName
}

export const useBrandStore = defineStore('brand', () => {
  const brand = ref<Brand>({ ...DEFAULT_BRAND })
  async function load(): Promise<void> {
    try {
      const response = await fetch('/brand.json', { cache: 'no-store' })
      brand.value = mergeBrand(await response.json())
    } catch {
      // Unreadable branding leaves the defaults.
    }
    document.title = pageTitleOf(brand.value)
  }
  return { brand, load }
})
