import type { CellSelection } from '../../table'
import type { TablePen } from '../../editor/blocks/tableEditingMembers'

export interface TableTabFacts {
  tableEditing: boolean
  selection: CellSelection | null
  hasCopiedCells: boolean
}

/** Which of the Table tab's commands are enabled. */
export function tableTabEnabled(f: TableTabFacts) {
  const s = f.selection
  const cols = s ? Math.abs(s.c2 - s.c1) + 1 : 0
  const rows = s ? Math.abs(s.r2 - s.r1) + 1 : 0
  return {
    structure: f.tableEditing,
    paste: f.tableEditing && f.hasCopiedCells,
    distributeCols: f.tableEditing && cols >= 2,
    distributeRows: f.tableEditing && rows >= 2,
  }
}

/** The pen a pen button sets: its own, or none when it is already on. */
export function toggledPen(current: TablePen, button: Exclude<TablePen, 'none'>): TablePen {
  return current === button ? 'none' : button
}

/** A number field's value: 0 when cleared or not a number, else clamped to the field's range. */
export function fieldNumber(text: string, min: number, max: number): number {
  const v = Number(text)
  if (text.trim() === '' || !Number.isFinite(v)) return 0
  return Math.min(max, Math.max(min, v))
}
