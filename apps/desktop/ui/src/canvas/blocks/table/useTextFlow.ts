// Text flow: a column of single-line cells behaves like ruled lines. Text that overflows a cell
// moves down, room pulls text up, Enter splits at the caret, and a change of the text style or
// widths flows the whole table again.
import { nextTick, watch } from 'vue'
import type { BlockRecord } from '../../../model/types'
import { flowStep, pullUp, pushOverflow, removeContinuationRow, splitAtCaret, type CellSpan, type FlowCaret, type OverflowAt, type StructurePatch } from '../../../table'
import { caretOffset, overflowIndex, renderTicks, setCaretOffset } from './cellFlowMeasure'
import type { CellContent } from './useCellContent'
import type { TableViewEmit, TableViewModel } from './tableViewModel'

/** The flow over the whole table stops after this many rounds. */
const FLOW_ROUNDS = 40

export function useTextFlow(model: TableViewModel, emit: TableViewEmit, content: CellContent) {
  const { props } = model
  const { cellAt } = content

  /** Where the text of row r stops fitting column c, measured in that cell's own font (or `fallback`'s). */
  function overflowIn(c: number, fallback?: HTMLElement): OverflowAt {
    return (text, r) => {
      const el = cellAt(r, c) ?? fallback
      return el ? overflowIndex(el, text) : undefined
    }
  }

  /** The plain text a flowing cell holds, or null when it holds mark-up the flow must not cut. */
  function flowText(el: HTMLElement): string | null {
    if (el.querySelector('*:not(br)')) return null
    return (el.textContent ?? '').replace(/\u200b/g, '')
  }

  /** The table with cell (r, c) holding what is typed in it now. */
  function withCellText(r: number, c: number, text: string): BlockRecord {
    return { ...props.block, rows: (props.block.rows ?? []).map((row, i) => (i === r ? row.map((cell, j) => (j === c ? text : cell)) : [...row])) }
  }

  /** Emits a flow change and, once the cells show it, puts the caret at its place. */
  function emitFlow(patch: StructurePatch, caret: FlowCaret | null, c: number) {
    emit('patch', { ...(patch as Partial<BlockRecord>), cellFlow: patch.cellFlow })
    void nextTick(() => {
      content.refill(true)
      if (!caret) return
      const target = cellAt(caret.row, c)
      if (target) setCaretOffset(target, caret.offset)
    })
  }

  /**
   * Runs the flow after input in a cell; true when it changed the table. Text that overflows is
   * pushed down; otherwise room in the cell pulls text up from below; a continuation cell emptied
   * by a deletion goes away with its row. Deleting is told by the input type and, where a web view
   * does not report one, by the cell holding less than it stored.
   */
  function flowInput(span: CellSpan, inputType: string): boolean {
    const el = cellAt(span.r, span.c)
    if (!el || span.rowSpan > 1 || span.colSpan > 1) return false
    const text = flowText(el)
    if (text === null) return false
    const stored = props.block.rows?.[span.r]?.[span.c] ?? ''
    const deleting = inputType.startsWith('delete') || (inputType === '' && text.length < stored.length)
    const current = withCellText(span.r, span.c, text)
    const measure = overflowIn(span.c, el)
    if (deleting && text === '') {
      const removed = removeContinuationRow(current, span.r, span.c)
      if (!removed) return false
      emitFlow(removed, { row: Math.max(0, span.r - 1), offset: Number.MAX_SAFE_INTEGER }, span.c)
      return true
    }
    const caret = caretOffset(el) ?? text.length
    if (!deleting) {
      const done = pushOverflow(current, span.r, span.c, measure, { row: span.r, offset: caret })
      if (done) {
        emitFlow(done.patch, done.caret, span.c)
        return true
      }
    }
    const pulled = pullUp(current, span.r, span.c, measure)
    if (!pulled) return false
    emitFlow(pulled, { row: span.r, offset: caret }, span.c)
    return true
  }

  /** Enter in a flowing cell moves what follows the caret into the next row. */
  function flowEnter(span: CellSpan) {
    const el = cellAt(span.r, span.c)
    if (!el || span.rowSpan > 1 || span.colSpan > 1) return
    const text = flowText(el)
    if (text === null) return
    const done = splitAtCaret(withCellText(span.r, span.c, text), span.r, span.c, caretOffset(el) ?? text.length, overflowIn(span.c, el))
    if (!done) return
    if (done.patch) emitFlow(done.patch, done.caret, span.c)
    else {
      const target = cellAt(done.caret.row, span.c)
      if (target) setCaretOffset(target, 0)
    }
  }

  /**
   * The flow over the whole table after its text style or widths changed: round by round, once the
   * cells show the last change, the first cell that can pull text up does so, else the first that
   * overflows pushes down, until neither applies.
   */
  let flowPassRunning = false
  async function runFlowPass() {
    if (flowPassRunning) return
    flowPassRunning = true
    try {
      for (let round = 0; round < FLOW_ROUNDS; round++) {
        await renderTicks()
        if (!model.root.value || props.block.textFlow !== true || model.data.value) return
        const before = JSON.stringify(props.block.rows)
        const patch = flowStep(props.block, (c) => overflowIn(c))
        if (!patch) return
        emitFlow(patch, null, 0)
        await renderTicks()
        // A table that did not take the change (a refused patch) ends the pass.
        if (JSON.stringify(props.block.rows) === before) return
      }
    } finally {
      flowPassRunning = false
    }
  }

  // A new text style or new widths change how much each flowing cell holds: the flow runs again.
  watch(
    () => {
      const b = props.block
      return JSON.stringify([b.fontSize, b.fontFamily, b.bold, b.italic, b.letterSpacing, b.fontScaleX, b.fontScaleY, b.cellTextStyles, b.colWidths, b.textFlow, props.w])
    },
    () => {
      if (props.block.textFlow === true) void runFlowPass()
    },
  )

  const flowing = () => props.block.textFlow === true
  return { flowing, flowInput, flowEnter }
}
