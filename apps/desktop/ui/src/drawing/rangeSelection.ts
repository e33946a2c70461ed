// The range dialog's geometry: selections, the stage's zoom and pan, and screen to drawing units.
import type { View } from './drawingView'
import type { Box } from './types'

export type DrawingWindow = [number, number, number, number]

export interface StageState {
  zoom: number
  panX: number
  panY: number
}

export const ZOOM_STEP = 1.15
export const MIN_ZOOM = 0.2
export const MAX_ZOOM = 20
/** A rubber band narrower or lower than this (pixels) selects nothing. */
export const MIN_BAND = 4

/** A stored window of four finite numbers as minimum and maximum corners, else null. */
export function normaliseWindow(value: unknown): DrawingWindow | null {
  if (!Array.isArray(value) || value.length !== 4) return null
  const n = value.map(Number)
  if (!n.every(Number.isFinite)) return null
  return [Math.min(n[0], n[2]), Math.min(n[1], n[3]), Math.max(n[0], n[2]), Math.max(n[1], n[3])]
}

export const windowBox = ([minX, minY, maxX, maxY]: DrawingWindow): Box => ({ minX, minY, maxX, maxY })

/** A point of the view element (pixels) back through pan, zoom and view into drawing units. */
export function toDrawing(x: number, y: number, stage: StageState, view: View): { x: number; y: number } {
  const ux = (x - stage.panX) / stage.zoom
  const uy = (y - stage.panY) / stage.zoom
  return { x: (ux - view.tx) / view.scale, y: (view.ty - uy) / view.scale }
}

/** A drawing point on the unzoomed stage (pixels). */
export const toStage = (x: number, y: number, view: View) => ({ x: x * view.scale + view.tx, y: -y * view.scale + view.ty })

/** The window a rubber band from (x0, y0) to (x1, y1) selects, or null when it is too small. */
export function bandWindow(x0: number, y0: number, x1: number, y1: number, stage: StageState, view: View): DrawingWindow | null {
  if (Math.abs(x1 - x0) < MIN_BAND || Math.abs(y1 - y0) < MIN_BAND) return null
  const a = toDrawing(x0, y0, stage, view)
  const b = toDrawing(x1, y1, stage, view)
  return [Math.min(a.x, b.x), Math.min(a.y, b.y), Math.max(a.x, b.x), Math.max(a.y, b.y)]
}

/** One wheel step in (`inward`) or out, keeping the point (x, y) of the view element in place. */
export function zoomAt(stage: StageState, x: number, y: number, inward: boolean): StageState {
  const zoom = Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, inward ? stage.zoom * ZOOM_STEP : stage.zoom / ZOOM_STEP))
  const k = zoom / stage.zoom
  return { zoom, panX: x - (x - stage.panX) * k, panY: y - (y - stage.panY) * k }
}

/** "已框选 12.0 × 3.5（图纸单位）" or "未框选". */
export function selectionLabel(selection: DrawingWindow | null): string {
  if (!selection) return '未框选'
  return `已框选 ${(selection[2] - selection[0]).toFixed(1)} × ${(selection[3] - selection[1]).toFixed(1)}（图纸单位）`
}
