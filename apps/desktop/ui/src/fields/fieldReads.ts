// Who is told when laying out or painting reads the fields or bindings in force: the editor's
// field scope, whose version a read then follows. A section whose layout reads no field (it
// shows no chip, form field or bound block) is then not laid out again when only the fields change.

let reader: (() => void) | null = null
let reads = 0

/** Runs synchronous work with `onRead` told of every field or binding read; the previous reader is restored after. */
export function withFieldReader<T>(onRead: () => void, work: () => T): T {
  const previous = reader
  reader = onRead
  try {
    return work()
  } finally {
    reader = previous
  }
}

/** Tells the reader in force, if any, that the fields or bindings in force are read. */
export function noteFieldRead(): void {
  reads++
  reader?.()
}

/** Reads of fields or bindings so far: work that changed it has read some. */
export const fieldReadCount = (): number => reads
