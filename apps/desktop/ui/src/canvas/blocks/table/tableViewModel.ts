// What the open table's modules share: its props and events, the block with any draft of a drag
// over it, its rows, grid layout and merges, which cells take typing, and the gestures it starts
// through the canvas's router.
import { computed, inject, ref } from 'vue'
import type { BlockRecord } from '../../../model/types'
import { isDataTable, shownRows } from '../../../layout/pagination'
import { SpanIndex, type CellSelection } from '../../../table'
import { pxPerMm } from '../../canvasUnits'
import type { GestureState } from '../../gestures/router'
import { useGestureScope } from '../../gestures/useGestures'
import { cellEditable, isFillMode } from './tableCellRules'
import { tableViewLayout } from './tableViewLayout'
import { TABLE_VIEW_HOOK } from './tableViewHook'

export interface TableViewProps {
  block: BlockRecord
  scale: number
  w: number
  h: number
  selected?: boolean
  template?: boolean
  autofocus?: boolean
  caret?: { x: number; y: number } | null
}

export type TableViewEvents = {
  patch: [patch: Partial<BlockRecord>]
  'cell-selection': [value: CellSelection | null]
  'cell-menu': [value: { x: number; y: number; range: CellSelection }]
}

export type TableViewEmit = <K extends keyof TableViewEvents>(event: K, ...args: TableViewEvents[K]) => void

export type TableGesture = 'cells' | 'axis' | 'line' | 'pen'

export function useTableViewModel(props: Readonly<TableViewProps>) {
  const hook = inject(TABLE_VIEW_HOOK, null)
  const root = ref<HTMLElement | null>(null)
  /** A drag of a line or a pen stroke in progress shows this draft over the block until release. */
  const draft = ref<Partial<BlockRecord> | null>(null)
  const view = computed<BlockRecord>(() => (draft.value ? { ...props.block, ...draft.value } : props.block))
  const k = computed(() => pxPerMm(props.scale))
  const data = computed(() => isDataTable(props.block))
  const fillMode = computed(() => isFillMode(props.block))
  const locked = computed(() => props.block.locked === true)
  const rows = computed(() => (data.value ? shownRows(view.value).slice(0, (view.value.rows ?? []).length) : view.value.rows ?? []))
  const layout = computed(() => tableViewLayout(view.value, props.w, props.h))
  const spans = computed(() => new SpanIndex(rows.value.length, rows.value[0]?.length ?? 0, view.value.merges ?? []).spans)
  const editable = (r: number, c: number) => cellEditable(props.block, r, c, props.template ?? false)
  const px = (mm: number) => `${mm * k.value}px`

  const scope = useGestureScope()
  let gesture: TableGesture | null = null
  const gestures = {
    start(kind: TableGesture, state: GestureState, press?: PointerEvent) {
      gesture = kind
      scope.start(state, press)
    },
    active: (kind: TableGesture) => scope.active() && gesture === kind,
    cancel: (kind: TableGesture) => gesture === kind && scope.cancel(),
  }

  return { props, hook, root, draft, view, k, px, data, fillMode, locked, rows, layout, spans, editable, gestures }
}

export type TableViewModel = ReturnType<typeof useTableViewModel>
