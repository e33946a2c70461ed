import { computed, ref, toRaw, type ComputedRef, type Ref } from 'vue'
import type { DocumentRecord } from '../../model/types'

/** Undo entries kept; recording one more drops the oldest. */
export const UNDO_LIMIT = 50

export interface UndoHistory {
  /** Serialises the document as it is now, before a change, as one undo step. */
  record(): void
  /** Pushes an already serialised state (taken before a change that turned out to change something). */
  push(serialised: string): void
  undo(): boolean
  redo(): boolean
  readonly canUndo: ComputedRef<boolean>
  readonly canRedo: ComputedRef<boolean>
}

export const serialiseDocument = (doc: DocumentRecord): string => JSON.stringify(toRaw(doc))

/**
 * Undo and redo of whole-document snapshots. Restoring a state replaces the
 * document record and calls `onRestore` (which clears the selection and marks
 * the document dirty).
 */
export function createUndoHistory(doc: Ref<DocumentRecord | null>, onRestore: () => void): UndoHistory {
  const undoStack = ref<string[]>([])
  const redoStack = ref<string[]>([])

  const capUndo = () => {
    if (undoStack.value.length > UNDO_LIMIT) undoStack.value.splice(0, undoStack.value.length - UNDO_LIMIT)
  }
  const push = (serialised: string) => {
    undoStack.value.push(serialised)
    capUndo()
    redoStack.value = []
  }

  const swap = (from: Ref<string[]>, to: Ref<string[]>): boolean => {
    if (!doc.value || from.value.length === 0) return false
    to.value.push(serialiseDocument(doc.value))
    capUndo()
    doc.value = JSON.parse(from.value.pop() as string) as DocumentRecord
    onRestore()
    return true
  }

  return {
    record() {
      if (doc.value) push(serialiseDocument(doc.value))
    },
    push,
    undo: () => swap(undoStack, redoStack),
    redo: () => swap(redoStack, undoStack),
    canUndo: computed(() => undoStack.value.length > 0),
    canRedo: computed(() => redoStack.value.length > 0),
  }
}
