import { ref, type Ref } from 'vue'
import type { CellSelection } from '../../table'

export type TablePen = 'none' | 'draw' | 'erase'

/** The grid line the property pane shows: vertical lines between columns, horizontal between rows. */
export interface TableDivider {
  orient: 'v' | 'h'
  index: number
}

export interface TableEditingMembers {
  /** A table is open for editing on the canvas (its cells, rows and pen commands work). */
  readonly tableEditing: Ref<boolean>
  readonly tablePen: Ref<TablePen>
  setTablePen(pen: TablePen): void
  /** The open table's cell selection, normalised, or null. */
  readonly cellSelection: Ref<CellSelection | null>
  readonly tableDivider: Ref<TableDivider | null>
}

/** What the canvas's table view reports about itself. */
export interface TableViewReports {
  tableOpened(open: boolean): void
  cellSelected(selection: CellSelection | null): void
  dividerActive(divider: TableDivider | null): void
}

const PENS: readonly TablePen[] = ['none', 'draw', 'erase']

export function createTableEditing(): { members: TableEditingMembers; reports: TableViewReports } {
  const tableEditing = ref(false)
  const tablePen = ref<TablePen>('none')
  const cellSelection = ref<CellSelection | null>(null)
  const tableDivider = ref<TableDivider | null>(null)
  return {
    members: {
      tableEditing,
      tablePen,
      setTablePen(pen) {
        tablePen.value = PENS.includes(pen) && tableEditing.value ? pen : 'none'
      },
      cellSelection,
      tableDivider,
    },
    reports: {
      tableOpened(open) {
        tableEditing.value = open
        if (!open) {
          tablePen.value = 'none'
          cellSelection.value = null
          tableDivider.value = null
        }
      },
      cellSelected(selection) {
        cellSelection.value = selection ? { r1: selection.r1, c1: selection.c1, r2: selection.r2, c2: selection.c2 } : null
      },
      dividerActive(divider) {
        tableDivider.value = divider ? { orient: divider.orient, index: divider.index } : null
      },
    },
  }
}
