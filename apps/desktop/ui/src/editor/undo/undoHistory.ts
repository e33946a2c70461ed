import { computed, isReactive, markRaw, shallowRef, toRaw, type ComputedRef, type Ref } from 'vue'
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
  /** Forgets every step: the editor is closing, and its snapshots are whole documents in text. */
  clear(): void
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
 * The document's JSON in pieces that join to the text `JSON.stringify` gives: its own properties
 * written anew, its sections from their kept texts (an undo step is taken before every key typed,
 * and the pieces of unchanged sections are shared by every step that holds them).
 */
function documentParts(doc: DocumentRecord): string[] {
  const raw = toRaw(doc) as unknown as Record<string, unknown>
  if (!Array.isArray(raw.pages) || !isReactive(doc)) return [JSON.stringify(raw)]
  const parts: string[] = ['{']
  for (const key of Object.keys(raw)) {
    if (key === 'pages') {
      if (parts.length > 1) parts.push(',')
      parts.push('"pages":[')
      doc.pages.forEach((section, i) => {
        if (i > 0) parts.push(',')
        parts.push(sectionJson(section))
      })
      parts.push(']')
      continue
    }
    const text = JSON.stringify(raw[key])
    if (text === undefined) continue
    if (parts.length > 1) parts.push(',')
    parts.push(`${JSON.stringify(key)}:${text}`)
  }
  parts.push('}')
  return parts
}

/** The document as JSON, the same text as `JSON.stringify` gives. */
export function serialiseDocument(doc: DocumentRecord): string {
  return documentParts(doc).join('')
}

/** A document state kept for undo: its JSON, or the pieces that join to it. */
type Snapshot = string | readonly string[]
const snapshotOf = (doc: DocumentRecord): Snapshot => markRaw(documentParts(doc))
const textOf = (snapshot: Snapshot): string => (typeof snapshot === 'string' ? snapshot : snapshot.join(''))

/**
 * Undo and redo of whole-document snapshots. Restoring a state replaces the
 * document record and calls `onRestore` (which clears the selection and marks
 * the document dirty).
 */
export function createUndoHistory(doc: Ref<DocumentRecord | null>, onRestore: () => void): UndoHistory {
  const undoStack = shallowRef<Snapshot[]>([])
  const redoStack = shallowRef<Snapshot[]>([])
  // Inside `step` the step is already recorded: what the change records itself would be a second,
  // identical entry that an undo then spends on nothing.
  let inStep = 0

  // The stacks are replaced rather than changed in place: they are shallow, and `canUndo` follows them.
  const withLimit = (stack: Snapshot[]) => (stack.length > UNDO_LIMIT ? stack.slice(stack.length - UNDO_LIMIT) : stack)
  const push = (serialised: Snapshot) => {
    if (inStep > 0) return
    undoStack.value = withLimit([...undoStack.value, serialised])
    redoStack.value = []
  }

  const swap = (from: Ref<Snapshot[]>, to: Ref<Snapshot[]>): boolean => {
    if (!doc.value || from.value.length === 0) return false
    const restored = from.value[from.value.length - 1]
    to.value = withLimit([...to.value, snapshotOf(doc.value)])
    from.value = from.value.slice(0, -1)
    doc.value = JSON.parse(textOf(restored)) as DocumentRecord
    onRestore()
    return true
  }

  return {
    record() {
      if (doc.value) push(snapshotOf(doc.value))
    },
    push,
    step(change) {
      if (doc.value) push(snapshotOf(doc.value))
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
    clear() {
      undoStack.value = []
      redoStack.value = []
    },
  }
}
