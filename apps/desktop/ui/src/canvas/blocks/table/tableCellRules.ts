// Which cells of a live table take typing and values: data tables none, templates all, filled
// documents only their fill cells, and otherwise an unlocked table.
import type { BlockRecord } from '../../../model/types'
import { isDataTable } from '../../../layout/pagination'
import { cellKey } from '../../../table'

const hasFillCells = (t: BlockRecord) => Array.isArray(t.fillCells) && t.fillCells.length > 0

/** A locked, not wholly fillable table whose fill cells alone are live. */
export function isFillMode(t: BlockRecord): boolean {
  return t.locked === true && t.fill !== true && hasFillCells(t)
}

const isFillCell = (t: BlockRecord, r: number, c: number) => (t.fillCells ?? []).includes(cellKey(r, c))

/** The kind of value a cell takes: its own fill type, the table's, else rich text. */
export function cellFillKind(t: BlockRecord, r: number, c: number, template: boolean): string {
  if (template || !(isFillMode(t) || t.fill === true)) return 'rich'
  return t.fillCellTypes?.[cellKey(r, c)]?.type || t.fillType || 'rich'
}

/** Whether the cell may be typed into. */
export function cellEditable(t: BlockRecord, r: number, c: number, template: boolean): boolean {
  if (isDataTable(t)) return false
  if (template) return true
  if (cellFillKind(t, r, c, template) === 'form') return false
  if (isFillMode(t)) return isFillCell(t, r, c)
  return t.locked !== true
}

/** Whether the cell's form fields take values. */
export function cellFormEditable(t: BlockRecord, r: number, c: number, template: boolean): boolean {
  return template || t.fill === true || isFillCell(t, r, c)
}
