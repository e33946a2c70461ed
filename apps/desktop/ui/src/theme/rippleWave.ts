// The mode change's ripple: a wavy outline that grows from the pointer, and the displacement
// image that bends the new view along the wave front.

export const RIPPLE_MS = 720
export const RIPPLE_FRAMES = 24
export const RIPPLE_POINTS = 120
export const WAVE_FILTER_ID = 'rovel-wave-filter'
export const WAVE_IMAGE_SIZE = 256

/** 1.02 times the distance from the pointer to the farthest window corner. */
export function rippleRadius(pointer: { x: number; y: number }, view: { width: number; height: number }): number {
  return 1.02 * Math.hypot(Math.max(pointer.x, view.width - pointer.x), Math.max(pointer.y, view.height - pointer.y))
}

const px = (v: number) => `${(Math.round(v * 10) / 10).toFixed(1)}px`

/** The clip polygon at time t (0 … 1): 120 points around the pointer on a wobbling circle. */
export function ripplePolygon(pointer: { x: number; y: number }, R: number, t: number): string {
  const r = R * (1 - (1 - t) ** 3)
  const A = 0.12 * Math.sin(Math.PI * t)
  const phi = 2.8 * Math.PI * t
  const points: string[] = []
  for (let k = 0; k < RIPPLE_POINTS; k++) {
    const a = (k / RIPPLE_POINTS) * 2 * Math.PI
    const d = r * (1 + A * Math.sin(5 * a + phi) + 0.45 * A * Math.sin(9 * a - 1.4 * phi))
    points.push(`${px(pointer.x + d * Math.cos(a))} ${px(pointer.y + d * Math.sin(a))}`)
  }
  return `polygon(${points.join(', ')})`
}

/** The 24 key frames of the clip path. */
export function rippleKeyframes(pointer: { x: number; y: number }, R: number): { clipPath: string }[] {
  return Array.from({ length: RIPPLE_FRAMES }, (_, i) => ({ clipPath: ripplePolygon(pointer, R, i / (RIPPLE_FRAMES - 1)) }))
}

/** RGBA pixels of the displacement map: a ring of outward push around radius 0.82. */
export function waveImagePixels(size = WAVE_IMAGE_SIZE): Uint8ClampedArray {
  const out = new Uint8ClampedArray(size * size * 4)
  for (let y = 0; y < size; y++) {
    for (let x = 0; x < size; x++) {
      const u = (x - 127.5) / 127.5
      const v = (y - 127.5) / 127.5
      const d = Math.hypot(u, v) || 1
      const w = Math.sin((d - 0.82) * 26) * Math.exp(-(((d - 0.82) / 0.1) ** 2))
      const i = (y * size + x) * 4
      out[i] = Math.round((0.5 + 0.5 * (u / d) * w) * 255)
      out[i + 1] = Math.round((0.5 + 0.5 * (v / d) * w) * 255)
      out[i + 2] = 128
      out[i + 3] = 255
    }
  }
  return out
}

/** The filter image's side and the displacement scale at time t of the ripple. */
export function waveFrame(t: number, R: number): { side: number | null; scale: number } {
  const c = Math.min(1, Math.max(0, t))
  const e = 1 - (1 - c) ** 3
  const side = (2 * R * e) / 0.82
  return { side: side > 1 ? side : null, scale: 56 * Math.sin(Math.PI * c) }
}
