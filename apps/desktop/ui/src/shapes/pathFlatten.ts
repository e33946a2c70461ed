// Turns SVG path data into rings of straight points, so that outlines can be combined as polygons.
// Curves are sampled finely enough (0.4 mm per cubic piece, 0.06 rad per arc step) that fitting
// them again afterwards gives back smooth curves.
export type FlatPoint = [number, number]

const CUBIC_STEP_MM = 0.4
const ARC_STEP_RAD = 0.06

const TOKEN = /[MmLlHhVvCcSsQqTtAaZz]|[-+]?(?:\d+\.?\d*|\.\d+)(?:[eE][-+]?\d+)?/g

function tokenize(text: string): string[] {
  return text.match(TOKEN) ?? []
}

const isCommand = (token: string) => /^[A-Za-z]$/.test(token)

function cubicPoints(p0: FlatPoint, p1: FlatPoint, p2: FlatPoint, p3: FlatPoint): FlatPoint[] {
  const length = Math.hypot(p1[0] - p0[0], p1[1] - p0[1]) + Math.hypot(p2[0] - p1[0], p2[1] - p1[1]) + Math.hypot(p3[0] - p2[0], p3[1] - p2[1])
  const n = Math.min(96, Math.max(2, Math.ceil(length / CUBIC_STEP_MM)))
  const out: FlatPoint[] = []
  for (let i = 1; i <= n; i++) {
    const t = i / n
    const u = 1 - t
    out.push([
      u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0],
      u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1],
    ])
  }
  return out
}

function vectorAngle(ux: number, uy: number, vx: number, vy: number): number {
  const sign = ux * vy - uy * vx < 0 ? -1 : 1
  const dot = (ux * vx + uy * vy) / (Math.hypot(ux, uy) * Math.hypot(vx, vy))
  return sign * Math.acos(Math.min(1, Math.max(-1, dot)))
}

/** An elliptic arc from endpoint form, sampled in centre form (the start point excluded). */
function arcPoints(from: FlatPoint, rxIn: number, ryIn: number, rotationDeg: number, large: boolean, sweep: boolean, to: FlatPoint): FlatPoint[] {
  let rx = Math.abs(rxIn)
  let ry = Math.abs(ryIn)
  if (rx === 0 || ry === 0 || (from[0] === to[0] && from[1] === to[1])) return [to]
  const phi = (rotationDeg * Math.PI) / 180
  const cos = Math.cos(phi)
  const sin = Math.sin(phi)
  const dx = (from[0] - to[0]) / 2
  const dy = (from[1] - to[1]) / 2
  const x1 = cos * dx + sin * dy
  const y1 = -sin * dx + cos * dy
  const lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry)
  if (lambda > 1) {
    rx *= Math.sqrt(lambda)
    ry *= Math.sqrt(lambda)
  }
  const num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1
  const den = rx * rx * y1 * y1 + ry * ry * x1 * x1
  let factor = Math.sqrt(Math.max(0, num / den))
  if (large === sweep) factor = -factor
  const cx1 = (factor * rx * y1) / ry
  const cy1 = (-factor * ry * x1) / rx
  const cx = cos * cx1 - sin * cy1 + (from[0] + to[0]) / 2
  const cy = sin * cx1 + cos * cy1 + (from[1] + to[1]) / 2
  const theta1 = vectorAngle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry)
  let delta = vectorAngle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry)
  if (!sweep && delta > 0) delta -= 2 * Math.PI
  if (sweep && delta < 0) delta += 2 * Math.PI
  const steps = Math.max(2, Math.ceil(Math.abs(delta) / ARC_STEP_RAD))
  const out: FlatPoint[] = []
  for (let i = 1; i <= steps; i++) {
    if (i === steps) {
      out.push([to[0], to[1]])
      break
    }
    const t = theta1 + (delta * i) / steps
    const ex = rx * Math.cos(t)
    const ey = ry * Math.sin(t)
    out.push([cos * ex - sin * ey + cx, sin * ex + cos * ey + cy])
  }
  return out
}

/** The rings that a path text draws, curves flattened; rings of fewer than 2 points are dropped. */
export function flattenPath(text: string): FlatPoint[][] {
  const tokens = tokenize(text)
  const rings: FlatPoint[][] = []
  let ring: FlatPoint[] = []
  let current: FlatPoint = [0, 0]
  let start: FlatPoint = [0, 0]
  let lastCubic: FlatPoint | null = null
  let lastQuad: FlatPoint | null = null
  let command = ''
  let i = 0
  const finish = () => {
    if (ring.length >= 2) rings.push(ring)
    ring = []
  }
  const num = () => Number(tokens[i++])
  const hasNumbers = (count: number) => {
    for (let k = 0; k < count; k++) if (i + k >= tokens.length || isCommand(tokens[i + k])) return false
    return true
  }
  while (i < tokens.length) {
    if (isCommand(tokens[i])) command = tokens[i++]
    else if (!command) return rings
    const rel = command === command.toLowerCase()
    const base = (): FlatPoint => (rel ? current : [0, 0])
    const point = (x: number, y: number): FlatPoint => [base()[0] + x, base()[1] + y]
    const upper = command.toUpperCase()
    if (upper === 'Z') {
      if (ring.length > 0) {
        finish()
      }
      current = start
      lastCubic = lastQuad = null
      continue
    }
    const arity: Record<string, number> = { M: 2, L: 2, H: 1, V: 1, C: 6, S: 4, Q: 4, T: 2, A: 7 }
    const n = arity[upper]
    if (n === undefined || !hasNumbers(n)) {
      // An unknown command or a truncated group ends the reading here.
      break
    }
    let nextCubic: FlatPoint | null = null
    let nextQuad: FlatPoint | null = null
    if (upper !== 'M' && ring.length === 0) ring = [current]
    switch (upper) {
      case 'M': {
        finish()
        current = point(num(), num())
        start = current
        ring = [current]
        // Further pairs after a move are lines.
        command = rel ? 'l' : 'L'
        break
      }
      case 'L':
        current = point(num(), num())
        ring.push(current)
        break
      case 'H': {
        const x = num()
        current = [rel ? current[0] + x : x, current[1]]
        ring.push(current)
        break
      }
      case 'V': {
        const y = num()
        current = [current[0], rel ? current[1] + y : y]
        ring.push(current)
        break
      }
      case 'C': {
        const c1 = point(num(), num())
        const c2 = point(num(), num())
        const end = point(num(), num())
        ring.push(...cubicPoints(current, c1, c2, end))
        nextCubic = c2
        current = end
        break
      }
      case 'S': {
        const c1: FlatPoint = lastCubic ? [2 * current[0] - lastCubic[0], 2 * current[1] - lastCubic[1]] : current
        const c2 = point(num(), num())
        const end = point(num(), num())
        ring.push(...cubicPoints(current, c1, c2, end))
        nextCubic = c2
        current = end
        break
      }
      case 'Q':
      case 'T': {
        const q: FlatPoint = upper === 'Q' ? point(num(), num()) : lastQuad ? [2 * current[0] - lastQuad[0], 2 * current[1] - lastQuad[1]] : current
        const end = point(num(), num())
        const c1: FlatPoint = [current[0] + (2 / 3) * (q[0] - current[0]), current[1] + (2 / 3) * (q[1] - current[1])]
        const c2: FlatPoint = [end[0] + (2 / 3) * (q[0] - end[0]), end[1] + (2 / 3) * (q[1] - end[1])]
        ring.push(...cubicPoints(current, c1, c2, end))
        nextQuad = q
        current = end
        break
      }
      case 'A': {
        const rx = num()
        const ry = num()
        const rotation = num()
        const large = num() !== 0
        const sweep = num() !== 0
        const end = point(num(), num())
        ring.push(...arcPoints(current, rx, ry, rotation, large, sweep, end))
        current = end
        break
      }
    }
    lastCubic = nextCubic
    lastQuad = nextQuad
  }
  finish()
  return rings.filter((r) => r.every(([x, y]) => Number.isFinite(x) && Number.isFinite(y)))
}
