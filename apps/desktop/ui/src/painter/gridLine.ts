import type { PaintTarget } from './paintNodes'

/** The device pixels of a screen: their size and where the painted group lies on them, in page pixels. */
export interface DeviceGrid {
  px: number
  origin: { x: number; y: number }
}

/** A line across an axis at `at` (group pixels), `width` wide, moved and widened to cover whole device pixels. */
function onDevicePixels(at: number, width: number, offset: number, px: number): { at: number; width: number } {
  const whole = Math.max(1, Math.round(width / px)) * px
  const start = Math.round((offset + at - whole / 2) / px) * px
  return { at: start + whole / 2 - offset, width: whole }
}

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
  device?: DeviceGrid,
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
  if (device && device.px > 0 && y0 === y1) {
    const c = onDevicePixels(y0, widthPx, device.origin.y, device.px)
    return line([x0, c.at, x1, c.at], c.width)
  }
  if (device && device.px > 0 && x0 === x1) {
    const c = onDevicePixels(x0, widthPx, device.origin.x, device.px)
    return line([c.at, y0, c.at, y1], c.width)
  }
  line([x0, y0, x1, y1], a)
}
