// Typing into a cell: each input is committed (or flows, in a flowing column), composition waits
// for its end, a fill cell offers the continued number of the cells above, a typed kind shows its
// cleaned value once the cell is left, and a click on a form field starts its value entry.
import { nextTick, ref } from 'vue'
import { suggestedNumber, type CellSpan } from '../../../table'
import { caretTo } from './cellCaret'
import { createCellFormEntry, fromOpenFormEntry } from './cellFormEntry'
import { formEditorOpen, type CellContent } from './useCellContent'
import type { useTextFlow } from './useTextFlow'
import type { CellSelectionState } from './useCellSelection'
import type { TableViewModel } from './tableViewModel'

export function useCellTyping(model: TableViewModel, content: CellContent, flow: ReturnType<typeof useTextFlow>, selection: CellSelectionState) {
  const { props } = model
  const suggestion = ref<{ r: number; c: number; text: string } | null>(null)
  let composing = false

  function onCellFocus(span: CellSpan) {
    suggestion.value = null
    if (!model.fillMode.value || !model.editable(span.r, span.c)) return
    const text = suggestedNumber(props.block, span.r, span.c)
    if (text) suggestion.value = { r: span.r, c: span.c, text }
  }

  /** Takes the offered number into the cell; false when none was offered there. */
  function applySuggestion(span: CellSpan): boolean {
    const s = suggestion.value
    if (!s || s.r !== span.r || s.c !== span.c) return false
    suggestion.value = null
    const el = content.cellAt(span.r, span.c)
    if (!el) return false
    el.textContent = s.text + (el.textContent ?? '')
    caretTo(el, 'end')
    return true
  }

  function onCellInput(span: CellSpan, event: Event) {
    // Typing into a form field's own box is that field's value entry, committed when it ends.
    if (fromOpenFormEntry(event)) return
    const input = event as InputEvent
    if (composing || input.isComposing) return
    const s = suggestion.value
    if (s && s.r === span.r && s.c === span.c) {
      if ((input.inputType ?? '').startsWith('delete')) suggestion.value = null
      else applySuggestion(span)
    }
    if (flow.flowing() && flow.flowInput(span, input.inputType ?? '')) return
    content.commitCell(span.r, span.c)
  }

  const onCompositionStart = () => (composing = true)
  function onCompositionEnd(span: CellSpan) {
    composing = false
    void nextTick(() => {
      if (content.cellAt(span.r, span.c)?.isConnected) {
        applySuggestion(span)
        if (flow.flowing() && flow.flowInput(span, 'insertCompositionText')) return
        content.commitCell(span.r, span.c)
      }
    })
  }

  function onCellBlur(span: CellSpan) {
    suggestion.value = null
    const el = content.cellAt(span.r, span.c)
    // Typed kinds show their cleaned value once the cell is left, unless a field's value is being entered.
    if (model.fillMode.value) setTimeout(() => !(el && formEditorOpen(el)) && content.refill(), 0)
  }

  /** A click on a form field in a cell starts its value entry when the cell takes values. */
  const formEntry = createCellFormEntry({
    block: () => props.block,
    scale: () => props.scale,
    template: () => props.template ?? false,
    cellElement: (span) => content.cellAt(span.r, span.c),
    commitCell: (span) => content.commitCell(span.r, span.c),
    editor: selection.quonEditor,
    fields: content.fieldScope,
  })
  const onCellClick = (span: CellSpan, event: MouseEvent) => formEntry.click(span, event)

  return { suggestion, composing: () => composing, applySuggestion, onCellFocus, onCellInput, onCompositionStart, onCompositionEnd, onCellBlur, onCellClick }
}

export type CellTyping = ReturnType<typeof useCellTyping>
