// The open block's grips as the canvas shows them: the proposed box and its guide while a grip is
// dragged, one patch when it is released.
import { ref, watch, type Ref } from 'vue'
import type { BlockRecord } from '../../model/types'
import type { MmBox } from '../interaction/flowEntries'
import { heightGrip, widthGrip, type GripProposal } from '../gestures/editGrips'
import { emptyView, type SessionView } from '../gestures/pageGesture'
import type { CanvasModel } from './useCanvasModel'
import type { InPlaceEditing } from './useInPlaceEditing'
import type { DocCanvasEmit } from './docCanvasTypes'

export function useEditGrips(model: CanvasModel, editing: InPlaceEditing, emit: DocCanvasEmit, sessionView: Ref<SessionView>) {
  /** A grip of the edited block being dragged: the box it proposes. */
  const gripBox = ref<MmBox | null>(null)
  let gripPatch: Partial<BlockRecord> | null = null
  watch(editing.editing, (open) => {
    if (!open) gripBox.value = null
  })

  function show(proposal: GripProposal | null) {
    if (!proposal) return
    gripPatch = proposal.patch
    gripBox.value = proposal.box
    sessionView.value = { ...emptyView(), guidesX: proposal.guidesX, guidesY: proposal.guidesY }
  }

  const gripWidth = (value: { side: 'left' | 'right'; x: number; w: number }) => {
    const entry = editing.editedEntry.value
    if (entry) show(widthGrip(model.entries.value, model.metrics.value, entry, value))
  }
  const gripHeight = (value: { h: number }) => {
    const entry = editing.editedEntry.value
    if (entry) show(heightGrip(model.entries.value, model.metrics.value, entry, value))
  }

  function gripEnd() {
    const current = editing.editing.value
    const patch = gripPatch
    gripPatch = null
    gripBox.value = null
    sessionView.value = emptyView()
    if (current && patch) emit('patch', current.section, current.id, patch)
  }

  return { gripBox, gripWidth, gripHeight, gripEnd }
}
