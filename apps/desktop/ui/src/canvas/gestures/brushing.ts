// The marquee: a press on empty paper (or on a locked block) drags a rectangle that selects the
// blocks it overlaps, shown while it grows and selected on release.
import { marqueePicks, MARQUEE_START_PX, spanBox } from '../interaction/marquee'
import type { MmPoint } from '../interaction/flowEntries'
import { emptyView, travelMm, type PageGestureOut, type PageWorld } from './pageGesture'
import { pointing } from './pointing'
import type { GestureState } from './router'

export function brushing(world: PageWorld, x0: number, y0: number, startMm: MmPoint, out: PageGestureOut): GestureState {
  let picks: { section: number; block: string }[] = []
  const follow = (e: PointerEvent) => {
    const { dx, dy } = travelMm(world, x0, y0, e)
    const rect = spanBox(startMm, { x: startMm.x + dx, y: startMm.y + dy })
    picks = marqueePicks(world.doc, world.entries, rect, world.activeGroupPath)
    out.show({ ...emptyView(), marquee: rect, marqueeIds: picks.map((p) => p.block) })
  }
  const release = () => {
    out.show(emptyView())
    out.finish({ kind: 'marquee', picks })
  }
  return { enter: (e) => e && follow(e), move: follow, up: release, cancel: release }
}

/** A press that becomes a marquee once it travels. */
export const pressPaper = (world: PageWorld, x0: number, y0: number, startMm: MmPoint, out: PageGestureOut): GestureState =>
  pointing(x0, y0, MARQUEE_START_PX, () => brushing(world, x0, y0, startMm, out))
