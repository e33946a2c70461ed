/** The gradient a shape block stores. */
export interface ShapeGradientInput {
  type?: string
  angle?: number
  stops?: ReadonlyArray<{ offset?: number; color?: string }>
}

export interface CanvasGradient {
  type: string
  /** The gradient's angle in degrees. */
  rotation: number
  stops: Array<{ offset: number; color: string }>
}

/** The gradient in the form the page canvas paints, or undefined when it has no stops. */
export function gradientForCanvas(gradient: ShapeGradientInput | null | undefined): CanvasGradient | undefined {
  const stops = Array.isArray(gradient?.stops) ? gradient.stops : []
  if (!gradient || stops.length === 0) return undefined
  const angle = gradient.angle
  return {
    type: typeof gradient.type === 'string' && gradient.type ? gradient.type : 'linear',
    rotation: typeof angle === 'number' && Number.isFinite(angle) ? angle : 0,
    stops: stops.map((stop) => ({
      offset: typeof stop?.offset === 'number' && Number.isFinite(stop.offset) ? Math.min(1, Math.max(0, stop.offset)) : 0,
      color: typeof stop?.color === 'string' ? stop.color : '',
    })),
  }
}
