// Colour texts as the theme stores and writes them: "#rrggbb" in lower case, mixes as rgb() functions.

export interface Rgb {
  r: number
  g: number
  b: number
}

const HEX = /^#?([0-9a-f]{3}|[0-9a-f]{6})$/i
const RGB_FUNCTION = /^rgba?\(\s*(-?[\d.]+)\s*[,\s]\s*(-?[\d.]+)\s*[,\s]\s*(-?[\d.]+)\s*(?:[,/]\s*[\d.]+%?\s*)?\)$/i

const channel = (n: number) => Math.min(255, Math.max(0, Math.round(n)))
const hex2 = (n: number) => channel(n).toString(16).padStart(2, '0')

export function rgbToHex({ r, g, b }: Rgb): string {
  return `#${hex2(r)}${hex2(g)}${hex2(b)}`
}

/** "#rrggbb" for a readable colour (3 or 6 hex digits, or rgb()/rgba()), else the empty text. */
export function normaliseColor(value: unknown): string {
  if (typeof value !== 'string') return ''
  const text = value.trim()
  const hex = HEX.exec(text)
  if (hex) {
    const digits = hex[1].toLowerCase()
    return '#' + (digits.length === 3 ? [...digits].map((d) => d + d).join('') : digits)
  }
  const fn = RGB_FUNCTION.exec(text)
  if (fn) {
    const [r, g, b] = [fn[1], fn[2], fn[3]].map(Number)
    if ([r, g, b].every(Number.isFinite)) return rgbToHex({ r, g, b })
  }
  return ''
}

export function parseColor(value: string): Rgb | null {
  const hex = normaliseColor(value)
  if (!hex) return null
  return { r: parseInt(hex.slice(1, 3), 16), g: parseInt(hex.slice(3, 5), 16), b: parseInt(hex.slice(5, 7), 16) }
}

/** Per-channel blend of a towards b by t, written as an rgb() function. */
export function mix(a: string, b: string, t: number): string {
  const x = parseColor(a) ?? { r: 0, g: 0, b: 0 }
  const y = parseColor(b) ?? { r: 0, g: 0, b: 0 }
  const m = (p: number, q: number) => Math.round(p * (1 - t) + q * t)
  return `rgb(${m(x.r, y.r)}, ${m(x.g, y.g)}, ${m(x.b, y.b)})`
}

export function isLightColor(value: string): boolean {
  const c = parseColor(value)
  return c !== null && 0.299 * c.r + 0.587 * c.g + 0.114 * c.b > 160
}

/** Black against a light colour, white against a dark one. */
export function contrastOf(value: string): string {
  return isLightColor(value) ? '#000000' : '#ffffff'
}

/** Relative luminance with linearised sRGB channels. */
export function relativeLuminance(value: string): number {
  const c = parseColor(value)
  if (!c) return 0
  const lin = (v: number) => {
    const s = v / 255
    return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4
  }
  return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b)
}

export function rgbToHsl({ r, g, b }: Rgb): { h: number; s: number; l: number } {
  const [R, G, B] = [r / 255, g / 255, b / 255]
  const max = Math.max(R, G, B)
  const min = Math.min(R, G, B)
  const l = (max + min) / 2
  if (max === min) return { h: 0, s: 0, l }
  const d = max - min
  const s = l > 0.5 ? d / (2 - max - min) : d / (max + min)
  let h: number
  if (max === R) h = (G - B) / d + (G < B ? 6 : 0)
  else if (max === G) h = (B - R) / d + 2
  else h = (R - G) / d + 4
  return { h: h / 6, s, l }
}

/** HSL with all three parts in 0..1 as channels in 0..255 (not rounded). */
export function hslToRgb(h: number, s: number, l: number): Rgb {
  if (s === 0) return { r: l * 255, g: l * 255, b: l * 255 }
  const q = l < 0.5 ? l * (1 + s) : l + s - l * s
  const p = 2 * l - q
  const hue = (t: number) => {
    let u = t
    if (u < 0) u += 1
    if (u > 1) u -= 1
    if (u < 1 / 6) return p + (q - p) * 6 * u
    if (u < 1 / 2) return q
    if (u < 2 / 3) return p + (q - p) * (2 / 3 - u) * 6
    return p
  }
  return { r: hue(h + 1 / 3) * 255, g: hue(h) * 255, b: hue(h - 1 / 3) * 255 }
}

/** HSL with all three parts in 0..1, written as "#rrggbb". */
export function hslToHex(h: number, s: number, l: number): string {
  return rgbToHex(hslToRgb(h, s, l))
}
