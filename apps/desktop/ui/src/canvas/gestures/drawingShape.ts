// Drawing a new shape while a preset is armed: from the press the rubber band follows the pointer,
// and the release reports the drawn shape, or that drawing was cancelled when the press was not on
// a page (or, in header/footer mode, not in that band).
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { DrawnShape } from '../../editor/blocks/creationGestures'
import type { HeaderFooterArea } from '../../model/types'
import type { PageMetric } from '../pageArrangement'
import type { MmPoint } from '../interaction/flowEntries'
import { drawingOrigin, drawnShape } from '../interaction/shapeDrawing'
import type { GestureState } from './router'

export interface ShapeDrawingWorld {
  preset: string
  metrics: readonly PageMetric<PageRecord>[]
  headerFooterField: HeaderFooterArea | null
  headerFooterSection: number | null
  toMm: (e: { clientX: number; clientY: number }) => MmPoint
}

export interface ShapeDrawingOut {
  pointer(p: MmPoint): void
  /** The band ends (drawn or not). */
  ended(): void
  inserted(shape: DrawnShape): void
  cancelled(): void
}

/** The shape a band from `from` to `to` (document-area mm) gives, or null when `from` lies on no page it may be drawn on. */
export function bandShape(w: Omit<ShapeDrawingWorld, 'toMm'>, from: MmPoint, to: MmPoint): DrawnShape | null {
  const origin = drawingOrigin(w.metrics, from, w.headerFooterField, w.headerFooterSection)
  if (!origin) return null
  const drawn = drawnShape(w.preset, origin, { x: origin.x + (to.x - from.x), y: origin.y + (to.y - from.y) })
  return origin.area ? { ...drawn, headerFooterArea: origin.area } : drawn
}

export function drawingShape(world: () => ShapeDrawingWorld, from: MmPoint, out: ShapeDrawingOut): GestureState {
  return {
    move(e) {
      out.pointer(world().toMm(e))
    },
    up(e) {
      out.ended()
      const w = world()
      const shape = bandShape(w, from, w.toMm(e))
      if (shape) out.inserted(shape)
      else out.cancelled()
    },
  }
}
