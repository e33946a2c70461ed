// The open table's cell selection: what is selected, how it is reported (to the view's parent, the
// table tab and the formatting commands), a cell chosen elsewhere becoming the selection, and the
// whole-table, row and column selections.
import { computed, inject, ref, watch } from 'vue'
import { cellSpanAt, normaliseSelection, widenToMerges, type CellSelection, type CellSpan } from '../../../table'
import { useQuonEditorOptional } from '../../../editor/context'
import type { TextEditingPort } from '../../../editor/textStyles/textTargets'
import { TEXT_EDITING_HOOK } from '../textEditingHook'
import type { TableViewEmit, TableViewModel } from './tableViewModel'

export function useCellSelection(model: TableViewModel, emit: TableViewEmit) {
  const { props, hook } = model
  const selection = ref<CellSelection | null>(null)
  const normalSel = computed(() => (selection.value ? normaliseSelection(selection.value) : null))
  // Formatting commands act on the selected cells while the table is open.
  const editingHook = inject(TEXT_EDITING_HOOK, null)
  const port: TextEditingPort = { blockId: props.block.id, cellRange: () => normalSel.value }

  function setSelection(next: CellSelection | null) {
    selection.value = next
    const normal = next ? normaliseSelection(next) : null
    emit('cell-selection', normal)
    hook?.cellSelected(normal)
    editingHook?.caretMoved(port)
  }

  // A cell chosen elsewhere (a named cell's row in the layers pane) becomes this grid's selection.
  const quonEditor = useQuonEditorOptional()
  if (quonEditor) {
    watch(
      () => quonEditor.cellSelection.value,
      (next) => {
        const own = normalSel.value
        if (!next || quonEditor.selectedIds.value[0] !== props.block.id) return
        if (own && own.r1 === next.r1 && own.c1 === next.c1 && own.r2 === next.r2 && own.c2 === next.c2) return
        selection.value = { r1: next.r1, c1: next.c1, r2: next.r2, c2: next.c2 }
      },
    )
  }

  const widened = computed(() => (selection.value ? widenToMerges(model.view.value.merges, selection.value) : null))

  function isSelected(span: CellSpan): boolean {
    const s = normalSel.value
    if (!s) return false
    const r2 = span.r + span.rowSpan - 1
    const c2 = span.c + span.colSpan - 1
    if (span.rowSpan > 1 || span.colSpan > 1) return span.r <= s.r2 && r2 >= s.r1 && span.c <= s.c2 && c2 >= s.c1
    return span.r >= s.r1 && span.r <= s.r2 && span.c >= s.c1 && span.c <= s.c2
  }

  const lastRowIndex = () => model.rows.value.length - 1
  const lastColIndex = () => (model.rows.value[0]?.length ?? 1) - 1
  const selectAll = () => setSelection({ r1: 0, c1: 0, r2: lastRowIndex(), c2: lastColIndex() })
  const selectAxis = (kind: 'row' | 'col', a: number, b: number) =>
    setSelection(kind === 'row' ? { r1: a, c1: 0, r2: b, c2: lastColIndex() } : { r1: 0, c1: a, r2: lastRowIndex(), c2: b })

  /** In fill mode a range may hold fill cells only. */
  function allowedRange(sel: CellSelection): boolean {
    if (!model.fillMode.value) return true
    const s = normaliseSelection(sel)
    for (let r = s.r1; r <= s.r2; r++) {
      for (let c = s.c1; c <= s.c2; c++) {
        const owner = cellSpanAt(props.block, r, c)
        if (!model.editable(owner.r, owner.c)) return false
      }
    }
    return true
  }

  /** Cells of a locked table take presses only in fill mode, and there only the fill cells. */
  function pressable(span: CellSpan): boolean {
    if (model.locked.value && !model.fillMode.value) return false
    return !model.fillMode.value || model.editable(span.r, span.c)
  }

  return { selection, normalSel, widened, setSelection, isSelected, selectAll, selectAxis, allowedRange, pressable, port, editingHook, quonEditor }
}

export type CellSelectionState = ReturnType<typeof useCellSelection>
