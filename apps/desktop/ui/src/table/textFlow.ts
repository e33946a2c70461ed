import { richPlainText } from '../richtext'
import { deleteRows, insertRows, type StructurePatch, type StructureTable } from './rowColumnEdits'
import { cellKey, colCount, rowCount, spanContains } from './tableGrid'

/** Where a text stops fitting its cell in row r: the index of the first character that overflows, or undefined. */
export type OverflowAt = (text: string, r: number) => number | undefined

export interface FlowResult {
  patch: StructurePatch
  /** The row the last moved character ended in. */
  lastRow: number
}

const covered = (t: StructureTable, r: number, c: number) => (t.merges ?? []).some((m) => spanContains(m, r, c))

function asPatch(t: StructureTable): StructurePatch {
  return {
    rows: (t.rows ?? []).map((row) => [...row]),
    colWidths: [...(t.colWidths ?? [])],
    merges: (t.merges ?? []).map((m) => ({ ...m })),
    cellBorders: t.cellBorders ?? null,
    cellTextStyles: t.cellTextStyles ?? null,
    cellFills: t.cellFills ?? null,
    cellNames: t.cellNames ?? null,
    cellFlow: t.cellFlow ?? null,
    ...(Array.isArray(t.rowHeights) ? { rowHeights: [...t.rowHeights], h: t.h } : {}),
    ...(Array.isArray(t.rowSpacers) ? { rowSpacers: [...t.rowSpacers] } : {}),
  }
}

/**
 * Text that no longer fits cell (r, c) moves down the column like ruled lines: into the
 * continuation cell below, or into a new continuation row. A new row takes the place of an empty
 * last row; when the last row holds anything the table grows by a row, so no text is pushed out.
 * When the chain reaches a merged cell the push is refused and the cell keeps all its text.
 * Undefined when nothing moves (the text fits, the cell is in the last row, or it was refused).
 */
export function pushOverflow(table: StructureTable, r: number, c: number, overflowAt: OverflowAt): FlowResult | undefined {
  if (r < 0 || c < 0 || r >= rowCount(table) - 1 || c >= colCount(table)) return undefined
  let t: StructureTable = { ...table, ...asPatch(table) }
  let row = r
  let text = t.rows![r][c] ?? ''
  let moved = false
  for (;;) {
    const at = overflowAt(text, row)
    if (at === undefined || at <= 0 || at >= text.length) {
      t.rows![row][c] = text
      break
    }
    const next = row + 1
    if (next >= rowCount(t) || covered(t, next, c) || covered(t, row, c)) return undefined
    t.rows![row][c] = text.slice(0, at)
    const tail = text.slice(at)
    if (t.cellFlow?.[cellKey(next, c)]) {
      text = tail + (t.rows![next][c] ?? '')
    } else {
      const lastBlank = (t.rows![rowCount(t) - 1] ?? []).every((cell) => richPlainText(cell).trim() === '')
      let grown: StructureTable = { ...t, ...insertRows(t, next) }
      if (lastBlank) grown = { ...grown, ...deleteRows(grown, rowCount(grown) - 1, 1)! }
      t = grown
      t.cellFlow = { ...(t.cellFlow ?? {}), [cellKey(next, c)]: true }
      text = tail
    }
    row = next
    moved = true
  }
  return moved ? { patch: asPatch(t), lastRow: row } : undefined
}

/**
 * Removes the continuation row r (its cell in column c was emptied): the rows below move up and
 * an empty row is added at the end, so the table keeps its row count. Undefined when (r, c) is
 * no continuation cell.
 */
export function removeContinuationRow(table: StructureTable, r: number, c: number): StructurePatch | undefined {
  if (!table.cellFlow?.[cellKey(r, c)] || rowCount(table) < 2) return undefined
  const removed = deleteRows(table, r, 1)
  if (!removed) return undefined
  const t: StructureTable = { ...table, ...removed }
  return { ...asPatch(t), ...insertRows(t, rowCount(t)) }
}
