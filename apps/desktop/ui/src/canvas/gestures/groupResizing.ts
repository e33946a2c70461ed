// The handle of a selected group: every member scaled by one factor about the group box's top-left
// corner, shown as previews while dragging and applied as one change on release.
import type { BlockRecord } from '../../model/types'
import { entryBox, rotationOf, type FlowEntry, type MmBox } from '../interaction/flowEntries'
import { groupFactor, groupResizePatches, type GroupMemberStart } from '../interaction/groupResize'
import { emptyView, travelMm, type PageGestureOut, type PageWorld } from './pageGesture'
import type { GestureState } from './router'

export function groupResizing(world: PageWorld, box: MmBox, members: readonly FlowEntry[], starts: readonly GroupMemberStart[], x0: number, y0: number, out: PageGestureOut): GestureState {
  let patches: { block: string; patch: Partial<BlockRecord> }[] | null = null
  const release = () => {
    out.show(emptyView())
    out.finish({ kind: 'group-resize', patches })
  }
  return {
    move(e) {
      const { dx, dy } = travelMm(world, x0, y0, e)
      const f = groupFactor(dx, dy, box)
      patches = groupResizePatches(box, starts, f)
      out.show({
        ...emptyView(),
        previews: members.map((m) => {
          const b = entryBox(m)
          return { x: box.x + (b.x - box.x) * f, y: box.y + (b.y - box.y) * f, w: b.w * f, h: b.h * f, id: m.lb.block.id, rotation: rotationOf(m.lb.block) }
        }),
      })
    },
    up: release,
    cancel: release,
  }
}
