import type { ComputedRef } from 'vue'
import type { EditorCore } from '../selection/editorCore'

export interface UndoMembers {
  undo(): void
  redo(): void
  readonly canUndo: ComputedRef<boolean>
  readonly canRedo: ComputedRef<boolean>
}

export function createUndoMembers(core: EditorCore): UndoMembers {
  return {
    undo: () => void core.history.undo(),
    redo: () => void core.history.redo(),
    canUndo: core.history.canUndo,
    canRedo: core.history.canRedo,
  }
}
