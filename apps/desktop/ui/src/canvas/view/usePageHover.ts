// The pointer hovering over the pages: which block it is over (the editor hears of it), what the
// cursor shows, and the point the active page follows.
import { computed, ref, watch } from 'vue'
import { metricAt, type MmPoint } from '../interaction/flowEntries'
import { hitTest } from '../interaction/hitTest'
import type { CanvasModel } from './useCanvasModel'
import type { InPlaceEditing } from './useInPlaceEditing'
import type { CanvasProps, DocCanvasEmit } from './docCanvasTypes'

export interface PageHoverInputs {
  gestureActive: () => boolean
  optionAt: (p: MmPoint) => unknown
  /** The pointer moved to a point (null: it left the pages). */
  pointerAt: (p: MmPoint | null) => void
}

export function usePageHover(model: CanvasModel, props: CanvasProps, emit: DocCanvasEmit, editing: InPlaceEditing, inputs: PageHoverInputs) {
  const hoverId = ref<string | null>(null)
  const overPage = ref(false)
  const overOption = ref(false)

  watch(
    () => props.headerFooterEditing,
    (mode) => {
      if (mode) hoverId.value = null
    },
  )

  function onHover(event: PointerEvent) {
    const p = model.toMm(event)
    overPage.value = metricAt(model.metrics.value, p) !== null
    overOption.value = !inputs.gestureActive() && inputs.optionAt(p) !== null
    inputs.pointerAt(p)
    const quiet = props.headerFooterEditing || inputs.gestureActive() || editing.editing.value
    const hit = quiet ? null : hitTest(model.entries.value, p, model.hitScope(), { allowLocked: true })
    const id = hit?.lb.block.id ?? null
    if (id !== hoverId.value) {
      hoverId.value = id
      emit('hover-change', id)
    }
  }

  function onLeave() {
    if (hoverId.value !== null) {
      hoverId.value = null
      emit('hover-change', null)
    }
    inputs.pointerAt(null)
  }

  const hoverEntry = computed(() => model.entryOf(hoverId.value))
  const hitCursor = computed(() => {
    if (overOption.value) return 'pointer'
    if (hoverEntry.value) return hoverEntry.value.lb.block.locked === true ? 'not-allowed' : 'move'
    return overPage.value ? 'text' : 'default'
  })

  return { hoverId, hoverEntry, hitCursor, onHover, onLeave }
}
