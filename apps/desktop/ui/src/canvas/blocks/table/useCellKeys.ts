// Keys in a cell: Tab and (in fill mode) Enter move to the next cell that takes typing, arrows leave
// the cell at its edges, Enter splits a flowing cell, Delete empties a selected range, and Ctrl+C /
// Ctrl+V copy and paste cells when no text is selected.
import { nextTick } from 'vue'
import { cellSpanAt, hasCopiedCells, nextCell, spanSelection, type CellDirection, type CellSpan } from '../../../table'
import { caretAtEdge, caretOnEdgeLine, caretTo } from './cellCaret'
import type { CellContent } from './useCellContent'
import type { CellSelectionState } from './useCellSelection'
import type { CellTyping } from './useCellTyping'
import type { TableCommands } from './useTableCommands'
import type { useTextFlow } from './useTextFlow'
import type { TableViewModel } from './tableViewModel'

const ARROWS = { ArrowLeft: 'left', ArrowRight: 'right', ArrowUp: 'up', ArrowDown: 'down' } as const
const ARROW_KEYS: readonly string[] = Object.keys(ARROWS)

export interface CellKeyParts {
  cells: CellSelectionState
  content: CellContent
  typing: CellTyping
  flow: ReturnType<typeof useTextFlow>
  commands: TableCommands
}

export function useCellKeys(model: TableViewModel, parts: CellKeyParts) {
  const { props } = model
  const { cells, content, typing, flow, commands } = parts

  /** Moves to the next cell that takes typing; its whole merge becomes the selection. */
  function moveTo(from: CellSpan, direction: CellDirection): boolean {
    const target = nextCell(model.view.value, from.r, from.c, direction, model.editable)
    if (!target) return false
    cells.setSelection(spanSelection(target))
    const el = content.cellAt(target.r, target.c)
    if (el) caretTo(el, direction === 'right' || direction === 'down' ? 'start' : 'end')
    return true
  }

  function clearSelectedCells() {
    const s = cells.normalSel.value
    if (!s) return
    const cleared = []
    for (let r = s.r1; r <= s.r2; r++) {
      for (let c = s.c1; c <= s.c2; c++) {
        const owner = cellSpanAt(props.block, r, c)
        if (model.editable(owner.r, owner.c)) cleared.push({ r: owner.r, c: owner.c, value: '' })
      }
    }
    if (content.commitValues(cleared)) void nextTick(() => content.refill(true))
  }

  function onCellKeydown(span: CellSpan, event: KeyboardEvent) {
    const el = content.cellAt(span.r, span.c)
    if (!el) return
    const mod = event.ctrlKey || event.metaKey || event.altKey
    const composing = event.isComposing || typing.composing()
    const fillMode = model.fillMode.value
    if (event.key === 'Backspace' && typing.suggestion.value && (el.textContent ?? '') === '') {
      typing.suggestion.value = null
      event.preventDefault()
      return
    }
    if ((event.key === 'Tab' || (event.key === 'Enter' && fillMode)) && !composing) {
      event.preventDefault()
      if (mod) return
      if (event.key === 'Tab') {
        if (typing.applySuggestion(span)) content.commitCell(span.r, span.c)
        moveTo(span, event.shiftKey ? 'left' : 'right')
      } else if (!event.shiftKey) {
        moveTo(span, 'down')
      }
      return
    }
    if (event.key === 'Enter' && !mod && !event.shiftKey && flow.flowing() && !composing) {
      event.preventDefault()
      if (model.editable(span.r, span.c)) flow.flowEnter(span)
      return
    }
    if (!mod && !event.shiftKey && ARROW_KEYS.includes(event.key)) {
      const direction = ARROWS[event.key as keyof typeof ARROWS]
      const go =
        direction === 'left' ? caretAtEdge(el, 'start')
          : direction === 'right' ? caretAtEdge(el, 'end')
            : flow.flowing() || caretOnEdgeLine(el, direction === 'up' ? 'top' : 'bottom')
      if (go && moveTo(span, direction)) event.preventDefault()
      return
    }
    const s = cells.normalSel.value
    if (event.key === 'Delete' && !mod && !event.shiftKey && s && (s.r1 !== s.r2 || s.c1 !== s.c2)) {
      event.preventDefault()
      clearSelectedCells()
      return
    }
    if ((event.ctrlKey || event.metaKey) && (event.key === 'c' || event.key === 'v' || event.key === 'C' || event.key === 'V')) {
      if (model.locked.value && !fillMode) return
      const copy = event.key.toLowerCase() === 'c'
      if (copy && (window.getSelection()?.toString() ?? '') !== '') return
      if (!copy && !hasCopiedCells()) return
      if (fillMode && !cells.selection.value) return
      event.preventDefault()
      commands.runAction(copy ? 'copy' : 'paste')
    }
  }

  return { onCellKeydown }
}
