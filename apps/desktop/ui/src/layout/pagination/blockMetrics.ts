import type { BlockRecord } from '../../model/types'
import { isTextBlock } from './blockText'
import { isDataTable } from './dataRows'
import { gridRowHeights, spacerHeights, tableRows } from './tableMetrics'
import { textHeight } from './textMeasure'

const sum = (values: number[]): number => values.reduce((a, b) => a + b, 0)

/** Height of a table: its design rows (and, unless fed by data, its spacer rows). */
export function tableHeight(t: BlockRecord): number {
  if (tableRows(t).length === 0) return 0
  const grid = sum(gridRowHeights(t))
  return isDataTable(t) ? grid : grid + sum(spacerHeights(t))
}

/** Effective height of a block at a layout width, mm. */
export function blockHeight(block: BlockRecord, width?: number): number {
  if (isTextBlock(block)) return block.fixedHeight === true && block.h > 0 ? block.h : textHeight(block, width)
  if (block.kind === 'table') return tableHeight(block)
  return Math.max(1, block.h > 0 ? block.h : 10)
}
