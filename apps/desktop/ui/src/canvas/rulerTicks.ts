// Millimetre ticks of the rulers and dragging a page margin on them.

export interface RulerTick {
  mm: number
  kind: 'major' | 'medium' | 'minor'
  label: string | null
}

export function labelStep(pxPerMm: number): number {
  return Math.max(10, Math.ceil(38 / pxPerMm / 10) * 10)
}

export function rulerTicks(lengthMm: number, pxPerMm: number): RulerTick[] {
  const step = labelStep(pxPerMm)
  const ticks: RulerTick[] = []
  for (let mm = 0; mm <= Math.floor(lengthMm); mm++) {
    const kind = mm % 10 === 0 ? 'major' : mm % 5 === 0 ? 'medium' : 'minor'
    ticks.push({ mm, kind, label: mm > 0 && mm % step === 0 ? String(mm) : null })
  }
  return ticks
}

export type MarginSide = 'top' | 'right' | 'bottom' | 'left'

export const MIN_MARGIN_MM = 5
export const MAX_MARGIN_MM = 50

/** The margin after dragging its grip by `travelPx`; whole millimetres from 5 to 50. */
export function draggedMargin(startMm: number, side: MarginSide, travelPx: number, pxPerMm: number): number {
  const sign = side === 'left' || side === 'top' ? 1 : -1
  const value = Math.round(startMm + (sign * travelPx) / pxPerMm)
  return Math.min(MAX_MARGIN_MM, Math.max(MIN_MARGIN_MM, value))
}
