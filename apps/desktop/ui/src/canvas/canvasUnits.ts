// Screen pixels per millimetre at a zoom, and the zoom rules the canvas and its status bar share.

export const PX_PER_MM = 96 / 25.4
export const MIN_SCALE = 0.25
export const MAX_SCALE = 2
/** Room for the vertical ruler at the left of the document area. */
export const RULER_ROOM = 22

export const pxPerMm = (scale: number) => PX_PER_MM * scale

/** A zoom kept to two decimals within 25 % to 200 %. */
export function clampScale(value: number): number {
  if (!Number.isFinite(value)) return 1
  return Math.min(MAX_SCALE, Math.max(MIN_SCALE, Math.round(value * 100) / 100))
}

export function fitWidthScale(containerWidth: number, widestMm: number): number {
  return clampScale(Math.round(((containerWidth - 48) / (Math.max(1, widestMm) * PX_PER_MM)) * 100) / 100)
}

/** The zoom that shows the widest and tallest page whole; floored, not rounded. */
export function fitPageScale(containerWidth: number, containerHeight: number, widestMm: number, tallestMm: number): number {
  const a = Math.max(1, containerWidth - RULER_ROOM)
  const b = Math.max(1, containerHeight - 80)
  const fit = Math.min(a / (Math.max(1, widestMm) * PX_PER_MM), b / (Math.max(1, tallestMm) * PX_PER_MM))
  return Math.min(MAX_SCALE, Math.max(MIN_SCALE, Math.floor(fit * 100) / 100))
}

/** One Ctrl+wheel step: wheel up zooms in by 0.1; null when the zoom would not change. */
export function wheelScale(scale: number, deltaY: number): number | null {
  if (deltaY === 0) return null
  const next = clampScale(scale + (deltaY < 0 ? 0.1 : -0.1))
  return next === scale ? null : next
}

/**
 * The scroll offsets that keep document point `mm` under the pointer after a zoom: `offset` is the
 * pointer's position in the re-rendered document rectangle, `scroll` the current offsets.
 */
export function anchoredScroll(
  mm: { x: number; y: number },
  scale: number,
  offset: { x: number; y: number },
  scroll: { left: number; top: number },
): { left: number; top: number } {
  return { left: scroll.left + mm.x * pxPerMm(scale) - offset.x, top: scroll.top + mm.y * pxPerMm(scale) - offset.y }
}

export const ZOOM_PRESETS = [25, 50, 75, 100, 125, 150, 200]
