import { isRichText, richPlainText } from '../richtext'
import { deleteRows, insertRows, type StructurePatch, type StructureTable } from './rowColumnEdits'
import { cellKey, colCount, rowCount, spanContains } from './tableGrid'

/** Where a text stops fitting its cell in row r: the index of the first character that overflows, or undefined. */
export type OverflowAt = (text: string, r: number) => number | undefined

/** A caret in a flowing column: its row and its character offset in that row's cell. */
export interface FlowCaret {
  row: number
  offset: number
}

export interface FlowResult {
  patch: StructurePatch
  /** The row the last moved character ended in. */
  lastRow: number
  /** Where the caret went along with its character (the cell's end when none was given). */
  caret: FlowCaret
}

const covered = (t: StructureTable, r: number, c: number) => (t.merges ?? []).some((m) => spanContains(m, r, c))
const isFlowCell = (t: StructureTable, r: number, c: number) => t.cellFlow?.[cellKey(r, c)] === true
const blank = (text: string) => richPlainText(text).replace(/[\s\u00a0\u200b]/g, '') === ''

function asPatch(t: StructureTable): StructurePatch {
  return {
    rows: (t.rows ?? []).map((row) => [...row]),
    colWidths: [...(t.colWidths ?? [])],
    merges: (t.merges ?? []).map((m) => ({ ...m })),
    cellBorders: t.cellBorders ?? null,
    cellTextStyles: t.cellTextStyles ?? null,
    cellFills: t.cellFills ?? null,
    cellNames: t.cellNames ?? null,
    cellFlow: t.cellFlow && Object.keys(t.cellFlow).length > 0 ? t.cellFlow : null,
    ...(Array.isArray(t.rowHeights) ? { rowHeights: [...t.rowHeights], h: t.h } : {}),
    ...(Array.isArray(t.rowSpacers) ? { rowSpacers: [...t.rowSpacers] } : {}),
  }
}

const copyOf = (t: StructureTable): StructureTable => ({ ...t, ...asPatch(t) })

/**
 * Opens a continuation row at `next` for column c. An empty last row makes room for it; when the
 * last row holds anything the table grows by a row, so no content is pushed out.
 */
function openContinuationRow(t: StructureTable, next: number, c: number): StructureTable {
  const lastBlank = (t.rows![rowCount(t) - 1] ?? []).every(blank)
  let grown: StructureTable = { ...t, ...insertRows(t, next) }
  if (lastBlank) grown = { ...grown, ...deleteRows(grown, rowCount(grown) - 1, 1)! }
  grown.cellFlow = { ...(grown.cellFlow ?? {}), [cellKey(next, c)]: true }
  return grown
}

/**
 * Row `row` of column c keeps `head`; `tail` goes down the column, into the continuation cell
 * below (in front of its text) or a new continuation row, splitting again wherever the combined
 * text overflows. Undefined when a merge stands in the way: nothing may be lost, so nothing moves.
 */
function carryDown(
  table: StructureTable, row: number, c: number, head: string, tail: string, overflowAt: OverflowAt, caret: FlowCaret,
): FlowResult | undefined {
  let t = copyOf(table)
  let at = head.length
  let text = head + tail
  let place = { ...caret }
  for (;;) {
    const next = row + 1
    if (next >= rowCount(t) || covered(t, next, c) || covered(t, row, c)) return undefined
    t.rows![row][c] = text.slice(0, at)
    const rest = text.slice(at)
    const follows = place.row === row && place.offset > at
    if (isFlowCell(t, next, c)) {
      text = rest + (t.rows![next][c] ?? '')
    } else {
      t = openContinuationRow(t, next, c)
      text = rest
    }
    if (follows) place = { row: next, offset: place.offset - at }
    row = next
    const cut = overflowAt(text, row)
    if (cut === undefined || cut <= 0 || cut >= text.length || row >= rowCount(t) - 1) {
      t.rows![row][c] = text
      return { patch: asPatch(t), lastRow: row, caret: place }
    }
    at = cut
  }
}

/**
 * Text that no longer fits cell (r, c) moves down the column like ruled lines: into the
 * continuation cell below, or into a new continuation row. A new row takes the place of an empty
 * last row; when the last row holds anything the table grows by a row, so no text is pushed out.
 * When the chain reaches a merged cell the push is refused and the cell keeps all its text.
 * Undefined when nothing moves (the text fits, the cell is in the last row, or it was refused).
 * The caret (by default at the cell's end) follows the character it stands after.
 */
export function pushOverflow(table: StructureTable, r: number, c: number, overflowAt: OverflowAt, caret?: FlowCaret): FlowResult | undefined {
  if (r < 0 || c < 0 || r >= rowCount(table) - 1 || c >= colCount(table)) return undefined
  const text = table.rows![r][c] ?? ''
  const at = overflowAt(text, r)
  if (at === undefined || at <= 0 || at >= text.length) return undefined
  return carryDown(table, r, c, text.slice(0, at), text.slice(at), overflowAt, caret ?? { row: r, offset: text.length })
}

/**
 * Removes the continuation row r (its cell in column c was emptied): the rows below move up and
 * an empty row is added at the end, so the table keeps its row count. Undefined when (r, c) is
 * no continuation cell.
 */
export function removeContinuationRow(table: StructureTable, r: number, c: number): StructurePatch | undefined {
  if (!isFlowCell(table, r, c) || rowCount(table) < 2) return undefined
  const removed = deleteRows(table, r, 1)
  if (!removed) return undefined
  const t: StructureTable = { ...table, ...removed }
  const refilled = { ...t, ...insertRows(t, rowCount(t)) }
  return asPatch(refilled)
}

/** Whether a cell of column c in row r may take part in the flow: plain text, no merge. */
function flowable(t: StructureTable, r: number, c: number): boolean {
  return r >= 0 && r < rowCount(t) && !covered(t, r, c) && !isRichText(t.rows![r][c] ?? '')
}

/** One pull into row r from the continuation cell below; undefined when nothing fits or may move. */
function pullOnce(t: StructureTable, r: number, c: number, overflowAt: OverflowAt): StructureTable | undefined {
  const below = r + 1
  if (!isFlowCell(t, below, c) || !flowable(t, r, c) || !flowable(t, below, c)) return undefined
  const upper = t.rows![r][c] ?? ''
  const lower = t.rows![below][c] ?? ''
  const combined = upper + lower
  const fits = overflowAt(combined, r) ?? combined.length
  if (fits <= upper.length) return undefined
  const next = copyOf(t)
  next.rows![r][c] = combined.slice(0, fits)
  next.rows![below][c] = combined.slice(fits)
  if (!blank(next.rows![below][c])) return next
  next.rows![below][c] = ''
  const removed = removeContinuationRow(next, below, c)
  return removed ? { ...next, ...removed } : next
}

/**
 * Room in cell (r, c) pulls text back up from the continuation cells below it: as much of the
 * lower text as fits moves up, an emptied continuation row is removed, and the pull goes on down
 * the column while continuation cells follow. Undefined when nothing moved.
 */
export function pullUp(table: StructureTable, r: number, c: number, overflowAt: OverflowAt): StructurePatch | undefined {
  if (r < 0 || c < 0 || c >= colCount(table)) return undefined
  let t: StructureTable = table
  let row = r
  let moved = false
  for (let guard = 0; guard < 4 * rowCount(table) + 4; guard++) {
    const step = pullOnce(t, row, c, overflowAt)
    if (step) {
      t = step
      moved = true
      continue
    }
    if (!isFlowCell(t, row + 1, c)) break
    row++
  }
  return moved ? asPatch(t) : undefined
}

export interface SplitResult {
  /** Null when the table stays as it is (the caret only moves down). */
  patch: StructurePatch | null
  caret: FlowCaret
}

/**
 * Enter at character `at` of cell (r, c): what follows the caret moves into the next row as
 * overflow does, and the caret goes to the start of that row. With nothing after the caret the
 * caret moves down, opening a continuation row when the next row is none. Undefined for a merged
 * cell and in the last row.
 */
export function splitAtCaret(table: StructureTable, r: number, c: number, at: number, overflowAt: OverflowAt): SplitResult | undefined {
  if (r < 0 || c < 0 || r >= rowCount(table) - 1 || c >= colCount(table) || covered(table, r, c)) return undefined
  const text = table.rows![r][c] ?? ''
  const cut = Math.max(0, Math.min(text.length, at))
  const caret = { row: r + 1, offset: 0 }
  if (cut === text.length) {
    if (isFlowCell(table, r + 1, c)) return { patch: null, caret }
    if (covered(table, r + 1, c)) return undefined
    return { patch: asPatch(openContinuationRow(copyOf(table), r + 1, c)), caret }
  }
  const done = carryDown(table, r, c, text.slice(0, cut), text.slice(cut), overflowAt, { row: r, offset: cut })
  return done ? { patch: done.patch, caret } : undefined
}

/**
 * One round of the flow over the whole table: the first cell (row by row, column by column)
 * that can pull text up does so; else the first cell that overflows pushes down. Undefined when
 * neither applies, which ends the pass. `overflowIn(c)` measures for column c.
 */
export function flowStep(table: StructureTable, overflowIn: (c: number) => OverflowAt): StructurePatch | undefined {
  const rows = rowCount(table)
  const cols = colCount(table)
  for (let r = 0; r < rows - 1; r++) {
    for (let c = 0; c < cols; c++) {
      const step = pullOnce(table, r, c, overflowIn(c))
      if (step) return asPatch(step)
    }
  }
  for (let r = 0; r < rows - 1; r++) {
    for (let c = 0; c < cols; c++) {
      if (!flowable(table, r, c)) continue
      const done = pushOverflow(table, r, c, overflowIn(c))
      if (done) return done.patch
    }
  }
  return undefined
}
