// The View tab's zoom pop-up: presets, the marked choice and the custom percentage.
import { clampZoom } from '../../editor/frame/zoom'

export const ZOOM_PRESETS = [200, 100, 75, 50, 25] as const

export const zoomPercent = (scale: number): number => Math.round(scale * 100)

/** The marked choice: the preset at the current zoom, else "custom". */
export function markedZoom(scale: number): number | 'custom' {
  const p = zoomPercent(scale)
  return (ZOOM_PRESETS as readonly number[]).includes(p) ? p : 'custom'
}

/** A percentage as a zoom factor within the zoom limits (not a number: 100 %). */
export function zoomFromPercent(percent: unknown): number {
  const n = Number(percent)
  return clampZoom(Number.isFinite(n) ? Math.round(n) / 100 : 1)
}

export const PAGE_VIEWS = [
  { value: 'single', label: '单页' },
  { value: 'double', label: '双页' },
  { value: 'multiple', label: '多页' },
] as const
