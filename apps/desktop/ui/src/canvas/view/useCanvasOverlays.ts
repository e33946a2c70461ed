// What the canvas draws over the pages apart from the page rasters: selection, hover and group
// frames, lock badges, the handles' places, header/footer masks, faded bands while typing, fill
// zones, the place caret, the blocks stacked above the open one and the live drawings.
import { computed, type Ref } from 'vue'
import { entryBox, rotationOf, type FlowEntry } from '../interaction/flowEntries'
import { fillZones } from '../interaction/fillZones'
import { bodyCorners, groupSelectionBox, headerFooterMasks, selectionBoxes, stackedAbove } from '../interaction/overlays'
import { hasResizeHandle } from '../interaction/resize'
import type { SessionView } from '../gestures/pageGesture'
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { PageMetric } from '../pageArrangement'
import type { CanvasModel } from './useCanvasModel'
import type { InPlaceEditing } from './useInPlaceEditing'
import type { CanvasProps } from './docCanvasTypes'

export const ZONE_TAG = { left: 'flex-start', center: 'center', right: 'flex-end', top: 'flex-start', middle: 'center', bottom: 'flex-end' } as const

export interface OverlayInputs {
  sessionView: Ref<SessionView>
  hoverId: Ref<string | null>
  hoverEntry: Ref<FlowEntry | null>
  pressing: Ref<boolean>
  visible: Ref<number[]>
  /** The metrics of the pages near the view. */
  shownMetrics: Ref<readonly PageMetric<PageRecord>[]>
}

export function useCanvasOverlays(model: CanvasModel, props: CanvasProps, editor: InPlaceEditing, inputs: OverlayInputs) {
  const { px, entries, metrics } = model
  const editing = editor.editing
  const { sessionView } = inputs
  const boxStyle = (b: { x: number; y: number; w: number; h: number; rotation?: number }) => ({
    left: `${px(b.x)}px`,
    top: `${px(b.y)}px`,
    width: `${px(b.w)}px`,
    height: `${px(b.h)}px`,
    ...(b.rotation ? { transform: `rotate(${b.rotation}deg)`, transformOrigin: '0 0' } : {}),
  })
  const groupBox = computed(() => (editing.value ? null : groupSelectionBox(props.doc, entries.value, props.selectedIds ?? [])))
  const selectionFrames = computed(() => {
    if (editing.value || groupBox.value) return []
    const marquee = sessionView.value.marquee
    const ids = marquee ? sessionView.value.marqueeIds : props.selectedIds ?? []
    return selectionBoxes(entries.value, ids, marquee ? null : props.selectedId ?? null)
  })
  const badges = computed(() => {
    if (editing.value || groupBox.value) return []
    const ids = new Set([...(props.selectedIds ?? []), ...(inputs.hoverId.value ? [inputs.hoverId.value] : [])])
    return selectionBoxes(entries.value, [...ids], null)
  })
  const primaryEntry = computed(() => {
    const id = props.selectedId
    if (!id || editing.value || (props.selectedIds ?? []).length > 1) return null
    const entry = model.entryOf(id)
    return entry && hasResizeHandle(entry.lb.block) ? entry : null
  })
  const handleStyle = computed(() => {
    const e = primaryEntry.value
    if (!e) return null
    const box = sessionView.value.previews.find((p) => p.id === e.lb.block.id) ?? entryBox(e)
    const a = (rotationOf(e.lb.block) * Math.PI) / 180
    // The bottom-right corner of the (turned) box, the handle 6 px outside it.
    const cx = box.x + box.w * Math.cos(a) - box.h * Math.sin(a)
    const cy = box.y + box.w * Math.sin(a) + box.h * Math.cos(a)
    return { left: `${px(cx) + 6 - 5.5}px`, top: `${px(cy) + 6 - 5.5}px`, transform: rotationOf(e.lb.block) ? `rotate(${rotationOf(e.lb.block)}deg)` : undefined }
  })
  const groupHandleStyle = computed(() => {
    const b = groupBox.value
    if (!b) return null
    return { left: `${px(b.x + b.w) + 6 - 5.5}px`, top: `${px(b.y + b.h) + 6 - 5.5}px` }
  })
  /** The primary block that carries the flip and rotate buttons (or its crop), when one does. */
  const toolEntry = computed(() => {
    const id = props.selectedId
    if (!id || editing.value || (props.selectedIds ?? []).length > 1 || groupBox.value || props.readonly) return null
    const entry = model.entryOf(id)
    if (!entry || entry.lb.block.locked === true || entry.lb.block.kind === 'group') return null
    if (props.croppingId === id) return entry
    return inputs.pressing.value ? null : entry
  })
  const hoverFrame = computed(() => {
    const hover = inputs.hoverEntry.value
    if (!hover || editing.value || inputs.pressing.value) return null
    return { ...entryBox(hover), rotation: rotationOf(hover.lb.block), locked: hover.lb.block.locked === true }
  })
  const masks = computed(() => (props.headerFooterEditing ? headerFooterMasks(props.doc, metrics.value, props.headerFooterEditing, props.headerFooterSection ?? null) : []))
  const fadedBands = computed(() => {
    if (!editing.value || props.headerFooterEditing) return []
    return inputs.shownMetrics.value.flatMap((m) => [
      { x: m.leftMm, y: m.topMm, w: m.page.w, h: m.page.marginTop },
      { x: m.leftMm, y: m.topMm + m.page.h - m.page.marginBottom, w: m.page.w, h: m.page.marginBottom },
    ])
  })
  const corners = computed(() => bodyCorners(inputs.shownMetrics.value))
  const coverers = computed(() => (editor.editedEntry.value ? stackedAbove(entries.value, editor.editedEntry.value, model.zOf.value) : []))
  const zones = computed(() => (props.isTemplate && !editing.value ? fillZones(entries.value) : []))
  const cornerPx = computed(() => Math.min(16, Math.max(8, 3.5 * model.k.value)))
  const placeCaret = computed(() => {
    const p = props.placePoint
    if (!p || editing.value) return null
    for (const m of metrics.value) {
      if (m.page.section !== p.section) continue
      const local = p.y - m.page.seq * m.page.h
      if (local >= -0.5 && local <= m.page.h + 0.5) return { left: px(m.leftMm + p.x), top: px(m.topMm + local), height: Math.max(8, px(4.2)) }
    }
    return null
  })
  const liveDrawings = computed(() => {
    const shown = new Set(inputs.visible.value.map((i) => metrics.value[i]?.page))
    return entries.value
      .filter((e) => shown.has(e.page) && e.lb.block.kind === 'drawing' && !e.lb.block.drawing?.imageMd5 && e.lb.block.id !== editing.value?.id && !sessionView.value.dragged.includes(e.lb.block.id))
      .map((e) => ({ entry: e, key: `${e.page.pageNo}:${e.lb.block.id}`, z: model.zOf.value(e.lb.block) }))
  })
  const drawingTag = (e: FlowEntry) => ` 图纸 · ${e.lb.block.drawing?.name || '未选择'}`

  return { boxStyle, groupBox, selectionFrames, badges, primaryEntry, handleStyle, groupHandleStyle, toolEntry, hoverFrame, masks, fadedBands, corners, coverers, zones, cornerPx, placeCaret, liveDrawings, drawingTag }
}
