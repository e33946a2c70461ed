// A handle of the selected shape dragged: a corner resizes it, a line end moves that end, the
// adjustment handle changes the preset's parameter. The proposal shows as a preview with its
// snapping guides and is applied once, on release, so that one drag is one undo step.
import type { BlockRecord } from '../../model/types'
import { dragShapeHandle, type HandleDrag, type HandleProposal, type ShapeHandle } from '../../shapes/shapeHandles'
import type { GestureState } from './router'

/** The drag's context as it is now: the block, the zoom and the box's place for snapping. */
export type ShapeHandleContext = Omit<HandleDrag, 'handle'>

export interface ShapeHandleOut {
  preview(patch: Partial<BlockRecord> | null): void
  guides(guides: { x: number | null; y: number | null }): void
  patch(patch: Partial<BlockRecord>): void
}

const NO_GUIDES = { x: null, y: null }

export function shapeHandleDragging(handle: ShapeHandle, x0: number, y0: number, context: () => ShapeHandleContext, out: ShapeHandleOut): GestureState {
  let proposal: HandleProposal | null = null
  return {
    move(e) {
      proposal = dragShapeHandle({ ...context(), handle }, e.clientX - x0, e.clientY - y0, e.shiftKey)
      out.preview(proposal?.patch ?? null)
      out.guides(proposal?.guides ?? NO_GUIDES)
    },
    up() {
      out.preview(null)
      out.guides(NO_GUIDES)
      if (proposal) out.patch(proposal.patch)
    },
    cancel() {
      out.preview(null)
    },
  }
}
