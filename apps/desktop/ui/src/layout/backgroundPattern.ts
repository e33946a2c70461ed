import type { SceneTarget } from './scene'

export const DEFAULT_PATTERN_COLOR = '#8c8c8c'
const DENSE = new Set(['dotDense', 'diagDense', 'gridDense'])
const KEYS = new Set(['dot', 'grid', 'h', 'v', 'diag', 'diag2', 'cross', ...DENSE])

interface Box {
  w: number
  h: number
  r: number
}

/** Inside the rounded rectangle [0, w] x [0, h] with corner radius r. */
function inside(box: Box, x: number, y: number): boolean {
  const eps = 1e-6
  if (x < -eps || y < -eps || x > box.w + eps || y > box.h + eps) return false
  if (box.r <= 0) return true
  const cx = x < box.r ? box.r : x > box.w - box.r ? box.w - box.r : null
  const cy = y < box.r ? box.r : y > box.h - box.r ? box.h - box.r : null
  if (cx === null || cy === null) return true
  return Math.hypot(x - cx, y - cy) <= box.r + 0.000001
}

/** Parameter range of the segment inside [0, w] x [0, h] (parametric clipping), or null. */
function clipToRect(box: Box, x0: number, y0: number, x1: number, y1: number): [number, number] | null {
  let t0 = 0
  let t1 = 1
  const dx = x1 - x0
  const dy = y1 - y0
  const edges: [number, number][] = [
    [-dx, x0],
    [dx, box.w - x0],
    [-dy, y0],
    [dy, box.h - y0],
  ]
  for (const [p, q] of edges) {
    if (p === 0) {
      if (q < 0) return null
      continue
    }
    const t = q / p
    if (p < 0) t0 = Math.max(t0, t)
    else t1 = Math.min(t1, t)
    if (t0 > t1) return null
  }
  return [t0, t1]
}

/** The pieces of a segment that lie inside the rounded rectangle, as point pairs. */
export function clipSegment(box: Box, x0: number, y0: number, x1: number, y1: number): [number, number, number, number][] {
  const range = clipToRect(box, x0, y0, x1, y1)
  if (!range) return []
  const dx = x1 - x0
  const dy = y1 - y0
  const cuts = [range[0], range[1]]
  if (box.r > 0) {
    const centres = [
      [box.r, box.r],
      [box.w - box.r, box.r],
      [box.r, box.h - box.r],
      [box.w - box.r, box.h - box.r],
    ]
    const a = dx * dx + dy * dy
    for (const [cx, cy] of centres) {
      const fx = x0 - cx
      const fy = y0 - cy
      const b = 2 * (fx * dx + fy * dy)
      const c = fx * fx + fy * fy - box.r * box.r
      const disc = b * b - 4 * a * c
      if (a === 0 || disc < 0) continue
      const root = Math.sqrt(disc)
      for (const t of [(-b - root) / (2 * a), (-b + root) / (2 * a)]) if (t > range[0] && t < range[1]) cuts.push(t)
    }
    cuts.sort((p, q) => p - q)
  }
  // Neighbouring kept pieces (split where the line only touches a circle) are joined again.
  const kept: [number, number][] = []
  for (let i = 0; i + 1 < cuts.length; i++) {
    const [ta, tb] = [cuts[i], cuts[i + 1]]
    if (tb - ta <= 1e-9) continue
    const tm = (ta + tb) / 2
    if (!inside(box, x0 + dx * tm, y0 + dy * tm)) continue
    const last = kept[kept.length - 1]
    if (last && Math.abs(last[1] - ta) <= 1e-9) last[1] = tb
    else kept.push([ta, tb])
  }
  return kept.map(([ta, tb]) => [x0 + dx * ta, y0 + dy * ta, x0 + dx * tb, y0 + dy * tb])
}

export interface PatternArea {
  x: number
  y: number
  w: number
  h: number
}

/**
 * Paints a background pattern (dots or lines of the pattern key) into a
 * rectangle less an inset, clipped to its rounded corners. Unknown keys paint
 * nothing: the caller's plain background stands.
 */
export function paintBackgroundPattern(
  target: SceneTarget,
  area: PatternArea,
  key: string,
  color: string,
  radius: number,
  mmpx: (mm: number) => number,
  inset = 0,
): void {
  if (!KEYS.has(key)) return
  const base = key.replace('Dense', '')
  const w = area.w - 2 * inset
  const h = area.h - 2 * inset
  if (w <= 1 || h <= 1) return
  const box: Box = { w, h, r: Math.max(0, Math.min(radius - inset, Math.min(w, h) / 2)) }
  const ox = area.x + inset
  const oy = area.y + inset
  const m = Math.max(3, mmpx(1.5 * (DENSE.has(key) ? 0.55 : 1)))
  const stroke = color || DEFAULT_PATTERN_COLOR
  const strokeWidth = Math.max(0.5, mmpx(0.15))

  if (base === 'dot') {
    const dot = Math.max(0.6, 0.13 * m)
    for (let cy = m / 2; cy < h; cy += m) {
      for (let cx = m / 2; cx < w; cx += m) {
        const corners: [number, number][] = [
          [cx - dot, cy - dot],
          [cx + dot, cy - dot],
          [cx - dot, cy + dot],
          [cx + dot, cy + dot],
        ]
        if (!corners.every(([x, y]) => inside(box, x, y))) continue
        target.add({ tag: 'Ellipse', x: ox + cx - dot, y: oy + cy - dot, width: 2 * dot, height: 2 * dot, fill: stroke })
      }
    }
    return
  }

  const segments: [number, number, number, number][] = []
  if (base === 'grid' || base === 'h') for (let y = m; y < h; y += m) segments.push([0, y, w, y])
  if (base === 'grid' || base === 'v') for (let x = m; x < w; x += m) segments.push([x, 0, x, h])
  if (base === 'diag' || base === 'cross') for (let x = -h; x <= w; x += m) segments.push([x, 0, x + h, h])
  if (base === 'diag2' || base === 'cross') for (let x = 0; x <= w + h; x += m) segments.push([x, 0, x - h, h])
  for (const [x0, y0, x1, y1] of segments) {
    for (const [a, b, c, d] of clipSegment(box, x0, y0, x1, y1)) {
      target.add({ tag: 'Line', points: [ox + a, oy + b, ox + c, oy + d], stroke, strokeWidth })
    }
  }
}
