// How the live table view reaches the editor: the pen it draws with, where it reports its cell
// selection, active line and whether it is open, and the runner of the ribbon's table commands.
import type { InjectionKey } from 'vue'
import type { BlockRecord } from '../../../model/types'
import type { CellSelection } from '../../../table'
import type { TableDivider, TablePen } from '../../../editor/blocks/tableEditingMembers'

export interface TableViewHook {
  pen(): TablePen
  setPen(pen: TablePen): void
  opened(open: boolean): void
  cellSelected(selection: CellSelection | null): void
  dividerActive(divider: TableDivider | null): void
  /**
   * The open view's command runner: it returns the patch a command makes (null when it makes
   * none), which the editor applies as one undo step.
   */
  setRunner(blockId: string, runner: ((action: string) => Partial<BlockRecord> | null) | null): void
}

export const TABLE_VIEW_HOOK: InjectionKey<TableViewHook> = Symbol('table-view-hook')
