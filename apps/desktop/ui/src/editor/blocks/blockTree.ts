import type { BlockRecord, DocumentRecord, SectionRecord } from '../../model/types'

export interface FoundBlock {
  section: number
  index: number
  block: BlockRecord
}

/** Finds a block by id, scanning the sections in order. */
export function findBlock(doc: DocumentRecord | null, id: string): FoundBlock | null {
  if (!doc || !id) return null
  for (let s = 0; s < doc.pages.length; s++) {
    const blocks = doc.pages[s].blocks
    const index = blocks.findIndex((b) => b.id === id)
    if (index >= 0) return { section: s, index, block: blocks[index] }
  }
  return null
}

export const isGroup = (b: BlockRecord): boolean => b.kind === 'group'
export const isHeaderFooter = (b: BlockRecord): boolean => b.headerFooterArea === 'header' || b.headerFooterArea === 'footer'
/** A block of the body: neither a group nor a header or footer block. */
export const isBodyBlock = (b: BlockRecord): boolean => !isGroup(b) && !isHeaderFooter(b)

/** Ids of the groups holding a block, outermost first (a parent loop ends the walk). */
export function ancestorChain(section: SectionRecord, block: BlockRecord): string[] {
  const chain: string[] = []
  const seen = new Set<string>([block.id])
  let parentId = block.parentId
  while (parentId && !seen.has(parentId)) {
    seen.add(parentId)
    const parent = section.blocks.find((b) => b.id === parentId)
    if (!parent) break
    chain.unshift(parent.id)
    parentId = parent.parentId
  }
  return chain
}

/** The longest common prefix of several chains. */
export function commonPrefix(chains: string[][]): string[] {
  if (chains.length === 0) return []
  const prefix: string[] = []
  for (let i = 0; ; i++) {
    const id = chains[0][i]
    if (id === undefined || chains.some((c) => c[i] !== id)) return prefix
    prefix.push(id)
  }
}

/** The direct members of a group, in any section. */
export function directMembers(doc: DocumentRecord, groupId: string): BlockRecord[] {
  return doc.pages.flatMap((s) => s.blocks.filter((b) => b.parentId === groupId))
}

/** Ids of a block and of every member below it, recursively. */
export function withMembers(doc: DocumentRecord, id: string): Set<string> {
  const ids = new Set<string>([id])
  const queue = [id]
  while (queue.length > 0) {
    const current = queue.shift() as string
    for (const member of directMembers(doc, current)) {
      if (ids.has(member.id)) continue
      ids.add(member.id)
      queue.push(member.id)
    }
  }
  return ids
}

/** Removes blocks by id from every section. */
export function removeBlocks(doc: DocumentRecord, ids: ReadonlySet<string>): void {
  for (const section of doc.pages) section.blocks = section.blocks.filter((b) => !ids.has(b.id))
}

/**
 * Removes groups left without members, walking up from `parentId`; returns
 * the ids removed.
 */
export function removeEmptyGroupsFrom(doc: DocumentRecord, parentId: string | null | undefined): string[] {
  const removed: string[] = []
  let current = parentId ?? null
  const seen = new Set<string>()
  while (current && !seen.has(current)) {
    seen.add(current)
    const found = findBlock(doc, current)
    if (!found || !isGroup(found.block) || directMembers(doc, current).length > 0) break
    doc.pages[found.section].blocks.splice(found.index, 1)
    removed.push(current)
    current = found.block.parentId ?? null
  }
  return removed
}

/** Removes every group of a section that has no member, until none is left. */
export function removeAllEmptyGroups(doc: DocumentRecord, section: SectionRecord): string[] {
  const removed: string[] = []
  for (;;) {
    const empty = section.blocks.find((b) => isGroup(b) && directMembers(doc, b.id).length === 0)
    if (!empty) return removed
    section.blocks = section.blocks.filter((b) => b !== empty)
    removed.push(empty.id)
  }
}
