// The grips over the open table's lines: where they lie, which one is lit (hovered or chosen), and
// the drag of a line by its grip (see the line drag gesture), applied as one tidied patch.
import { computed, ref } from 'vue'
import type { BlockRecord } from '../../../model/types'
import { lineDragging } from '../../gestures/lineDragging'
import { lineGrips, type LineGrip } from './lineGrips'
import type { CellSelectionState } from './useCellSelection'
import type { TableCommands } from './useTableCommands'
import type { TableViewModel } from './tableViewModel'

export function useLineGrips(model: TableViewModel, cells: CellSelectionState, commands: TableCommands) {
  const { props, hook, k, px } = model
  const showGrips = computed(() => !!props.selected && !model.fillMode.value && !model.data.value && !model.locked.value)
  const grips = computed(() => (showGrips.value ? lineGrips(model.view.value, cells.widened.value) : []))
  const hoverGrip = ref<LineGrip | null>(null)
  const activeDivider = ref<{ orient: 'v' | 'h'; index: number } | null>(null)

  function setDivider(d: { orient: 'v' | 'h'; index: number } | null) {
    activeDivider.value = d
    hook?.dividerActive(d)
  }

  function gripStyle(g: LineGrip): Record<string, string> {
    const L = model.layout.value
    if (g.orient === 'v') {
      return { left: `${L.colX[g.index + 1] * k.value - 3}px`, top: px(L.rowY[g.from]), width: '6px', height: px(L.rowY[g.to] + L.rowHeights[g.to] - L.rowY[g.from]) }
    }
    const y = L.rowY[g.index] + L.rowHeights[g.index]
    return { top: `${y * k.value - 3}px`, left: px(L.colX[g.from]), height: '6px', width: px(L.colX[g.to + 1] - L.colX[g.from]) }
  }

  function gripLit(g: LineGrip): boolean {
    const h = hoverGrip.value
    const a = activeDivider.value
    if (a && a.orient === g.orient && a.index === g.index) return true
    if (!h || h.orient !== g.orient || h.index !== g.index) return false
    return h.inSelection ? h.from === g.from && h.to === g.to : true
  }

  function onGripPress(g: LineGrip, event: PointerEvent) {
    if (event.button !== 0) return
    event.preventDefault()
    event.stopPropagation()
    setDivider({ orient: g.orient, index: g.index })
    const box = (event.currentTarget as HTMLElement).getBoundingClientRect()
    const before = g.orient === 'v' ? event.clientY < box.top + box.height / 2 : event.clientX < box.left + box.width / 2
    const start = {
      table: JSON.parse(JSON.stringify(props.block)) as BlockRecord,
      orient: g.orient,
      index: g.index,
      inSelection: g.inSelection,
      side: before ? ('before' as const) : ('after' as const),
      sizes: commands.currentSizes(g.orient),
      sel: cells.widened.value,
      pxPerMm: k.value,
    }
    model.gestures.start('line', lineDragging(start, g.orient === 'v' ? event.clientX : event.clientY, {
      draft: (d) => (model.draft.value = d),
      select: cells.setSelection,
      release(moved, draft: Partial<BlockRecord> | null) {
        if (moved) setDivider(null)
        if (draft) commands.applyPatch(draft, true)
      },
    }), event)
  }

  const hoverOn = (g: LineGrip | null) => (hoverGrip.value = g)

  return { grips, hoverGrip: hoverOn, setDivider, gripStyle, gripLit, onGripPress }
}
