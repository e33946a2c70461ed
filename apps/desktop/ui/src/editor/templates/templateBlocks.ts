// Blocks taken from a template: copied under new ids with their groups, locked or
// opened by the template's fill marks, and their section chips pointed at their new section.
import type { BlockRecord, DocumentRecord, SectionRecord } from '../../model/types'
import { newUuid } from '../../model/ids'
import { deepCopy } from '../deepCopy'
import { isFillBlock } from '../blocks/protection'
import { sectionKey } from '../io/sectionReferences'

/** Whether any block of the template marks a place to fill in. */
export function templateHasFill(template: DocumentRecord): boolean {
  return template.pages.some((s) => s.blocks.some(isFillBlock))
}

/**
 * With fill marks, only fill places stay open and everything else (groups included) is fixed;
 * without any, a template is plain content and every taken block is unlocked.
 */
export function normaliseTakenBlock(block: BlockRecord, hasFill: boolean): void {
  if (!hasFill) {
    block.locked = false
    return
  }
  if (block.kind === 'group') {
    block.fill = false
    block.locked = true
  } else if (block.fill === true) block.locked = false
  else {
    block.fill = false
    block.locked = true
  }
}

/**
 * Copies of the blocks under new ids; a member keeps its group when the group is
 * copied too, else it stands alone. The map gives each old id its new one.
 */
export function copyBlocks(blocks: readonly BlockRecord[], hasFill: boolean, newId: () => string = newUuid): { blocks: BlockRecord[]; ids: Map<string, string> } {
  const ids = new Map<string, string>()
  for (const b of blocks) ids.set(b.id, newId())
  const copies = blocks.map((b) => {
    const copy = deepCopy(b)
    copy.id = ids.get(b.id)!
    copy.parentId = b.parentId ? ids.get(b.parentId) ?? null : null
    normaliseTakenBlock(copy, hasFill)
    return copy
  })
  return { blocks: copies, ids }
}

/** The groups (and their groups) that the given blocks belong to within their section. */
export function withAncestorGroups(section: SectionRecord, taken: readonly BlockRecord[]): BlockRecord[] {
  const byId = new Map(section.blocks.map((b) => [b.id, b]))
  const wanted = new Set(taken.map((b) => b.id))
  for (const b of taken) {
    let parent = b.parentId ? byId.get(b.parentId) : undefined
    while (parent && !wanted.has(parent.id)) {
      wanted.add(parent.id)
      parent = parent.parentId ? byId.get(parent.parentId) : undefined
    }
  }
  return section.blocks.filter((b) => wanted.has(b.id))
}

const escapeRegExp = (s: string) => s.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')

/** Points the section chips "self::s<old> / …" of the block at new section keys. */
export function rewriteSectionKeys(block: BlockRecord, keys: ReadonlyMap<string, string>): void {
  if (keys.size === 0) return
  const pattern = new RegExp(`self::s(${[...keys.keys()].map(escapeRegExp).join('|')}) / `, 'g')
  const rewrite = (html: string) => (html.includes('self::s') ? html.replace(pattern, (_, key: string) => `self::s${keys.get(key)} / `) : html)
  if (typeof block.text === 'string') block.text = rewrite(block.text)
  if (Array.isArray(block.rows)) block.rows = block.rows.map((row) => (Array.isArray(row) ? row.map((cell) => (typeof cell === 'string' ? rewrite(cell) : cell)) : row))
}

/** The section reference keys of a document's sections. */
export function templateSectionKeys(template: DocumentRecord): string[] {
  return template.pages.map((s, i) => sectionKey(s, i))
}
