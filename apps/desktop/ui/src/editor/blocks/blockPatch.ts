import type { BlockRecord } from '../../model/types'
import { blockWidth } from '../../layout/pagination'
import { isTextBlock } from '../../layout/pagination/blockText'
import { isFixedBlock } from './protection'
import { round1 } from './sectionGeometry'
import { STYLE_KEYS } from '../../model/styles'


/** A fixed block in document mode cannot be unlocked through a patch. */
export function lockingRule(isTemplate: boolean, block: BlockRecord, patch: Partial<BlockRecord>): Partial<BlockRecord> {
  if (isTemplate || !isFixedBlock(block) || patch.locked !== false) return { ...patch }
  const { locked: _dropped, ...rest } = patch
  void _dropped
  return rest
}

/**
 * Merges a patch into a block. An auto-width text block keeps its anchor
 * when the patch does not place it: a centred block grows to both sides, a
 * right-aligned one to the left.
 */
export function applyBlockPatch(block: BlockRecord, patch: Partial<BlockRecord>, options: { dropStyleOnStyleKeys?: boolean } = {}): void {
  const anchored = isTextBlock(block) && !(block.w > 0) && !('x' in patch)
  const before = anchored ? blockWidth(block) : 0
  if (options.dropStyleOnStyleKeys && !('styleId' in patch) && STYLE_KEYS.some((k) => k in patch)) delete block.styleId
  Object.assign(block, patch)
  if (!anchored || block.w > 0) return
  const grown = blockWidth(block) - before
  const shift = block.align === 'center' ? grown / 2 : block.align === 'right' ? grown : 0
  if (shift !== 0) block.x = round1(Math.max(0, block.x - shift))
}
