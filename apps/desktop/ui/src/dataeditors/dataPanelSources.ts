// Values of the data tab that follow a source: the chain through the field index, what such a
// value then shows, the page the source dialog numbers its sections by, and the grid columns a
// selected table offers for table data.
import type { DocAttrDef } from '../docattrs/attrDefinitions'
import { renderDataChips } from '../fields/chips'
import type { DataField, FieldIndex } from '../fields/dataField'
import { withFieldMap } from '../fields/fieldIndex'
import { headerPlainText, repeatPartWidth, tableRows } from '../layout/pagination/tableMetrics'
import type { PageRecord } from '../layout/pagination/pageRecord'
import type { BlockRecord } from '../model/types'
import type { PanelTarget } from './dataPanelTarget'

/** What a value of the panel shows: its own name, type and value, or those of its source. */
export interface FollowedValue {
  name: string
  typeKey: string
  value: string
  /** The last field of the source chain; absent when the value has no source or it does not resolve. */
  field?: DataField
}

interface OwnValue {
  name: string
  type?: string
  value?: string
  source?: string
}

/**
 * The last field of a source chain: from the field the source names, on through each field's
 * own source until one has none or names nothing; a reference met a second time ends the chain
 * at the field reached last. Undefined when the first source names nothing.
 */
export function followSource(source: string | null | undefined, index: FieldIndex): DataField | undefined {
  const key = (source ?? '').trim()
  let current = key ? index.get(key) : undefined
  if (!current) return undefined
  const seen = new Set<string>([key])
  while (current.source) {
    const next = current.source.trim()
    const found = index.get(next)
    if (!found || seen.has(next)) break
    seen.add(next)
    current = found
  }
  return current
}

/**
 * The value as the panel shows and stores it: with a resolving source the source's name and type
 * key (a definition keeps its own) and value; otherwise the value's own.
 */
export function followValue(own: OwnValue, index: FieldIndex, def?: DocAttrDef | null): FollowedValue {
  const field = followSource(own.source, index)
  if (!field) return { name: own.name ?? '', typeKey: own.type || 'text', value: own.value ?? '' }
  const typeKey = def ? def.type || 'text' : typeof field.typeKey === 'string' && field.typeKey ? field.typeKey : 'text'
  return { name: def ? own.name : String(field.name ?? own.name ?? ''), typeKey, value: String(field.value ?? ''), field }
}

/**
 * The page the source dialog counts "节内页码" from: the laid-out page holding the selected block
 * (among its blocks, then its header and footer blocks), else the page target, else the first
 * page of the section target; undefined when there is none.
 */
export function currentPanelPage(pages: readonly PageRecord[], block: BlockRecord | null, target: PanelTarget): { section: number; seq: number } | undefined {
  const at = (p: PageRecord | undefined) => (p ? { section: p.section, seq: p.seq } : undefined)
  if (block) {
    const holding =
      pages.find((p) => p.blocks.some((b) => b.block.id === block.id)) ?? pages.find((p) => p.headerFooterBlocks.some((b) => b.block.id === block.id))
    if (holding) return at(holding)
  }
  if (target.type === 'page') return { section: target.section, seq: target.seq }
  if (target.type === 'section') return at(pages.find((p) => p.section === target.index))
  return undefined
}

/**
 * The grid columns table data gets from the selected table: the shown texts of its first-row
 * cells (chips resolved through the index, mark-up removed, trimmed) for the columns of one
 * repeated header part; "列1" for a table without cells.
 */
export function tableHeaderColumns(table: BlockRecord, index: FieldIndex): string[] {
  const first = tableRows(table)[0] ?? []
  if (first.length === 0) return ['列1']
  const width = Math.min(first.length, repeatPartWidth(table))
  return withFieldMap(index, () => first.slice(0, width).map((html) => headerPlainText(renderDataChips(html ?? '')).trim()))
}
