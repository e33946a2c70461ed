import { computed, isReactive, ref, toRaw, type ComputedRef, type Ref } from 'vue'
import type { DocumentRecord, SectionRecord } from '../../model/types'
import { sectionRevision } from '../members/sectionLayouts'

/** Undo entries kept; recording one more drops the oldest. */
export const UNDO_LIMIT = 50

export interface UndoHistory {
  /** Serialises the document as it is now, before a change, as one undo step. */
  record(): void
  /** Pushes an already serialised state (taken before a change that turned out to change something). */
  push(serialised: string): void
  /** Runs `change` as one undo step: recorded once before it, whatever it records itself meanwhile. */
  step(change: () => void): void
  undo(): boolean
  redo(): boolean
  readonly canUndo: ComputedRef<boolean>
  readonly canRedo: ComputedRef<boolean>
}

interface SectionText {
  revision: number
  text: string
}
const sectionTexts = new WeakMap<object, SectionText>()

/** A section's JSON, kept while its revision stays (a key press serialises the section typed in only). */
function sectionJson(section: SectionRecord): string {
  const raw = toRaw(section)
  const revision = sectionRevision(section)
  const known = sectionTexts.get(raw)
  if (known && known.revision === revision) return known.text
  const text = JSON.stringify(raw)
  sectionTexts.set(raw, { revision, text })
  return text
}

/**
 * The document as JSON, the same text as `JSON.stringify` gives: its own properties written anew,
 * its sections from their kept texts (an undo step is taken before every key typed).
 */
export function serialiseDocument(doc: DocumentRecord): string {
  const raw = toRaw(doc) as unknown as Record<string, unknown>
  if (!Array.isArray(raw.pages) || !isReactive(doc)) return JSON.stringify(raw)
  const parts: string[] = []
  for (const key of Object.keys(raw)) {
    const text = key === 'pages' ? `[${doc.pages.map(sectionJson).join(',')}]` : JSON.stringify(raw[key])
    if (text !== undefined) parts.push(`${JSON.stringify(key)}:${text}`)
  }
  return `{${parts.join(',')}}`
}

/**
 * Undo and redo of whole-document snapshots. Restoring a state replaces the
 * document record and calls `onRestore` (which clears the selection and marks
 * the document dirty).
 */
export function createUndoHistory(doc: Ref<DocumentRecord | null>, onRestore: () => void): UndoHistory {
  const undoStack = ref<string[]>([])
  const redoStack = ref<string[]>([])
  // Inside `step` the step is already recorded: what the change records itself would be a second,
  // identical entry that an undo then spends on nothing.
  let inStep = 0

  const capUndo = () => {
    if (undoStack.value.length > UNDO_LIMIT) undoStack.value.splice(0, undoStack.value.length - UNDO_LIMIT)
  }
  const push = (serialised: string) => {
    if (inStep > 0) return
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
    step(change) {
      if (doc.value) push(serialiseDocument(doc.value))
      inStep++
      try {
        change()
      } finally {
        inStep--
      }
    },
    undo: () => swap(undoStack, redoStack),
    redo: () => swap(redoStack, undoStack),
    canUndo: computed(() => undoStack.value.length > 0),
    canRedo: computed(() => redoStack.value.length > 0),
  }
}
