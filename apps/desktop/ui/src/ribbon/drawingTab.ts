// What the drawing and image tab computes: sizes in centimetres, the effect controls with their
// ranges, and the batching of slider changes into one effect change per pause.
import type { ImageEffect } from '../model/types'
import { DEFAULT_GLOW_BLUR_MM } from '../images/effects'
import { roundTo } from '../model/coerce'

/** A block length in mm shown in cm with two decimals. */
export const cmOf = (mm: number): number => roundTo((Number.isFinite(mm) ? mm : 0) / 10, 2)

/** A length entered in cm stored in mm, rounded to 0.1 mm. */
export const mmOfCm = (cm: number): number => roundTo(cm * 10, 1)

export interface EffectSlider {
  key: keyof ImageEffect & string
  label: string
  min: number
  max: number
  step: number
  /** The value shown while the effect has none. */
  neutral: number
}

export const FILTER_SLIDERS: readonly EffectSlider[] = [
  { key: 'brightness', label: '亮度', min: 0.2, max: 2, step: 0.05, neutral: 1 },
  { key: 'contrast', label: '对比度', min: 0.2, max: 2, step: 0.05, neutral: 1 },
  { key: 'saturate', label: '饱和度', min: 0, max: 2, step: 0.05, neutral: 1 },
  { key: 'grayscale', label: '灰度', min: 0, max: 1, step: 0.05, neutral: 0 },
  { key: 'blur', label: '模糊', min: 0, max: 0.2, step: 0.005, neutral: 0 },
]

export const SHADOW_SLIDERS: readonly EffectSlider[] = [
  { key: 'shadowOpacity', label: '不透明度', min: 0, max: 1, step: 0.05, neutral: 0.35 },
  { key: 'shadowX', label: '水平偏移', min: -20, max: 20, step: 0.5, neutral: 1 },
  { key: 'shadowY', label: '垂直偏移', min: -20, max: 20, step: 0.5, neutral: 1 },
  { key: 'shadowBlur', label: '模糊', min: 0, max: 12, step: 0.5, neutral: 1.5 },
]

export const GLOW_SLIDERS: readonly EffectSlider[] = [
  { key: 'glowOpacity', label: '不透明度', min: 0, max: 1, step: 0.05, neutral: 0.8 },
  // A glow without a stored blur is drawn with the default blur, and the slider shows that one.
  { key: 'glowBlur', label: '模糊', min: 0, max: 16, step: 0.5, neutral: DEFAULT_GLOW_BLUR_MM },
]

export const DEFAULT_COLOURS = { shadowColor: '#000000', glowColor: '#3370ff' } as const

/** The value a slider shows for an effect. */
export function sliderValue(effect: ImageEffect | null | undefined, slider: EffectSlider): number {
  const v = effect?.[slider.key]
  return typeof v === 'number' && Number.isFinite(v) ? v : slider.neutral
}

/**
 * Collects slider changes and sends them together `delay` ms after the last one; `flush` sends
 * what is pending at once (a released slider, another change, the tab going away).
 */
export function createEffectBatcher(send: (patch: Partial<ImageEffect>) => void, delay = 80) {
  let pending: Partial<ImageEffect> | null = null
  let timer: ReturnType<typeof setTimeout> | null = null
  const flush = () => {
    if (timer !== null) clearTimeout(timer)
    timer = null
    const out = pending
    pending = null
    if (out) send(out)
  }
  return {
    /** A slider moved: the value waits for the pause. */
    set(patch: Partial<ImageEffect>) {
      pending = { ...(pending ?? {}), ...patch }
      if (timer !== null) clearTimeout(timer)
      timer = setTimeout(flush, delay)
    },
    /** The pending value of a key, if one waits. */
    pendingValue: (key: string): unknown => pending?.[key],
    flush,
    /** A switch, colour or number: pending slider values first, then this at once. */
    now(patch: Partial<ImageEffect>) {
      flush()
      send(patch)
    },
  }
}
