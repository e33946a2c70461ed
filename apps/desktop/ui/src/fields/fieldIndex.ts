// The process-wide field index through which data chips and bound form fields
// are resolved, and the scoped index that replaces it while another
// document's pages are rendered.

import { shallowRef, type Ref } from 'vue'
import { buildFieldIndex, SELF_PREFIX, type DataField, type FieldIndex } from './dataField'
import { noteFieldRead } from './fieldReads'
import { reportSize } from '../shell/lifeProbe'

let processIndex: FieldIndex = new Map()
let scopedIndex: FieldIndex | null = null

const version = shallowRef(0)
reportSize('window fields', () => processIndex.size)

/** Advanced whenever the process-wide index is replaced; views that show fields depend on it. */
export const fieldMapVersion: Readonly<Ref<number>> = version

/** Replaces the process-wide index, with fields or with an index already built from them. */
export function setFieldMap(fields: FieldIndex | readonly DataField[]): void {
  processIndex = Array.isArray(fields) || !fields ? buildFieldIndex((fields as readonly DataField[] | null) ?? []) : (fields as FieldIndex)
  version.value++
}

/** The index in force: the scoped one while a `withFieldMap` work runs, else the process-wide one. */
export function currentFieldIndex(): FieldIndex {
  noteFieldRead()
  return scopedIndex ?? processIndex
}

/**
 * Runs the work with the given index in force and restores the previous one
 * afterwards, also when the work throws. Without an index the work runs as it is.
 * The work is synchronous: an index is not kept across an `await`.
 */
export function withFieldMap<T>(index: FieldIndex | readonly DataField[] | null | undefined, work: () => T): T {
  if (!index) return work()
  const previous = scopedIndex
  scopedIndex = Array.isArray(index) ? buildFieldIndex(index as readonly DataField[]) : (index as FieldIndex)
  try {
    return work()
  } finally {
    scopedIndex = previous
  }
}

/**
 * The field a key names, following `source` keys. A chain that comes round to
 * a key or a field seen before is a loop: the field the key itself names is
 * the result. A source that names no field ends the chain at the field that
 * has it. Unknown keys give undefined.
 */
export function resolveField(key: string | null | undefined): DataField | undefined {
  if (!key) return undefined
  const index = currentFieldIndex()
  const start = index.get(key)
  if (!start) return undefined
  const seenKeys = new Set([key])
  const seenFields = new Set([start])
  let current = start
  while (current.source) {
    const next = index.get(current.source)
    if (!next) return current
    if (seenKeys.has(current.source) || seenFields.has(next)) return start
    seenKeys.add(current.source)
    seenFields.add(next)
    current = next
  }
  return current
}

/** True when the key resolves and is another document's field or one that may not be edited. */
export function isFieldReadOnly(key: string | null | undefined): boolean {
  const field = resolveField(key)
  if (!field || !key) return false
  return !key.startsWith(SELF_PREFIX) || field.editable === false
}
