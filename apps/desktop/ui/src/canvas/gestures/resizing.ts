// The resize handle of a drawing, image or table: the proposal follows the pointer as a preview
// with its guides and is applied once, on release.
import { entryBox, rotationOf, type FlowEntry } from '../interaction/flowEntries'
import { resizeProposal, type ResizeProposal } from '../interaction/resize'
import { emptyView, travelMm, type PageGestureOut, type PageWorld } from './pageGesture'
import { pointing } from './pointing'
import type { GestureState } from './router'
import { DRAG_START_PX } from './translating'

export function resizing(world: PageWorld, entry: FlowEntry, x0: number, y0: number, out: PageGestureOut): GestureState {
  let proposal: ResizeProposal | null = null
  const follow = (e: PointerEvent) => {
    const { dx, dy } = travelMm(world, x0, y0, e)
    proposal = resizeProposal(world.entries, entry, dx, dy, e.shiftKey)
    const box = entryBox(entry)
    out.show({
      ...emptyView(),
      previews: [{ ...box, w: Number(proposal.patch.w ?? box.w), h: Number(proposal.patch.h ?? box.h), id: entry.lb.block.id, rotation: rotationOf(entry.lb.block) }],
      guidesX: proposal.guidesX,
      guidesY: proposal.guidesY,
    })
  }
  const release = () => {
    out.show(emptyView())
    if (proposal) out.finish({ kind: 'resize', section: entry.section, block: entry.lb.block.id, proposal })
  }
  return { enter: (e) => e && follow(e), move: follow, up: release, cancel: release }
}

/** A press on the handle: nothing until it travels. */
export const pressResizeHandle = (world: PageWorld, entry: FlowEntry, x0: number, y0: number, out: PageGestureOut): GestureState =>
  pointing(x0, y0, DRAG_START_PX, () => resizing(world, entry, x0, y0, out))
