import { normaliseRows } from '../../model/tableNormalise'
import { sanitiseRichHtml } from '../../richtext/sanitise'
import { parseClipboardJson } from './clipboardJson'

/** More cells than this in one paste are refused: a copied table holds far fewer, a hostile clipboard might not. */
export const PASTE_CELL_LIMIT = 10_000

/**
 * The cells of a clipboard item: a non-empty list of rows, each a list of cell
 * HTML, at most `PASTE_CELL_LIMIT` cells, every cell cleaned as the document's
 * cells are. Anything else gives null, so that the item counts as absent.
 */
export function parsePastedCells(text: unknown): string[][] | null {
  const rows = parseClipboardJson(text)
  if (!Array.isArray(rows) || rows.length === 0 || !rows.every((row) => Array.isArray(row))) return null
  let count = 0
  for (const row of rows as unknown[][]) count += row.length
  if (count > PASTE_CELL_LIMIT) return null
  return normaliseRows(rows, sanitiseRichHtml)
}
