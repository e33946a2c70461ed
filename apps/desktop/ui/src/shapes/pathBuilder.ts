export type Point = readonly [number, number]

/** A coordinate with at most two decimals, without trailing zeros and never "-0". */
export function formatCoordinate(value: number): string {
  const rounded = Math.round(value * 100) / 100
  return Object.is(rounded, -0) || rounded === 0 ? '0' : String(rounded)
}

/** Collects SVG path commands; every coordinate goes through `formatCoordinate`. */
export class PathBuilder {
  private readonly parts: string[] = []

  private push(command: string, ...values: number[]): this {
    this.parts.push(values.length ? `${command} ${values.map(formatCoordinate).join(' ')}` : command)
    return this
  }

  moveTo(x: number, y: number): this {
    return this.push('M', x, y)
  }

  lineTo(x: number, y: number): this {
    return this.push('L', x, y)
  }

  quadTo(cx: number, cy: number, x: number, y: number): this {
    return this.push('Q', cx, cy, x, y)
  }

  cubicTo(c1x: number, c1y: number, c2x: number, c2y: number, x: number, y: number): this {
    return this.push('C', c1x, c1y, c2x, c2y, x, y)
  }

  smoothCubicTo(c2x: number, c2y: number, x: number, y: number): this {
    return this.push('S', c2x, c2y, x, y)
  }

  arcTo(rx: number, ry: number, largeArc: boolean, sweep: boolean, x: number, y: number): this {
    const flags = `${largeArc ? 1 : 0} ${sweep ? 1 : 0}`
    this.parts.push(`A ${formatCoordinate(rx)} ${formatCoordinate(ry)} 0 ${flags} ${formatCoordinate(x)} ${formatCoordinate(y)}`)
    return this
  }

  close(): this {
    return this.push('Z')
  }

  /** A closed polygon: "M" to the first point, "L" to the others and "Z". */
  polygon(points: readonly Point[]): this {
    points.forEach(([x, y], index) => (index === 0 ? this.moveTo(x, y) : this.lineTo(x, y)))
    return points.length ? this.close() : this
  }

  /** An open polyline. */
  polyline(points: readonly Point[]): this {
    points.forEach(([x, y], index) => (index === 0 ? this.moveTo(x, y) : this.lineTo(x, y)))
    return this
  }

  /** A closed ellipse as two half arcs; `clockwise` false draws it the other way round (for holes). */
  ellipse(cx: number, cy: number, rx: number, ry: number, clockwise = true): this {
    return this.moveTo(cx - rx, cy)
      .arcTo(rx, ry, true, clockwise, cx + rx, cy)
      .arcTo(rx, ry, true, clockwise, cx - rx, cy)
      .close()
  }

  /** A rectangle; `clockwise` false draws it the other way round (for holes). */
  rect(x0: number, y0: number, x1: number, y1: number, clockwise = true): this {
    const corners: Point[] = [[x0, y0], [x1, y0], [x1, y1], [x0, y1]]
    return this.polygon(clockwise ? corners : [corners[0], corners[3], corners[2], corners[1]])
  }

  /**
   * A rectangle whose corners are rounded with quadratic curves through the box corner.
   * `radii` are top left, top right, bottom right, bottom left; each is kept to half the box.
   */
  roundedRect(x0: number, y0: number, x1: number, y1: number, radii: readonly [number, number, number, number]): this {
    const limit = Math.max(0, Math.min(Math.abs(x1 - x0), Math.abs(y1 - y0)) / 2)
    const [tl, tr, br, bl] = radii.map((r) => Math.min(Math.max(0, r), limit))
    this.moveTo(x0 + tl, y0).lineTo(x1 - tr, y0)
    if (tr > 0) this.quadTo(x1, y0, x1, y0 + tr)
    this.lineTo(x1, y1 - br)
    if (br > 0) this.quadTo(x1, y1, x1 - br, y1)
    this.lineTo(x0 + bl, y1)
    if (bl > 0) this.quadTo(x0, y1, x0, y1 - bl)
    this.lineTo(x0, y0 + tl)
    if (tl > 0) this.quadTo(x0, y0, x0 + tl, y0)
    return this.close()
  }

  append(other: PathBuilder): this {
    this.parts.push(...other.parts)
    return this
  }

  toString(): string {
    return this.parts.join(' ')
  }
}

/** Points along a closed star or regular polygon: `count` points starting at the top, radii alternating. */
export function radialPoints(cx: number, cy: number, count: number, radius: (index: number) => [number, number], startDegrees = -90): Point[] {
  const points: Point[] = []
  for (let i = 0; i < count; i++) {
    const angle = ((startDegrees + (360 * i) / count) * Math.PI) / 180
    const [rx, ry] = radius(i)
    points.push([cx + Math.cos(angle) * rx, cy + Math.sin(angle) * ry])
  }
  return points
}
