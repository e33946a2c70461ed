import type { ImageEffect } from '../model/types'

/**
 * The glow blur a switched-on glow uses while none is stored. The ribbon's
 * blur slider shows this value for such a glow, so the two agree.
 */
export const DEFAULT_GLOW_BLUR_MM = 3

const NEUTRAL_EPS = 0.001

const num = (value: unknown, fallback: number): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback

/** The filter values of an effect, neutral where a key is missing. */
export function filterValues(effect: ImageEffect | null | undefined) {
  return {
    brightness: num(effect?.brightness, 1),
    contrast: num(effect?.contrast, 1),
    saturate: num(effect?.saturate, 1),
    grayscale: num(effect?.grayscale, 0),
    blur: num(effect?.blur, 0),
  }
}

export function hasImageFilters(effect: ImageEffect | null | undefined): boolean {
  if (!effect) return false
  const f = filterValues(effect)
  return (
    Math.abs(f.brightness - 1) > NEUTRAL_EPS ||
    Math.abs(f.contrast - 1) > NEUTRAL_EPS ||
    Math.abs(f.saturate - 1) > NEUTRAL_EPS ||
    f.grayscale > NEUTRAL_EPS ||
    f.blur > NEUTRAL_EPS
  )
}

const round = (v: number, digits: number): number => {
  const p = 10 ** digits
  return Math.round(v * p) / p
}

/** CSS filter text of an effect with the blur given in pixels; empty without filters. */
export function effectFilterCss(effect: ImageEffect | null | undefined, blurPx: number): string {
  if (!hasImageFilters(effect)) return ''
  const f = filterValues(effect)
  const parts: string[] = []
  if (Math.abs(f.brightness - 1) > NEUTRAL_EPS) parts.push(`brightness(${f.brightness})`)
  if (Math.abs(f.contrast - 1) > NEUTRAL_EPS) parts.push(`contrast(${f.contrast})`)
  if (Math.abs(f.saturate - 1) > NEUTRAL_EPS) parts.push(`saturate(${f.saturate})`)
  if (f.grayscale > NEUTRAL_EPS) parts.push(`grayscale(${Math.min(1, Math.max(0, f.grayscale))})`)
  if (blurPx > 0.05) parts.push(`blur(${round(blurPx, 2)}px)`)
  return parts.join(' ')
}

/** One drop shadow in pixels. */
export interface ImageShadow {
  x: number
  y: number
  blur: number
  color: string
}

/** A "#rgb" or "#rrggbb" colour with the opacity as rgba; other colour texts as they are. */
export function colourWithOpacity(colour: string, opacity: number): string {
  const hex = /^#([0-9a-f]{3}|[0-9a-f]{6})$/i.exec(colour.trim())
  if (!hex) return colour
  const digits = hex[1].length === 3 ? [...hex[1]].map((d) => d + d).join('') : hex[1]
  const [r, g, b] = [0, 2, 4].map((i) => parseInt(digits.slice(i, i + 2), 16))
  const alpha = round(Math.min(1, Math.max(0, opacity)), 3)
  return `rgba(${r},${g},${b},${alpha})`
}

const text = (value: unknown, fallback: string): string => (typeof value === 'string' && value ? value : fallback)

/** The glow (first) and the drop shadow of an effect, in pixels. */
export function effectShadows(effect: ImageEffect | null | undefined, mmpx: (mm: number) => number): ImageShadow[] {
  const out: ImageShadow[] = []
  if (!effect) return out
  if (effect.glow === true) {
    const blur = num(effect.glowBlur, DEFAULT_GLOW_BLUR_MM)
    if (blur > 0) {
      out.push({ x: 0, y: 0, blur: mmpx(blur), color: colourWithOpacity(text(effect.glowColor, '#3370ff'), num(effect.glowOpacity, 0.8)) })
    }
  }
  if (effect.shadow === true) {
    out.push({
      x: mmpx(num(effect.shadowX, 1)),
      y: mmpx(num(effect.shadowY, 1)),
      blur: mmpx(num(effect.shadowBlur, 1.5)),
      color: colourWithOpacity(text(effect.shadowColor, '#000000'), num(effect.shadowOpacity, 0.35)),
    })
  }
  return out
}

/** The whole CSS filter of an image shown `heightPx` high: filters, then one drop-shadow per shadow. */
export function effectCss(effect: ImageEffect | null | undefined, mmpx: (mm: number) => number, heightPx: number): string {
  const parts: string[] = []
  const filter = effectFilterCss(effect, filterValues(effect).blur * heightPx)
  if (filter) parts.push(filter)
  for (const s of effectShadows(effect, mmpx)) parts.push(`drop-shadow(${round(s.x, 2)}px ${round(s.y, 2)}px ${round(s.blur, 2)}px ${s.color})`)
  return parts.join(' ')
}
