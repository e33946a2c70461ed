// The blocks that other blocks can be bound to, by bind key, and the
// resolution of a bound block to the block whose content it shows.

import { shallowRef, type Ref } from 'vue'
import type { BlockRecord } from '../model/types'
import { noteFieldRead } from '../fields/fieldReads'
import { reportSize } from '../shell/lifeProbe'

/** Document key of the edited document in bind keys. */
export const SELF_DOC_KEY = 'self'

export interface BindEntry {
  /** "<docKey>::<block id>" */
  key: string
  /** Display path of the block. */
  path: string
  block: BlockRecord
}

/** The bind key of a block of a document ("self" for the edited one, else the document's id). */
export function bindKey(docKey: string, blockId: string): string {
  return `${docKey}::${blockId}`
}

/** Fields a resolved copy keeps from the bound block itself: where and how it sits on the page. */
const OWN_FIELDS = [
  'id', 'x', 'y', 'w', 'h', 'rotation', 'locked', 'parentId', 'layout', 'headerFooterArea', 'fixedHeight', 'bind',
] as const

/** Bind keys to their entries. */
export type BindIndex = ReadonlyMap<string, BindEntry>

let windowEntries: BindIndex = new Map()
let scopedEntries: BindIndex | null = null
const version = shallowRef(0)
reportSize('window bind entries', () => windowEntries.size)

/** The entries in force: the scoped ones while a `withBindIndex` work runs, else the window's. */
const entriesInForce = (): BindIndex => {
  noteFieldRead()
  return scopedEntries ?? windowEntries
}

/** Advanced by every registration; views that show bound blocks depend on it. */
export const bindRegistryVersion: Readonly<Ref<number>> = version

/** The entries of a list by their keys; entries without a key or a block are left out. */
export function buildBindIndex(list: readonly BindEntry[]): BindIndex {
  const next = new Map<string, BindEntry>()
  for (const entry of list ?? []) {
    if (entry && typeof entry.key === 'string' && entry.block) next.set(entry.key, entry)
  }
  return next
}

/** Replaces the whole registry, with entries or with an index already built from them. */
export function register(list: readonly BindEntry[] | BindIndex): void {
  windowEntries = Array.isArray(list) || !list ? buildBindIndex((list as readonly BindEntry[] | null) ?? []) : (list as BindIndex)
  version.value++
}

/**
 * Runs the work with the given entries in force (an editor resolving its own
 * document's bindings) and restores the previous ones afterwards, also when
 * the work throws. The work is synchronous.
 */
export function withBindIndex<T>(index: BindIndex | null | undefined, work: () => T): T {
  if (!index) return work()
  const previous = scopedEntries
  scopedEntries = index
  try {
    return work()
  } finally {
    scopedEntries = previous
  }
}

function bindOf(block: BlockRecord | null | undefined): string {
  return typeof block?.bind === 'string' ? block.bind : ''
}

/** The entry a bind key leads to, following the binds of the entries; a loop ends the walk. */
function walk(firstKey: string): BindEntry | undefined {
  const entries = entriesInForce()
  let key = firstKey
  let entry = entries.get(key)
  if (!entry) return undefined
  const visited = new Set<string>()
  for (;;) {
    const next = bindOf(entry.block)
    if (!next || visited.has(key)) return entry
    visited.add(key)
    const nextEntry = entries.get(next)
    if (!nextEntry) return entry
    key = next
    entry = nextEntry
  }
}

/**
 * The block as it is shown: a block without `bind` as it is; a bound block as
 * a copy of the block its binding leads to, in its own box, place and
 * settings. A binding that leads nowhere, or to a block of another kind,
 * shows the block's own content.
 */
export function resolveBound(block: BlockRecord): BlockRecord {
  const key = bindOf(block)
  if (!key) return block
  const found = walk(key)
  if (!found || found.block.kind !== block.kind) return block
  const copy: Record<string, unknown> = { ...found.block }
  const own = block as Record<string, unknown>
  for (const field of OWN_FIELDS) {
    if (field in own) copy[field] = own[field]
    else delete copy[field]
  }
  return copy as BlockRecord
}

/** The block a bind key finally leads to, following the bindings of the blocks on the way; null when none. */
export function bindSource(key: string | null | undefined): BlockRecord | null {
  return key ? walk(key)?.block ?? null : null
}

/** The display path registered under a key, or the empty text. */
export function bindPath(key: string | null | undefined): string {
  return (key && entriesInForce().get(key)?.path) || ''
}

/** Whether following binds from `from` meets `to` (used to refuse a binding that would make a loop). */
export function bindReaches(from: string | null | undefined, to: string | null | undefined): boolean {
  if (!from || !to) return false
  const entries = entriesInForce()
  const visited = new Set<string>()
  let key = from
  while (key && !visited.has(key)) {
    if (key === to) return true
    visited.add(key)
    key = bindOf(entries.get(key)?.block)
  }
  return false
}
