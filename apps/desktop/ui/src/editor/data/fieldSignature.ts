// A compact fingerprint of what is published to the field index and the bind
// registry. Publishing lays the pages out again; the fingerprint lets the
// second round, which publishes the same fields, stop there.
import type { TreeField } from '../../fieldtree'
import type { BlockRecord } from '../../model/types'

export function fieldsSignature(fields: readonly TreeField[]): string {
  return JSON.stringify(fields.map((f) => [f.ref, f.value, f.source, f.editable, f.options, f.multiple, f.type]))
}

export function bindablesSignature(entries: readonly { key: string; path: string; block: BlockRecord }[]): string {
  return JSON.stringify(entries.map((e) => [e.key, e.path, e.block]))
}
