/** A crop as fractions of the full picture: left, top, right, bottom. */
export type ImageCrop = [number, number, number, number]

/** Narrower or lower than this counts as no crop. */
const MIN_CROP = 0.005

const clamp01 = (v: number): number => Math.min(1, Math.max(0, v))

/**
 * The crop in its ordered, clamped form, or null when there is none: a crop
 * that is not four finite numbers, that is too thin, or that keeps the whole
 * picture.
 */
export function normaliseCrop(crop: unknown): ImageCrop | null {
  if (!Array.isArray(crop) || crop.length < 4) return null
  const values = crop.slice(0, 4)
  if (!values.every((v) => typeof v === 'number' && Number.isFinite(v))) return null
  const [a, b, c, d] = values as number[]
  const left = clamp01(Math.min(a, c))
  const right = clamp01(Math.max(a, c))
  const top = clamp01(Math.min(b, d))
  const bottom = clamp01(Math.max(b, d))
  if (right - left < MIN_CROP || bottom - top < MIN_CROP) return null
  if (left <= 0 && top <= 0 && right >= 1 && bottom >= 1) return null
  return [left, top, right, bottom]
}

/** The crop region in picture pixels; the whole picture without a crop. */
export function cropRegion(crop: ImageCrop | null, width: number, height: number): { x: number; y: number; w: number; h: number } {
  if (!crop) return { x: 0, y: 0, w: width, h: height }
  const [left, top, right, bottom] = crop
  return {
    x: Math.round(left * width),
    y: Math.round(top * height),
    w: Math.max(1, Math.round((right - left) * width)),
    h: Math.max(1, Math.round((bottom - top) * height)),
  }
}
