// The pattern line segments of a hatch, spanning the box of its loops.
import type { HatchPrimitive, Point } from './types'

/** Families needing more lines than this draw none. */
const MAX_LINES = 10000

export function hatchSegments(hatch: HatchPrimitive): [Point, Point][] {
  let minX = Infinity
  let minY = Infinity
  let maxX = -Infinity
  let maxY = -Infinity
  for (const loop of hatch.loops)
    for (const p of loop) {
      minX = Math.min(minX, p.x)
      minY = Math.min(minY, p.y)
      maxX = Math.max(maxX, p.x)
      maxY = Math.max(maxY, p.y)
    }
  if (!(minX <= maxX)) return []
  const corners = [
    [minX, minY],
    [maxX, minY],
    [maxX, maxY],
    [minX, maxY],
  ]
  const out: [Point, Point][] = []
  for (const family of hatch.lines) {
    if (!(family.spacing > 0.000000001)) continue
    const dx = Math.cos(family.angle)
    const dy = Math.sin(family.angle)
    const nx = -dy
    const ny = dx
    let minD = Infinity
    let maxD = -Infinity
    let minN = Infinity
    let maxN = -Infinity
    for (const [x, y] of corners) {
      const rx = x - family.baseX
      const ry = y - family.baseY
      const d = rx * dx + ry * dy
      const n = rx * nx + ry * ny
      minD = Math.min(minD, d)
      maxD = Math.max(maxD, d)
      minN = Math.min(minN, n)
      maxN = Math.max(maxN, n)
    }
    const first = Math.ceil(minN / family.spacing)
    const last = Math.floor(maxN / family.spacing)
    if (last - first + 1 > MAX_LINES) continue
    for (let k = first; k <= last; k++) {
      const ox = family.baseX + nx * k * family.spacing
      const oy = family.baseY + ny * k * family.spacing
      out.push([
        { x: ox + dx * minD, y: oy + dy * minD },
        { x: ox + dx * maxD, y: oy + dy * maxD },
      ])
    }
  }
  return out
}
