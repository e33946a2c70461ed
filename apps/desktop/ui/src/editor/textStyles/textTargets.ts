import type { BlockRecord } from '../../model/types'

/**
 * The contact between the formatting commands and the views that edit text in
 * place (the in-place text editor and the table grid editor). Those views
 * register a port while they edit; the commands ask it first and fall back to
 * cells or the whole block when it declines.
 *
 * - `hasSelection()`: a non-empty text selection of the edited block exists;
 *   only then are the selection commands called, after the command has
 *   recorded the undo step.
 * - `applyToSelection(patch)`: formats that selection inline and writes the
 *   block's HTML back; false when the web view refused (nothing changed).
 * - `toggleOnSelection(key)`, `backgroundOnSelection(colour)`,
 *   `clearSelection()`: the same for a character switch, the highlight and
 *   clear-format.
 * - `formatAtCaret()`: the format at the caret, or null without a caret.
 * - `cellRange()`: the selected cell range of the table being edited, or null.
 * - `insertHtml(html, caret)`: puts trusted mark-up (a data chip) at the caret
 *   kept by `keepCaret()` (or the current one), at the end of the text when
 *   that is gone, and writes the block back; false when the block is locked.
 *   A command that asks the user first keeps the caret before asking, because
 *   a dialog that hands the focus back may move the live caret.
 */
export interface TextEditingPort {
  blockId: string
  hasSelection?(): boolean
  applyToSelection?(patch: Partial<BlockRecord>): boolean
  toggleOnSelection?(key: ToggleKey): boolean
  backgroundOnSelection?(colour: string): boolean
  clearSelection?(): boolean
  formatAtCaret?(): TextFormat | null
  cellRange?(): CellRange | null
  keepCaret?(): unknown
  insertHtml?(html: string, caret?: unknown): boolean
}

export type ToggleKey = 'bold' | 'italic' | 'underline' | 'strikethrough'

export interface CellRange {
  r1: number
  c1: number
  r2: number
  c2: number
}

/** The format the ribbon shows. */
export interface TextFormat {
  fontFamily?: string
  fontSize?: number
  bold?: boolean
  italic?: boolean
  underline?: boolean
  strikethrough?: boolean
  color?: string
  bgColor?: string
  cellAlign?: string
  letterSpacing?: number
  lineHeight?: number
  fontScaleX?: number
  fontScaleY?: number
  align?: string
  valign?: string
  indent?: number
}

export function normaliseRange(range: CellRange): CellRange {
  return {
    r1: Math.min(range.r1, range.r2),
    r2: Math.max(range.r1, range.r2),
    c1: Math.min(range.c1, range.c2),
    c2: Math.max(range.c1, range.c2),
  }
}

export function cellKeys(range: CellRange): string[] {
  const r = normaliseRange(range)
  const keys: string[] = []
  for (let row = r.r1; row <= r.r2; row++) for (let col = r.c1; col <= r.c2; col++) keys.push(`${row}:${col}`)
  return keys
}
