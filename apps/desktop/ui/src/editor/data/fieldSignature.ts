// A compact fingerprint of what is published to the field index and the bind
// registry. Publishing lays the pages out again; the fingerprint lets the
// second round, which publishes the same fields, stop there.
import { OWN_FIELDS } from '../../binding/bindRegistry'
import type { TreeField } from '../../fieldtree'
import type { BlockRecord } from '../../model/types'

// A bound copy keeps these of its own, so a source block moved, resized or locked shows the same in
// every block bound to it. Its own binding still counts: it leads the chain on to another block.
const SHOWN_ELSEWHERE_ONLY = new Set<string>(OWN_FIELDS.filter((field) => field !== 'bind' && field !== 'id'))
function shownContent(block: BlockRecord): Record<string, unknown> {
  const out: Record<string, unknown> = {}
  for (const [key, value] of Object.entries(block)) if (!SHOWN_ELSEWHERE_ONLY.has(key)) out[key] = value
  return out
}

export function fieldsSignature(fields: readonly TreeField[]): string {
  return JSON.stringify(fields.map((f) => [f.ref, f.value, f.source, f.editable, f.options, f.multiple, f.type]))
}

/** What bound blocks show of their sources: a source moved or resized on its page gives the same. */
export function bindablesSignature(entries: readonly { key: string; path: string; block: BlockRecord }[]): string {
  return JSON.stringify(entries.map((e) => [e.key, e.path, shownContent(e.block)]))
}
