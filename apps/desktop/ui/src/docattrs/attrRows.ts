// The rows of the attribute dialog: editable copies of the definitions, the
// upkeep after every change, and the definitions they give back.
import { isChoiceType, isMultiChoiceType, normaliseDefinition, type DocAttrDef } from './attrDefinitions'

export type AttrRow = DocAttrDef

export const blankRow = (): AttrRow => ({ name: '', type: 'text', options: [], multiple: false, preset: '', editable: true, required: false })

/** Rows for the given definitions, each normalised, followed by one blank row. */
export function rowsOf(defs: readonly unknown[]): AttrRow[] {
  const rows: AttrRow[] = []
  for (const def of defs) {
    const row = normaliseDefinition(def)
    if (row) rows.push(row)
  }
  rows.push(blankRow())
  return rows
}

/**
 * Keeps the rows consistent after a change: `multiple` follows the type, a
 * row that is not editable is not required, and the table ends in exactly one
 * blank row once the last row has a name. Changes the rows in place.
 */
export function upkeepRows(rows: AttrRow[]): void {
  for (const row of rows) {
    row.multiple = isMultiChoiceType(row.type)
    if (!row.editable) row.required = false
  }
  const last = rows[rows.length - 1]
  if (!last || last.name.trim() !== '') rows.push(blankRow())
}

/** The definitions the rows stand for; rows without a name are dropped. */
export function defsOfRows(rows: readonly AttrRow[]): DocAttrDef[] {
  return rows
    .filter((row) => row.name.trim() !== '')
    .map((row) => ({
      name: row.name.trim(),
      type: row.type || 'text',
      options: isChoiceType(row.type) ? [...row.options] : [],
      multiple: isMultiChoiceType(row.type),
      preset: row.preset ?? '',
      editable: row.editable,
      required: row.editable && row.required,
    }))
}

/** A multi-choice preset as its parts: split at "," or "，", trimmed, empties dropped. */
export const presetParts = (preset: string): string[] =>
  String(preset ?? '').split(/[,，]/).map((p) => p.trim()).filter((p) => p !== '')

/** Options typed one per line (or separated by commas, 、 or semicolons), trimmed, empties dropped. */
export const typedOptions = (text: string): string[] =>
  String(text ?? '').split(/[,，、;；\r\n]+/).map((p) => p.trim()).filter((p) => p !== '')
