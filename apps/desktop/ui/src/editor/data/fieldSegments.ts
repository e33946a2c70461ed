// The editor's field index and bind entries built from its field trees segment by segment: each
// tree's own fields, then each of its children (a section of the document) as a segment. Tree
// nodes are never changed once built and an unchanged section keeps its node, so a segment's
// fields, entries and fingerprints are worked out once per node: an edit in one section builds
// that section's segment alone. The result equals the index and entries built from every field
// of the trees at once (`buildFieldIndex(flattenFields(roots))`, `buildBindIndex(bindableBlocks(roots))`).
import { buildBindIndex, type BindEntry, type BindIndex } from '../../binding/bindRegistry'
import { bindableBlocks, flattenFields, type FieldNode } from '../../fieldtree'
import { buildFieldIndex, type DataField } from '../../fields/dataField'
import { layeredIndex, type IndexSegment, type LayeredIndex } from '../../fields/layeredIndex'
import { bindPrint, fieldPrint, ownBindPrint, ownFieldPrint } from './fieldSignature'

/** What one build gave: the index, the entries and the fingerprints of their segments. */
export interface FieldSegments {
  fields: LayeredIndex<DataField>
  bindings: LayeredIndex<BindEntry>
  fieldPrints: readonly string[]
  bindPrints: readonly string[]
}

interface Segment {
  fields: IndexSegment<DataField>
  bindings: IndexSegment<BindEntry>
  fieldPrint: string
  bindPrint: string
}

function fieldSegment(fields: readonly DataField[]): IndexSegment<DataField> {
  const keys: string[] = []
  for (const field of fields) {
    if (field.ref) keys.push(field.ref)
    if (field.label) keys.push(field.label)
  }
  return { keys, map: buildFieldIndex(fields) }
}

function bindSegment(entries: readonly BindEntry[]): IndexSegment<BindEntry> {
  return { keys: entries.map((e) => e.key), map: buildBindIndex(entries) }
}

const subtrees = new WeakMap<FieldNode, Segment>()
const ownParts = new WeakMap<FieldNode, Segment>()

/** A node with all below it. */
function subtreeSegment(node: FieldNode): Segment {
  let segment = subtrees.get(node)
  if (!segment) {
    segment = { fields: fieldSegment(flattenFields([node])), bindings: bindSegment(bindableBlocks([node])), fieldPrint: fieldPrint(node), bindPrint: bindPrint(node) }
    subtrees.set(node, segment)
  }
  return segment
}

/** A node's own fields and entry, without its children. */
function ownSegment(node: FieldNode): Segment {
  let segment = ownParts.get(node)
  if (!segment) {
    const alone: FieldNode = { ...node, children: [] }
    segment = { fields: fieldSegment(node.items), bindings: bindSegment(bindableBlocks([alone])), fieldPrint: ownFieldPrint(node), bindPrint: ownBindPrint(node) }
    ownParts.set(node, segment)
  }
  return segment
}

/** The trees' index and entries; `previous` (the last build) lends what the segments still share. */
export function buildFieldSegments(roots: readonly FieldNode[], previous: FieldSegments | null = null): FieldSegments {
  const segments = roots.flatMap((root) => [ownSegment(root), ...root.children.map(subtreeSegment)])
  return {
    fields: layeredIndex(segments.map((s) => s.fields), 'last', previous?.fields ?? null),
    // A block is bound by the first entry of its key (the trees' own order).
    bindings: layeredIndex(segments.map((s) => s.bindings), 'first', previous?.bindings ?? null),
    fieldPrints: segments.map((s) => s.fieldPrint),
    bindPrints: segments.map((s) => s.bindPrint),
  }
}

/** True when two builds' fingerprints are the same, segment by segment (a kept segment's at once). */
export function samePrints(a: readonly string[] | null, b: readonly string[]): boolean {
  return !!a && a.length === b.length && a.every((print, i) => print === b[i])
}

export type { BindIndex }
