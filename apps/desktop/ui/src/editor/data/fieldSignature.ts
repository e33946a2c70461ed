// A compact fingerprint of what is published to the field index and the bind
// registry. Publishing lays the pages out again; the fingerprint lets the
// second round, which publishes the same fields, stop there.
import { toRaw } from 'vue'
import type { TreeField } from '../../fieldtree'
import type { BlockRecord } from '../../model/types'

export function fieldsSignature(fields: readonly TreeField[]): string {
  return JSON.stringify(fields.map((f) => [f.ref, f.value, f.source, f.editable, f.options, f.multiple, f.type]))
}

const serials = new WeakMap<object, number>()
let lastSerial = 0
const serialOf = (block: BlockRecord): number => {
  const raw = toRaw(block)
  let serial = serials.get(raw)
  if (serial === undefined) serials.set(raw, (serial = ++lastSerial))
  return serial
}

/**
 * The bind entries by key, path and which block object each leads to. What a bound block shows of
 * its source is read from the (reactive) source block itself, so whoever shows it follows the
 * source's changes without the registry being published again for them.
 */
export function bindablesSignature(entries: readonly { key: string; path: string; block: BlockRecord }[]): string {
  return JSON.stringify(entries.map((e) => [e.key, e.path, serialOf(e.block)]))
}
