// Table cell selection with the pointer. A press on a cell's text only puts the caret there and
// selects that cell; once the pointer enters another cell the press becomes a drag that selects
// the range from the pressed cell. A press on the cell outside its text (or with a modifier)
// selects at once and drags from there; Shift stretches the current selection.
import { spanSelection, type CellSelection, type CellSpan } from '../../table'
import type { GestureState } from './router'

export interface CellPress {
  span: CellSpan
  /** The press was on the cell's text. */
  inText: boolean
  shift: boolean
  /** Shift, Ctrl or Cmd held. */
  modifier: boolean
}

export interface CellSelectingOut {
  select(next: CellSelection): void
  /** A range of cells, not the text, is selected from now on. */
  dropTextSelection(): void
  /** Whether the range may be selected (fill mode keeps to fill cells). */
  allowed(next: CellSelection): boolean
}

export interface CellSelecting extends GestureState {
  /** The pointer entered a cell. */
  over(span: CellSpan): void
  /** A range is being dragged out (not just a caret put into a cell). */
  dragging(): boolean
}

export function cellSelecting(press: CellPress, current: CellSelection | null, out: CellSelectingOut): CellSelecting {
  const at = { r: press.span.r, c: press.span.c }
  let mode: 'caret' | 'range' = press.inText && !press.modifier ? 'caret' : 'range'
  return {
    enter() {
      if (mode === 'range' && press.shift && current) out.select({ ...current, r2: at.r, c2: at.c })
      else out.select(spanSelection(press.span))
    },
    over(span) {
      if (mode === 'caret') {
        if (span.r === at.r && span.c === at.c) return
        mode = 'range'
        out.dropTextSelection()
      }
      const next = { r1: at.r, c1: at.c, r2: span.r + span.rowSpan - 1, c2: span.c + span.colSpan - 1 }
      if (out.allowed(next)) out.select(next)
    },
    dragging: () => mode === 'range',
  }
}
