// The shape layer over the rasters and the handles of the selected shape: which shapes it draws,
// the preview a handle drag proposes, and the snapping of handles to the body and to neighbours.
import { computed, ref, type Ref } from 'vue'
import type { BlockRecord } from '../../model/types'
import { entryBox, type MmBox } from '../interaction/flowEntries'
import { bodyCandidates, snapAxis, SNAP_MM } from '../interaction/snapping'
import { emptyView, type SessionView } from '../gestures/pageGesture'
import { shapeHandleTarget, shapeLayerItems } from '../shapes/shapeLayerItems'
import type { CanvasModel } from './useCanvasModel'
import type { InPlaceEditing } from './useInPlaceEditing'
import type { CanvasProps, DocCanvasEmit } from './docCanvasTypes'

export interface ShapeLayerInputs {
  sessionView: Ref<SessionView>
  visible: Ref<number[]>
  groupBox: Ref<MmBox | null>
}

export function useShapeLayer(model: CanvasModel, props: CanvasProps, emit: DocCanvasEmit, editor: InPlaceEditing, inputs: ShapeLayerInputs) {
  const { entries, metrics, px } = model
  const { sessionView } = inputs
  /** The change a handle drag proposes, shown on the shape until the drag ends. */
  const shapePreview = ref<{ id: string; patch: Partial<BlockRecord> } | null>(null)
  const shapeItems = computed(() =>
    shapeLayerItems({
      entries: entries.value,
      shownPages: new Set(inputs.visible.value.map((i) => metrics.value[i]?.page)),
      hidden: new Set([...sessionView.value.dragged, ...(editor.editing.value ? [editor.editing.value.id] : [])]),
      activeId: (props.selectedIds ?? []).length > 1 || props.readonly ? null : props.selectedId ?? null,
      preview: shapePreview.value,
      k: model.k.value,
      scale: props.scale,
      zOf: model.zOf.value,
      modelBlock: model.modelBlock,
    }),
  )
  const shapeHandleEntry = computed(() =>
    shapeHandleTarget(entries.value, {
      selectedId: props.selectedId ?? null,
      selectedCount: (props.selectedIds ?? []).length,
      blocked: !!editor.editing.value || !!inputs.groupBox.value || !!sessionView.value.marquee || sessionView.value.dragged.length > 0 || !!props.croppingId || !!props.readonly || !!props.pendingShape,
    }),
  )
  const shapeHandleBox = computed(() => {
    const e = shapeHandleEntry.value
    if (!e) return null
    const b = entryBox(e)
    return { left: px(b.x), top: px(b.y), width: px(b.w), height: px(b.h) }
  })
  function shapeSnap(axis: 'x' | 'y') {
    return (mm: number) => {
      const e = shapeHandleEntry.value
      const metric = e ? metrics.value.find((m) => m.page === e.page) : null
      if (!e || !metric) return { diff: 0, guide: null }
      const cand = bodyCandidates(entries.value, metric, new Set([e.lb.block.id]))
      const s = snapAxis(mm, 0, axis === 'x' ? cand.xs : cand.ys, SNAP_MM)
      return { diff: s.shift, guide: s.guide }
    }
  }
  function onShapeGuides(g: { x: number | null; y: number | null }) {
    sessionView.value = { ...emptyView(), guidesX: g.x === null ? [] : [g.x], guidesY: g.y === null ? [] : [g.y] }
  }
  function onShapePreview(patch: Partial<BlockRecord> | null) {
    const e = shapeHandleEntry.value
    shapePreview.value = patch && e ? { id: e.lb.block.id, patch } : null
  }
  function onShapeHandlePatch(patch: Partial<BlockRecord>) {
    const e = shapeHandleEntry.value
    if (e) emit('patch', e.section, e.lb.block.id, patch)
  }

  return { shapeItems, shapeHandleEntry, shapeHandleBox, shapeSnapX: shapeSnap('x'), shapeSnapY: shapeSnap('y'), onShapeGuides, onShapePreview, onShapeHandlePatch }
}
