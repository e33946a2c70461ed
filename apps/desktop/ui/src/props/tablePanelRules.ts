// The table panel's own fields: the table data that may feed the whole table, blank rows under
// data rows, the uniform row height and the flow of full cells.
import type { AttributeValue, BlockRecord } from '../model/types'
import type { DocAttrDef } from '../docattrs/attrDefinitions'
import { isTableType } from '../docattrs/attrDefinitions'
import { rangeEntry, type RangeRule } from './fieldEntry'

type Table = BlockRecord

export const TABLE_ROW_HEIGHT_RULE: RangeRule = { min: 0, max: 100, digits: 1, empty: 0 }

/**
 * The table data names offered: the table's own values, then the document's, then the attribute
 * definitions; each trimmed name once, the first occurrence winning.
 */
export function tableDataChoices(
  t: Table, docProps: readonly AttributeValue[], defs: readonly DocAttrDef[],
): { value: string; label: string }[] {
  const seen = new Set<string>()
  const out: { value: string; label: string }[] = []
  const offer = (name: unknown, type: unknown, label: (n: string) => string) => {
    const n = String(name ?? '').trim()
    if (!n || seen.has(n) || !isTableType(type)) return
    seen.add(n)
    out.push({ value: n, label: label(n) })
  }
  for (const p of Array.isArray(t.props) ? t.props : []) offer(p?.name, p?.type, (n) => n)
  for (const p of docProps) offer(p?.name, p?.type, (n) => `${n}（文档）`)
  for (const d of defs) offer(d?.name, d?.type, (n) => `${n}（文档属性）`)
  return out
}

export const jsonDataPatch = (name: unknown): Partial<Table> => ({ jsonData: typeof name === 'string' ? name : '' })

/** Blank rows are on when every row has its flag. */
export function everyRowSpaced(t: Table): boolean {
  const rows = Array.isArray(t.rows) ? t.rows.length : 0
  return rows > 0 && Array.from({ length: rows }, (_, i) => t.rowSpacers?.[i] === true).every(Boolean)
}

export function allRowSpacersPatch(t: Table, ticked: boolean): Partial<Table> {
  const rows = Array.isArray(t.rows) ? t.rows.length : 0
  return { rowSpacers: ticked ? Array<boolean>(rows).fill(true) : null }
}

export const tableRowHeightShown = (t: Table): number => (typeof t.rowHeight === 'number' && t.rowHeight > 0 ? t.rowHeight : 0)

/** A uniform row height replaces every row's own height. */
export const tableRowHeightPatch = (entry: unknown): Partial<Table> => ({ rowHeight: rangeEntry(entry, TABLE_ROW_HEIGHT_RULE), rowHeights: null })
