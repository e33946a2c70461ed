// The pointer on the pages: a press starts what `pagePress` says (a move of blocks or a marquee)
// through the canvas's gesture router, the handles start a resize, clicks and double-clicks run
// their actions, and each gesture's result leaves as the editor's events.
import { nextTick, ref, type Ref } from 'vue'
import type { ClickAction } from '../interaction/clicks'
import { clickActions, doubleClickActions } from '../interaction/clicks'
import { metricAt, type FlowEntry, type MmBox, type MmPoint } from '../interaction/flowEntries'
import { bodyPoint, hitTest } from '../interaction/hitTest'
import { groupMembersOf, groupStarts } from '../interaction/groupResize'
import type { createOptionHits } from '../interaction/optionHits'
import { pressPaper } from '../gestures/brushing'
import { groupResizing } from '../gestures/groupResizing'
import { pagePress } from '../gestures/pagePress'
import type { PageGestureOut, SessionResult, SessionView } from '../gestures/pageGesture'
import { pressResizeHandle } from '../gestures/resizing'
import { pressBlocks } from '../gestures/translating'
import type { GestureRouter } from '../gestures/router'
import { useGestureScope } from '../gestures/useGestures'
import type { CanvasModel } from './useCanvasModel'
import type { InPlaceEditing } from './useInPlaceEditing'
import type { CanvasProps, DocCanvasEmit } from './docCanvasTypes'

/** The second click of a double-click this soon after an option box was toggled is not a double-click. */
const OPTION_DOUBLE_CLICK_MS = 600

export interface PagePointerInputs {
  sessionView: Ref<SessionView>
  optionHits: ReturnType<typeof createOptionHits>
  /** The primary selected block that carries the resize handle. */
  primaryEntry: () => FlowEntry | null
  groupBox: () => MmBox | null
}

export function usePagePointer(model: CanvasModel, props: CanvasProps, emit: DocCanvasEmit, editing: InPlaceEditing, router: GestureRouter, inputs: PagePointerInputs) {
  /** A press is in progress (for the cursor and the tools; the gesture itself needs no reactivity). */
  const pressing = ref(false)
  const scope = useGestureScope((on) => (pressing.value = on), router)
  let suppressClick = false
  let lastOptionToggle = 0
  const hasModifier = (e: MouseEvent) => e.ctrlKey || e.metaKey || e.shiftKey

  /** The option box under a document-area point, if the painter drew one there. */
  function optionAt(p: MmPoint) {
    if (props.readonly) return null
    const m = metricAt(model.metrics.value, p)
    return m ? inputs.optionHits.at(m.page.pageNo, (p.x - m.leftMm) * model.k.value, (p.y - m.topMm) * model.k.value) : null
  }

  function finish(result: SessionResult) {
    suppressClick = true
    if (result.kind === 'marquee') emit('select-many', result.picks)
    else if (result.kind === 'resize') emit('patch', result.section, result.block, result.proposal.patch)
    else if (result.kind === 'group-resize') {
      if (result.patches) emit('patch-many', result.patches)
    } else {
      const o = result.outcome
      if (o.kind === 'patch') emit('patch', o.section, o.block, o.patch)
      else if (o.kind === 'move-section') emit('move-section', o.from, o.block, o.to, o.x, o.y)
      else emit('move-many', o.moves)
    }
  }
  const out: PageGestureOut = { show: (view) => (inputs.sessionView.value = view), finish }

  const coMover = (e: FlowEntry) => {
    const b = model.modelBlock(e.lb.block.id) ?? e.lb.block
    return { section: e.section, block: b.id, x: b.x ?? 0, y: b.y ?? 0 }
  }

  function dragEntry(entry: FlowEntry, movers: FlowEntry[], event: PointerEvent) {
    const members = movers.length > 1 ? movers.map(coMover) : null
    scope.start(pressBlocks(model.world(), { entry, movers, members }, event.clientX, event.clientY, out), event)
    event.preventDefault()
  }

  function onPointerDown(event: PointerEvent) {
    if (event.button !== 0 || props.readonly) return
    const p = model.toMm(event)
    const steps = pagePress({ entries: model.entries.value, metrics: model.metrics.value, point: p, modifier: hasModifier(event), option: optionAt(p) }, model.clickScope())
    for (const s of steps) {
      switch (s.type) {
        case 'toggle-option':
          emit('toggle-option', s.ref, s.option)
          lastOptionToggle = Date.now()
          event.preventDefault()
          break
        case 'suppress-click': suppressClick = true; break
        case 'select': emit('select', s.section, s.block); break
        case 'toggle-select': emit('toggle-select', s.section, s.block); break
        case 'press-point': emit('press-point', s.section, s.x, s.y); break
        case 'end-edit': editing.endEdit(); break
        case 'drag': dragEntry(s.entry, s.movers, event); break
        case 'marquee':
          scope.start(pressPaper(model.world(), event.clientX, event.clientY, p, out), event)
          event.preventDefault()
          break
      }
    }
  }

  function run(actions: ClickAction[], event: MouseEvent) {
    for (const a of actions) {
      switch (a.type) {
        case 'select': emit('select', a.section, a.block); break
        case 'select-many': emit('select-many', a.list); break
        case 'toggle-select': emit('toggle-select', a.section, a.block); break
        case 'patch': emit('patch', a.section, a.block, a.patch); break
        case 'exit-group': emit('exit-group'); break
        case 'enter-group': emit('enter-group', a.group, a.section, a.block); break
        // The second click of a double-click leaves the paper to the double-click (a new text block there).
        case 'place-point': if (event.detail < 2) emit('place-point', a.section, a.y, a.x, event.clientX, event.clientY); break
        case 'blank': emit('blank', a.section, a.y, a.x); break
        case 'add-fill-block': emit('add-fill-block', a.section, a.y, a.x); break
        case 'header-footer-edit': emit('header-footer-edit', a.section, a.field); break
        case 'header-footer-blank': emit('header-footer-blank', a.section, a.field, a.x, a.y); break
        case 'body-edit': emit('body-edit'); break
        case 'end-edit': editing.endEdit(); break
        case 'clear-place': break
        case 'edit': {
          const caret = { x: event.clientX, y: event.clientY }
          if (a.later) void nextTick(() => editing.startEdit(a.block, caret))
          else editing.startEdit(a.block, caret)
          break
        }
      }
    }
  }

  const clickInput = (event: MouseEvent) => ({ entries: model.entries.value, metrics: model.metrics.value, point: model.toMm(event), modifier: hasModifier(event) })

  function onClick(event: MouseEvent) {
    if (suppressClick) {
      suppressClick = false
      return
    }
    if (props.readonly || event.button !== 0) return
    run(clickActions(clickInput(event), model.clickScope()), event)
  }

  function onDoubleClick(event: MouseEvent) {
    if (props.readonly || Date.now() - lastOptionToggle < OPTION_DOUBLE_CLICK_MS) return
    run(doubleClickActions(clickInput(event), model.clickScope()), event)
  }

  function onContextMenu(event: MouseEvent) {
    event.preventDefault()
    if (props.headerFooterEditing) return
    const p = model.toMm(event)
    const hit = hitTest(model.entries.value, p, model.hitScope(), { allowLocked: true })
    if (hit) {
      emit('menu', { x: event.clientX, y: event.clientY, section: hit.section, blockId: hit.lb.block.id })
      return
    }
    const body = bodyPoint(model.metrics.value, p)
    if (body) emit('menu', { x: event.clientX, y: event.clientY, section: body.section, blockId: null, blank: { x: body.x, y: body.y } })
  }

  function onResizePress(event: PointerEvent) {
    const entry = inputs.primaryEntry()
    if (event.button !== 0 || !entry) return
    event.stopPropagation()
    scope.start(pressResizeHandle(model.world(), entry, event.clientX, event.clientY, out), event)
    event.preventDefault()
  }

  function onGroupResizePress(event: PointerEvent) {
    const box = inputs.groupBox()
    if (event.button !== 0 || !box || props.readonly) return
    event.stopPropagation()
    event.preventDefault()
    const members = groupMembersOf(props.doc, model.entries.value, props.selectedIds ?? [])
    const starts = groupStarts(members, (id) => model.modelBlock(id))
    if (starts.length === 0) return
    scope.start(groupResizing(model.world(), box, members, starts, event.clientX, event.clientY, out), event)
  }

  /** The open block's frame is dragged: editing ends and the block moves. */
  function frameMoveStart(event: PointerEvent) {
    const entry = editing.editedEntry.value
    if (!entry) return
    emit('select', entry.section, entry.lb.block)
    editing.endEdit()
    dragEntry(entry, [entry], event)
  }

  /** A press on a block stacked above the edited one: handled as a press on the pages. */
  function onCovererPress(event: PointerEvent, locked: boolean | undefined) {
    if (locked) {
      event.preventDefault()
      return
    }
    onPointerDown(event)
  }

  /** Double-clicking a locked block above the edited one unlocks it; an unlocked one acts as on the pages. */
  function onCovererDoubleClick(event: MouseEvent, cover: { id: string; locked?: boolean }) {
    const entry = model.entryOf(cover.id)
    if (!entry) return
    if (cover.locked) emit('patch', entry.section, cover.id, { locked: false })
    else onDoubleClick(event)
  }

  return { pressing, gestureActive: () => scope.active(), optionAt, onPointerDown, onClick, onDoubleClick, onContextMenu, onResizePress, onGroupResizePress, frameMoveStart, onCovererPress, onCovererDoubleClick }
}
