// The tree the data source picker shows: unnamed blocks without kept children
// dropped, pages and header/footer groups without anything to offer dropped.
import type { FieldNode, TreeField } from './fieldNode'

const PAGE_OWN = new Set(['页名称', '节内页码'])

export function passesTypes(field: TreeField, allowTypes: readonly string[]): boolean {
  return allowTypes.length === 0 || allowTypes.includes(field.typeKey)
}

/** A pruned copy of the node, or null when it is dropped. */
export function prunePickerTree(node: FieldNode, allowTypes: readonly string[] = []): FieldNode | null {
  const children = node.children.map((c) => prunePickerTree(c, allowTypes)).filter((c): c is FieldNode => c !== null)
  if (node.kind === 'block' && node.area) return children.length > 0 ? { ...node, children } : null
  if (node.kind === 'block' && node.unnamed) return children.length > 0 ? { ...node, items: [], children } : null
  if (node.kind === 'page' && children.length === 0 && !node.items.some((f) => !PAGE_OWN.has(f.name) && passesTypes(f, allowTypes))) return null
  return { ...node, children }
}

/** The field a field shows: the last of its source chain within the given fields (a loop ends it). */
export function resolveInTree(field: TreeField, index: ReadonlyMap<string, TreeField>): TreeField {
  let current = field
  const seen = new Set<string>([field.ref])
  while (current.source) {
    const next = index.get(current.source)
    if (!next || seen.has(next.ref)) break
    seen.add(next.ref)
    current = next
  }
  return current === field ? field : { ...field, name: current.name, type: current.type, typeKey: current.typeKey, value: current.value }
}

/** The node and its descendants, depth first. */
export function nodesOf(node: FieldNode, depth = 0): { node: FieldNode; depth: number }[] {
  return [{ node, depth }, ...node.children.flatMap((c) => nodesOf(c, depth + 1))]
}
