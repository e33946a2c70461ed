import type { ImageEffect } from '../model/types'
import { normaliseCrop } from './crop'
import { filterValues, hasImageFilters } from './effects'

const fixed = (v: number, digits: number): string => String(Math.round(v * 10 ** digits) / 10 ** digits)

/** The key of one rendering: asset, crop and the filters that change pixels. */
export function renderingKey(md5: string, crop: unknown, effect: ImageEffect | null | undefined): string {
  const normal = normaliseCrop(crop) ?? [0, 0, 1, 1]
  const cropPart = normal.map((v) => fixed(v, 4)).join(',')
  let effectPart = ''
  if (hasImageFilters(effect)) {
    const f = filterValues(effect)
    effectPart = [f.brightness, f.contrast, f.saturate, f.grayscale, f.blur].map((v) => fixed(v, 3)).join(',')
  }
  return `${md5}|${cropPart}|${effectPart}`
}
