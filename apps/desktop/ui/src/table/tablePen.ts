import type { Orientation } from './tableGrid'

export type PenMode = 'draw' | 'erase'

/** The grid as the pen sees it: line positions in mm from the grid's top-left corner. */
export interface PenGrid {
  /** Column boundaries, columns + 1 positions. */
  colX: readonly number[]
  /** Row boundaries, rows + 1 positions. */
  rowY: readonly number[]
  /** Screen pixels per mm. */
  pxPerMm: number
}

export interface PenPoint {
  x: number
  y: number
}

/** What a finished pen stroke asks of the grid: a line to erase or draw along, or a band to split. */
export interface PenStroke {
  orient: Orientation
  /** An existing grid line (1 … count − 1)… */
  index?: number
  /** …or the row or column a new line splits, with the mm above (left of) and below (right of) it. */
  band?: number
  keep?: number
  rest?: number
  from: number
  to: number
}

/** The band containing a position: the last boundary not after it, clamped to the grid. */
export function bandAt(lines: readonly number[], v: number): number {
  let i = 0
  while (i < lines.length - 2 && v >= lines[i + 1]) i++
  return i
}

/**
 * Reads a pen stroke: at least 4 px long on one axis, horizontal when not taller than wide. It
 * snaps to the nearest inner line when erasing, when close to it, or when the band would be left
 * with a part under 1 mm; otherwise it splits the band it ends in. Undefined for a short stroke.
 */
export function readPenStroke(grid: PenGrid, start: PenPoint, end: PenPoint, mode: PenMode): PenStroke | undefined {
  const dx = Math.abs(end.x - start.x) * grid.pxPerMm
  const dy = Math.abs(end.y - start.y) * grid.pxPerMm
  if (Math.max(dx, dy) < 4) return undefined
  const orient: Orientation = dx >= dy ? 'h' : 'v'
  const lines = orient === 'h' ? grid.rowY : grid.colX
  const across = orient === 'h' ? grid.colX : grid.rowY
  if (lines.length < 2 || across.length < 2) return undefined
  const at = orient === 'h' ? (start.y + end.y) / 2 : (start.x + end.x) / 2
  const endAt = orient === 'h' ? end.y : end.x
  const band = bandAt(lines, endAt)
  const a = bandAt(across, orient === 'h' ? start.x : start.y)
  const b = bandAt(across, orient === 'h' ? end.x : end.y)
  const from = Math.min(a, b)
  const to = Math.max(a, b)

  let nearest = -1
  for (let i = 1; i < lines.length - 1; i++) if (nearest < 0 || Math.abs(lines[i] - at) < Math.abs(lines[nearest] - at)) nearest = i
  const bandPx = (lines[band + 1] - lines[band]) * grid.pxPerMm
  const snapPx = Math.min(8, Math.max(2, bandPx / 4))
  const keep = at - lines[band]
  const rest = lines[band + 1] - at
  const close = nearest > 0 && Math.abs(lines[nearest] - at) * grid.pxPerMm <= snapPx
  if (nearest > 0 && (mode === 'erase' || close || keep < 1 || rest < 1)) return { orient, index: nearest, from, to }
  if (keep < 1 || rest < 1) return undefined
  return { orient, band, keep, rest, from, to }
}
