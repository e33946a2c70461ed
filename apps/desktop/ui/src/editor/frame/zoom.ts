export const MIN_ZOOM = 0.25
export const MAX_ZOOM = 2

/** A zoom value as stored: rounded to 0.01 and kept within 0.25 to 2. */
export function clampZoom(z: number): number {
  if (!Number.isFinite(z)) return 1
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, Math.round(z * 100) / 100))
}

/** The zoom at which the widest and the tallest laid-out page fit the visible canvas. */
export function fitZoom(view: { width: number; height: number }, pages: readonly { w: number; h: number }[]): number {
  const pxPerMm = 96 / 25.4
  const aw = view.width - 22
  const ah = view.height - 80
  const pw = Math.max(1, ...pages.map((p) => p.w * pxPerMm))
  const ph = Math.max(1, ...pages.map((p) => p.h * pxPerMm))
  const z = Math.floor(Math.min(aw / pw, ah / ph) * 100) / 100
  return Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, z))
}
