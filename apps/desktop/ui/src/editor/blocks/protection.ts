import type { BlockRecord, DocumentRecord } from '../../model/types'
import { findBlock, withMembers } from './blockTree'

const hasFillCells = (b: BlockRecord): boolean => Array.isArray(b.fillCells) && b.fillCells.length > 0

/** A place to fill in or fixed content: `fill` set either way, or fill cells. */
export const isFillBlock = (b: BlockRecord): boolean => typeof b.fill === 'boolean' || hasFillCells(b)

/** Fixed content of a template: nothing in document mode unlocks it. */
export const isFixedBlock = (b: BlockRecord): boolean => b.fill === false && b.deletable !== true

/** Whether selecting the block may unlock it. */
export function mayUnlock(isTemplate: boolean, b: BlockRecord): boolean {
  return isTemplate || b.fill !== false || b.deletable === true
}

/**
 * In document mode a block is protected from deletion when it or any member
 * below it is a fill block that is not deletable; a deletable fill block
 * itself never is.
 */
export function isProtected(isTemplate: boolean, doc: DocumentRecord, block: BlockRecord): boolean {
  if (isTemplate) return false
  if (isFillBlock(block) && block.deletable === true) return false
  for (const id of withMembers(doc, block.id)) {
    const found = id === block.id ? block : findBlock(doc, id)?.block
    if (found && isFillBlock(found) && found.deletable !== true) return true
  }
  return false
}
