import type { PaintTarget } from './paintNodes'

/**
 * One table grid line from (x0, y0) to (x1, y1), horizontal or vertical, in
 * its divider style: "double", "wave", "dashed", "dotted"; anything else solid.
 */
export function paintGridLine(
  target: PaintTarget,
  x0: number,
  y0: number,
  x1: number,
  y1: number,
  widthPx: number,
  color: string,
  style: string | undefined,
): void {
  const a = Math.max(0.5, widthPx)
  const length = Math.hypot(x1 - x0, y1 - y0)
  if (length <= 0) return
  // Unit vectors along the line and across it.
  const ux = (x1 - x0) / length
  const uy = (y1 - y0) / length
  const nx = -uy
  const ny = ux
  const line = (points: number[], strokeWidth: number, dashPattern?: number[]) =>
    target.add({ tag: 'Line', points, stroke: color, strokeWidth, ...(dashPattern ? { dashPattern } : {}) })

  if (style === 'double') {
    const offset = Math.max(1.4, 1.8 * a) / 2
    const thin = Math.max(0.4, a / 3)
    for (const side of [-1, 1]) {
      line([x0 + nx * offset * side, y0 + ny * offset * side, x1 + nx * offset * side, y1 + ny * offset * side], thin)
    }
    return
  }
  if (style === 'wave') {
    const amplitude = Math.max(1, 1.2 * a)
    const wavelength = Math.max(9, 12 * a)
    const step = Math.max(0.7, wavelength / 12)
    const points: number[] = []
    for (let t = 0; ; t += step) {
      const at = Math.min(t, length)
      const off = amplitude * Math.sin((2 * Math.PI * at) / wavelength)
      points.push(x0 + ux * at + nx * off, y0 + uy * at + ny * off)
      if (at >= length) break
    }
    line(points, a)
    return
  }
  if (style === 'dashed') return line([x0, y0, x1, y1], a, [Math.max(3, 4.5 * a), Math.max(2, 3 * a)])
  if (style === 'dotted') return line([x0, y0, x1, y1], a, [Math.max(0.8, 1.2 * a), Math.max(2, 2.6 * a)])
  line([x0, y0, x1, y1], a)
}
