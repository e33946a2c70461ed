// A compact fingerprint of what is published to the field index and the bind
// registry. Publishing lays the pages out again; the fingerprint lets the
// second round, which publishes the same fields, stop there. Tree nodes are
// never changed once built, so a node's fingerprint is made once: a kept
// section node (an unchanged section) costs nothing.
import { toRaw } from 'vue'
import type { FieldNode } from '../../fieldtree'
import type { BlockRecord } from '../../model/types'

const fieldPrints = new WeakMap<FieldNode, string>()

/** The fingerprint of a node's own fields. */
export const ownFieldPrint = (node: FieldNode): string => JSON.stringify(node.items.map((f) => [f.ref, f.value, f.source, f.editable, f.options, f.multiple, f.type]))

/** The fingerprint of a node's fields and all below it. */
export function fieldPrint(node: FieldNode): string {
  let print = fieldPrints.get(node)
  if (print === undefined) {
    print = `${ownFieldPrint(node)}{${node.children.map(fieldPrint).join(',')}}`
    fieldPrints.set(node, print)
  }
  return print
}

/** The fingerprint of the trees' fields: their references, values, sources and kinds, in order. */
export function fieldsSignature(roots: readonly FieldNode[]): string {
  // No tree at all still differs from the fingerprint before the first publication ('').
  return roots.length > 0 ? roots.map(fieldPrint).join('|') : '[]'
}

const serials = new WeakMap<object, number>()
let lastSerial = 0
const serialOf = (block: BlockRecord): number => {
  const raw = toRaw(block)
  let serial = serials.get(raw)
  if (serial === undefined) serials.set(raw, (serial = ++lastSerial))
  return serial
}

const bindPrints = new WeakMap<FieldNode, string>()

/** The fingerprint of a node's own bind entry, if it is one. */
export const ownBindPrint = (node: FieldNode): string =>
  node.kind === 'block' && !node.area && node.block && node.blockKey ? JSON.stringify([node.blockKey, node.path, serialOf(node.block)]) : ''

/** The fingerprint of a node's bind entry and all below it. */
export function bindPrint(node: FieldNode): string {
  let print = bindPrints.get(node)
  if (print === undefined) {
    print = `${ownBindPrint(node)}{${node.children.map(bindPrint).join(',')}}`
    bindPrints.set(node, print)
  }
  return print
}

/**
 * The fingerprint of the trees' bind entries: key, path and which block object each leads to.
 * What a bound block shows of its source is read from the (reactive) source block itself, so
 * whoever shows it follows the source's changes without the registry being published again.
 */
export function bindablesSignature(roots: readonly FieldNode[]): string {
  return roots.length > 0 ? roots.map(bindPrint).join('|') : '[]'
}
