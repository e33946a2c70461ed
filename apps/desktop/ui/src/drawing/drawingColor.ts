// ACI colour numbers to CSS colours, and the colour schemes' backgrounds.
import { hslToRgb } from '../theme/colors'

export type DrawingScheme = 'light' | 'dark' | 'monochrome'

export const SCHEMES: { value: DrawingScheme; label: string }[] = [
  { value: 'light', label: '浅色底' },
  { value: 'dark', label: '深色底' },
  { value: 'monochrome', label: '黑白' },
]

export const schemeBackground = (scheme: DrawingScheme) => (scheme === 'dark' ? '#1e1e1e' : '#ffffff')

const BASIC: [number, number, number][] = [
  [255, 0, 0],
  [255, 255, 0],
  [0, 255, 0],
  [0, 255, 255],
  [0, 0, 255],
  [255, 0, 255],
  [255, 255, 255],
  [128, 128, 128],
  [192, 192, 192],
]

const rgb = (r: number, g: number, b: number) => `rgb(${Math.round(r)}, ${Math.round(g)}, ${Math.round(b)})`

/** The CSS colour an ACI number is drawn in. */
export function drawingColor(aci: number, dark: boolean, monochrome: boolean): string {
  if (monochrome) return '#000000'
  if (aci === 7 || aci === 0 || aci === 256) return dark ? '#ffffff' : '#000000'
  if (aci >= 1 && aci <= 9) {
    if (aci === 5 && dark) return rgb(92, 142, 255)
    return rgb(...BASIC[aci - 1])
  }
  if (aci >= 250) {
    const grey = Math.min(255, Math.round(((aci - 249) / 6) * 255))
    const value = dark ? Math.round(140 + (grey / 255) * 115) : grey
    return rgb(value, value, value)
  }
  const o = Math.max(0, aci - 10)
  const hue = ((Math.floor(o / 10) * 15) % 360) / 360
  const lightness = dark ? 0.42 + ((o % 10) / 9) * 0.46 : 0.12 + ((o % 10) / 9) * 0.76
  const { r, g, b } = hslToRgb(hue, 1, lightness)
  return rgb(r, g, b)
}
