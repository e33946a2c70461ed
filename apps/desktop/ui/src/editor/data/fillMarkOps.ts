// Setting the fill marks of a block or of the selected cells of a table.
import { FORM_FIELD_CLASS } from '../../fields/formFieldMarkup'
import type { BlockRecord, FillCellType, FillType } from '../../model/types'
import { cellSpanAt } from '../../table'
import { cellKeys, type CellRange } from '../textStyles/textTargets'

type Marked = BlockRecord & Record<string, unknown>

const holdsForm = (html: unknown) => typeof html === 'string' && html.includes(FORM_FIELD_CLASS)
const cellHtml = (block: BlockRecord, key: string) => {
  const [r, c] = key.split(':').map(Number)
  return block.rows?.[r]?.[c]
}

/** The selection holds inline form fields: the text block's, or any cell of the range. */
export function selectionHoldsForms(block: BlockRecord, range: CellRange | null): boolean {
  if (block.kind === 'table') return range ? cellKeys(range).some((key) => holdsForm(cellHtml(block, key))) : false
  return holdsForm(block.text)
}

/** The merge anchor of a cell key. */
export function anchorKey(block: BlockRecord, key: string): string {
  const [r, c] = key.split(':').map(Number)
  const span = cellSpanAt(block as never, r, c) as { r: number; c: number } | null
  return span ? `${span.r}:${span.c}` : key
}

/** `fill` set to true, false or removed (null also removes every other fill key). */
export function applyFill(block: Marked, value: boolean | null, documentMode: boolean): void {
  if (value === null) {
    for (const key of ['fill', 'fillCells', 'fillCellTypes', 'deletable', 'fillType', 'fillAllowEmpty', 'allowPlace']) delete block[key]
    block.fillCells = null
    block.fillCellTypes = null
  } else {
    block.fill = value
    if (value && holdsForm(block.text)) block.fillType = 'form'
  }
  if (documentMode) block.locked = value !== true
}

/** Adds or removes the range's cells as fill cells; added cells holding form fields get the type "form". */
export function applyFillCells(block: Marked, range: CellRange, remove: boolean, documentMode: boolean): void {
  const keys = cellKeys(range)
  const cells = new Set(Array.isArray(block.fillCells) ? block.fillCells : [])
  const types: Record<string, FillCellType> = { ...(block.fillCellTypes ?? {}) }
  for (const key of keys) {
    if (remove) cells.delete(key)
    else {
      cells.add(key)
      if (holdsForm(cellHtml(block, key))) types[anchorKey(block, key)] = { ...types[anchorKey(block, key)], type: 'form' }
    }
  }
  if (cells.size === 0) {
    block.fillCells = null
    block.fillCellTypes = null
  } else {
    block.fillCells = [...cells]
    block.fillCellTypes = Object.keys(types).length > 0 ? types : null
  }
  if (!remove) {
    block.fill = false
    if (documentMode) block.locked = true
  }
}

export type CellRuleKey = 'type' | 'allowEmpty' | 'allowPlace'
const BLOCK_KEYS: Record<CellRuleKey, string> = { type: 'fillType', allowEmpty: 'fillAllowEmpty', allowPlace: 'allowPlace' }

/** Sets one rule on every selected cell's anchor, else on the block itself. */
export function applyRule(block: Marked, range: CellRange | null, key: CellRuleKey, value: FillType | boolean): void {
  if (block.kind === 'table' && range) {
    const types: Record<string, FillCellType> = { ...(block.fillCellTypes ?? {}) }
    for (const cell of cellKeys(range)) {
      const anchor = anchorKey(block, cell)
      types[anchor] = { ...types[anchor], [key]: value }
    }
    block.fillCellTypes = types
    return
  }
  const blockKey = BLOCK_KEYS[key]
  // The model keeps "may stay empty" only as its exception, false.
  if (key === 'allowEmpty' && value === true) delete block[blockKey]
  else block[blockKey] = value
}
