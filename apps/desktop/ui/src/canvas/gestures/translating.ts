// Select and move: blocks dragged over the pages, snapped to the body and to their neighbours (a
// header or footer block within its band), shown as previews and released as one move.
import { entryBox, rotationOf, type FlowEntry } from '../interaction/flowEntries'
import { bodyRelease, headerFooterMove, manyRelease, type CoMover, type MoveOutcome } from '../interaction/moveRelease'
import { bodyCandidates, snapBodyMove } from '../interaction/snapping'
import { emptyView, travelMm, type PageGestureOut, type PageWorld, type SessionView } from './pageGesture'
import { pointing } from './pointing'
import type { GestureState } from './router'

/** A pointer must travel this far (px, along either axis) before blocks move. */
export const DRAG_START_PX = 3

/** The entry pressed, every block moving with it, and (for several) their model positions at the press. */
export interface Drag {
  entry: FlowEntry
  movers: FlowEntry[]
  members: CoMover[] | null
}

/** The snapped shift and the view for a travel of (dx, dy) mm. */
export function translateStep(world: PageWorld, drag: Drag, dx: number, dy: number): { dx: number; dy: number; view: SessionView } {
  const { entry, movers, members } = drag
  let snapped: { dx: number; dy: number; guidesX: number[]; guidesY: number[] }
  if (entry.lb.block.headerFooterArea && !members) {
    const hf = headerFooterMove(world.entries, entry, dx, dy)
    const bodyLeft = entry.page.marginLeft
    const edgeY = entry.lb.block.headerFooterArea === 'header' ? entry.page.marginTop : entry.page.h - entry.page.marginBottom
    snapped = { dx: hf.x + bodyLeft - entry.lb.x, dy: hf.y + edgeY - entry.lb.y, guidesX: hf.guidesX, guidesY: hf.guidesY }
  } else {
    const metric = world.metrics.find((m) => m.page === entry.page) ?? { page: entry.page, topMm: entry.topMm, leftMm: entry.leftMm }
    const excluded = new Set(movers.map((m) => m.lb.block.id))
    snapped = snapBodyMove(entryBox(entry), dx, dy, bodyCandidates(world.entries, metric, excluded))
  }
  return {
    dx: snapped.dx,
    dy: snapped.dy,
    view: {
      ...emptyView(),
      previews: movers.map((m) => {
        const box = entryBox(m)
        return { ...box, x: box.x + snapped.dx, y: box.y + snapped.dy, id: m.lb.block.id, rotation: rotationOf(m.lb.block) }
      }),
      guidesX: snapped.guidesX,
      guidesY: snapped.guidesY,
      dragged: movers.map((m) => m.lb.block.id),
    },
  }
}

/** What releasing after a snapped shift of (dx, dy) mm asks for. */
export function translateOutcome(world: PageWorld, drag: Drag, dx: number, dy: number): MoveOutcome {
  const { entry, members } = drag
  if (members && members.length > 1) return manyRelease(members, dx, dy)
  if (entry.lb.block.headerFooterArea) {
    const page = entry.page
    const edgeY = entry.lb.block.headerFooterArea === 'header' ? page.marginTop : page.h - page.marginBottom
    const x = Math.round((entry.lb.x - page.marginLeft + dx) * 10) / 10
    const y = Math.round((entry.lb.y - edgeY + dy) * 10) / 10
    return { kind: 'patch', section: entry.section, block: entry.lb.block.id, patch: { x, y } }
  }
  return bodyRelease(world.metrics, entry, dx, dy)
}

/** The blocks follow the pointer from the press at (x0, y0) px. */
export function translating(world: PageWorld, drag: Drag, x0: number, y0: number, out: PageGestureOut): GestureState {
  let shift = { dx: 0, dy: 0 }
  const follow = (e: PointerEvent) => {
    const { dx, dy } = travelMm(world, x0, y0, e)
    const step = translateStep(world, drag, dx, dy)
    shift = { dx: step.dx, dy: step.dy }
    out.show(step.view)
  }
  const release = () => {
    out.show(emptyView())
    out.finish({ kind: 'move', outcome: translateOutcome(world, drag, shift.dx, shift.dy) })
  }
  return { enter: (e) => e && follow(e), move: follow, up: release, cancel: release }
}

/** A press on blocks: a click until it travels, then a move. */
export const pressBlocks = (world: PageWorld, drag: Drag, x0: number, y0: number, out: PageGestureOut): GestureState =>
  pointing(x0, y0, DRAG_START_PX, () => translating(world, drag, x0, y0, out))
