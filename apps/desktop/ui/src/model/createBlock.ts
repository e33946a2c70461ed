import { DEFAULT_BLOCK_PADDING } from './geometry'
import { newUuid } from './ids'
import { normaliseBlock } from './blockNormalise'
import type { BlockKind, BlockRecord } from './types'

/**
 * A block made by the editor: a fresh id, floating, and an explicit padding of
 * 1 mm. Stored blocks without `padding` normalise to 0, so the padding is
 * written out here: a block laid out before saving lays out the same after
 * reopening.
 */
export function createBlock(kind: BlockKind, fields: Partial<BlockRecord> = {}): BlockRecord {
  const record: Record<string, unknown> = {
    id: newUuid(),
    kind,
    layout: 'float',
    padding: DEFAULT_BLOCK_PADDING,
    ...fields,
  }
  return normaliseBlock(record)
}
