import { serialiseDocument } from '../undo/undoHistory'
import type { EditorCore } from '../selection/editorCore'

/** Runs a grid command in the canvas's table editor; true when it ran. */
export type TableEditorRunner = (action: unknown) => boolean

export interface TableActionMembers {
  tableAction(action: unknown): void
}

export interface TableEditorRegistration {
  /** The canvas registers its table editor while one is open (null when it closes). */
  setTableEditor(runner: TableEditorRunner | null): void
}

/**
 * A grid command becomes one undo step only when it ran and the document is
 * different afterwards (merging a single cell changes nothing).
 */
export function createTableAction(core: EditorCore): { members: TableActionMembers; registration: TableEditorRegistration } {
  let runner: TableEditorRunner | null = null
  return {
    members: {
      tableAction(action) {
        const doc = core.doc.value
        if (!doc || !runner) return
        const before = serialiseDocument(doc)
        if (!runner(action) || !core.doc.value || serialiseDocument(core.doc.value) === before) return
        core.history.push(before)
        core.dirty.value = true
      },
    },
    registration: {
      setTableEditor(fn) {
        runner = typeof fn === 'function' ? fn : null
      },
    },
  }
}
