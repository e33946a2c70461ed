// An index made of segments (the fields of one section of a document, say), each a map of its
// own, read as one map. A change in one segment builds that segment's map alone: the other
// segments' maps are shared with the index before. Which segment answers for a key is worked out
// once and kept while every segment has the same keys in the same order (typing changes values,
// not keys); only then does a new index cost what the changed segments hold.

/** One segment: its keys in the order they were filed (repeats allowed) and its own map. */
export interface IndexSegment<V> {
  readonly keys: readonly string[]
  readonly map: ReadonlyMap<string, V>
}

/** Which segment answers when several hold a key: the last one (a map filled in order) or the first. */
export type SegmentWins = 'first' | 'last'

export class LayeredIndex<V> implements ReadonlyMap<string, V> {
  /** Use `layeredIndex`: the owners must be those of the segments. */
  constructor(
    readonly segments: readonly IndexSegment<V>[],
    private readonly owners: ReadonlyMap<string, number>,
  ) {}

  get size(): number {
    return this.owners.size
  }

  get(key: string): V | undefined {
    const at = this.owners.get(key)
    return at === undefined ? undefined : this.segments[at].map.get(key)
  }

  has(key: string): boolean {
    return this.owners.has(key)
  }

  /** Keys in the order a single map filled segment by segment would give them. */
  keys(): MapIterator<string> {
    return this.owners.keys()
  }

  *entries(): MapIterator<[string, V]> {
    for (const [key, at] of this.owners) yield [key, this.segments[at].map.get(key) as V]
  }

  *values(): MapIterator<V> {
    for (const [key, at] of this.owners) yield this.segments[at].map.get(key) as V
  }

  forEach(callback: (value: V, key: string, map: ReadonlyMap<string, V>) => void, thisArg?: unknown): void {
    for (const [key, value] of this.entries()) callback.call(thisArg, value, key, this)
  }

  [Symbol.iterator](): MapIterator<[string, V]> {
    return this.entries()
  }

  /** The owners, for the next index over segments with the same keys. */
  ownersFor(segments: readonly IndexSegment<V>[]): ReadonlyMap<string, number> | null {
    if (segments.length !== this.segments.length) return null
    return segments.every((segment, i) => sameKeys(segment.keys, this.segments[i].keys)) ? this.owners : null
  }
}

function sameKeys(a: readonly string[], b: readonly string[]): boolean {
  if (a === b) return true
  if (a.length !== b.length) return false
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false
  return true
}

function ownersOf<V>(segments: readonly IndexSegment<V>[], wins: SegmentWins): Map<string, number> {
  const owners = new Map<string, number>()
  segments.forEach((segment, at) => {
    for (const key of segment.keys) if (wins === 'last' || !owners.has(key)) owners.set(key, at)
  })
  return owners
}

/**
 * The index over the segments, in order. `previous` (the index over the segments before a change)
 * lends its owners when the segments' keys are the same; the result equals one map filled with
 * every segment's entries in order, the `wins` segment answering for a key several hold.
 */
export function layeredIndex<V>(segments: readonly IndexSegment<V>[], wins: SegmentWins, previous: LayeredIndex<V> | null = null): LayeredIndex<V> {
  return new LayeredIndex(segments, previous?.ownersFor(segments) ?? ownersOf(segments, wins))
}
