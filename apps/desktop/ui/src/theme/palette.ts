// The twelve colour keys of the theme and the palettes of the plain and tinted modes.
import { hslToHex, mix, normaliseColor, parseColor, rgbToHsl } from './colors'

export const COLOR_KEYS = [
  'page', 'surface', 'side', 'header', 'overlay', 'text', 'border', 'mask',
  'danger', 'success', 'warning', 'info',
] as const
export type ColorKey = (typeof COLOR_KEYS)[number]
export type Palette = Record<ColorKey, string>

export const COLOR_LABELS: Record<ColorKey, string> = {
  page: '页面底', surface: '卡片面', side: '侧栏底', header: '顶栏底', overlay: '弹层底', text: '文字',
  border: '边框', mask: '遮罩', danger: '危险', success: '成功', warning: '警告', info: '信息',
}

export const LIGHT_PALETTE: Palette = {
  page: '#ffffff', surface: '#ffffff', side: '#ffffff', header: '#ffffff', overlay: '#ffffff', text: '#303133',
  border: '#dcdfe6', mask: '#ffffff', danger: '#f56c6c', success: '#67c23a', warning: '#e6a23c', info: '#909399',
}

export const DARK_PALETTE: Palette = {
  page: '#0a0a0a', surface: '#141414', side: '#141414', header: '#141414', overlay: '#1d1e1f', text: '#e5eaf3',
  border: '#4c4d4f', mask: '#000000', danger: '#f56c6c', success: '#67c23a', warning: '#e6a23c', info: '#909399',
}

export const PRIMARY_SWATCHES = ['#2f6bff', '#0f9bd6', '#0aa06e', '#f59a23', '#f04b4b', '#8b5cf6']

const FALLBACK_PRIMARY = '#2f6bff'

/** Dark palette whose backgrounds take the primary colour's hue; `level` 0..100. */
export function tintDarkPalette(primary: string, level: number): Palette {
  const rgb = parseColor(primary) ?? { r: 47, g: 107, b: 255 }
  const { h, s: sat } = rgbToHsl(rgb)
  const s = level / 100
  const k = 0.4 + 1.2 * s
  const S = (c: number) => Math.min(0.5, Math.max(0, sat * c * k))
  const L = (c: number) => Math.min(1, Math.max(0.004, c))
  const A = (c: number, u: number) => L(c - (s - 0.5) * 2 * u)
  return {
    ...DARK_PALETTE,
    page: hslToHex(h, S(0.55), A(0.06, 0.055)),
    surface: hslToHex(h, S(0.5), A(0.105, 0.09)),
    side: hslToHex(h, S(0.6), A(0.05, 0.04)),
    header: hslToHex(h, S(0.55), A(0.075, 0.045)),
    overlay: hslToHex(h, S(0.45), A(0.14, 0.08)),
    text: hslToHex(h, Math.min(0.28, sat * 0.3), L(0.92 + (s - 0.5) * 0.12)),
    border: hslToHex(h, S(0.5), A(0.21, 0.12)),
  }
}

/** Light palette washed with the primary colour; `level` 0..100. */
export function tintLightPalette(primary: string, level: number): Palette {
  const q = normaliseColor(primary) || FALLBACK_PRIMARY
  const s = level / 100
  const f = (a: number, b: number) => a + b * s
  return {
    ...LIGHT_PALETTE,
    page: mix('#ffffff', q, f(0.12, 0.22)),
    surface: mix('#ffffff', q, f(0.08, 0.18)),
    side: mix('#ffffff', q, f(0.18, 0.28)),
    header: mix('#ffffff', q, f(0.16, 0.26)),
    overlay: mix('#ffffff', q, f(0.04, 0.1)),
    border: mix('#dcdfe6', q, f(0.12, 0.28)),
  }
}
