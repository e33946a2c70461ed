// What a click and a double-click on the pages mean, as a list of actions for the canvas to carry
// out: events for the editor and changes of the canvas's own editing state.
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { BlockRecord, HeaderFooterArea } from '../../model/types'
import type { PageMetric } from '../pageArrangement'
import { tableGeometry } from '../../painter/tableGeometry'
import { isDataTable } from '../../layout/pagination'
import { entryBox, type FlowEntry, type MmPoint } from './flowEntries'
import { bodyPoint, groupMemberHit, headerFooterPoint, hitTest, inBodyArea, type HitScope } from './hitTest'

export type ClickAction =
  | { type: 'select'; section: number; block: BlockRecord }
  | { type: 'select-many'; list: { section: number; block: string }[] }
  | { type: 'toggle-select'; section: number; block: BlockRecord }
  | { type: 'patch'; section: number; block: string; patch: Partial<BlockRecord> }
  | { type: 'exit-group' }
  | { type: 'enter-group'; group: string; section: number; block: string }
  | { type: 'place-point'; section: number; y: number; x: number }
  | { type: 'blank'; section: number; y: number; x: number }
  | { type: 'add-fill-block'; section: number; y: number; x: number }
  | { type: 'header-footer-edit'; section: number; field: HeaderFooterArea }
  | { type: 'header-footer-blank'; section: number; field: HeaderFooterArea; x: number; y: number }
  | { type: 'body-edit' }
  /** Open in-place editing; `later` waits for the next tick (after the editor applied the events). */
  | { type: 'edit'; section: number; block: string; later?: boolean }
  | { type: 'end-edit' }
  | { type: 'clear-place' }

export interface ClickScope extends HitScope {
  isTemplate: boolean
  selectedIds: readonly string[]
}

export interface ClickInput {
  entries: readonly FlowEntry[]
  metrics: readonly PageMetric<PageRecord>[]
  point: MmPoint
  modifier: boolean
}

const hasFillCells = (b: BlockRecord) => Array.isArray(b.fillCells) && b.fillCells.length > 0

/** Text blocks and tables open for typing on the page when they are not bound to data. */
export function editableInPlace(b: BlockRecord): boolean {
  const kind = b.kind || 'text'
  return (kind === 'text' || (kind === 'table' && !isDataTable(b))) && !b.bind
}

/** A locked table of fill cells in a filled document: its cells are typed into without unlocking it. */
export function isFillTable(b: BlockRecord, isTemplate: boolean): boolean {
  return !isTemplate && b.kind === 'table' && b.locked === true && b.fill !== true && hasFillCells(b)
}

function editAction(scope: ClickScope, e: FlowEntry, later = false): ClickAction[] {
  return editableInPlace(modelOf(scope, e)) ? [{ type: 'edit', section: e.section, block: e.lb.block.id, ...(later ? { later } : {}) }] : []
}

function fillTableUnder(input: ClickInput, scope: ClickScope): FlowEntry | null {
  if (scope.isTemplate) return null
  const hit = hitTest(input.entries, input.point, scope, { allowLocked: true })
  if (!hit || !isFillTable(hit.lb.block, scope.isTemplate)) return null
  if (groupMemberHit(input.entries, input.point, scope)) return null
  return hit
}

/** The stored block: a laid-out block may be a bound block's resolved copy, without its `bind`. */
const modelOf = (scope: ClickScope, e: FlowEntry): BlockRecord =>
  scope.doc?.pages[e.section]?.blocks.find((b) => b.id === e.lb.block.id) ?? e.lb.block

/** A left click that was not swallowed by a drag, marquee or toggle. */
export function clickActions(input: ClickInput, scope: ClickScope): ClickAction[] {
  if (scope.headerFooterEditing) {
    const hit = hitTest(input.entries, input.point, scope)
    if (hit) return [{ type: 'select', section: hit.section, block: hit.lb.block }, ...editAction(scope, hit)]
    const table = fillTableUnder(input, scope)
    return table ? editAction(scope, table) : []
  }
  const hit = hitTest(input.entries, input.point, scope)
  if (hit) {
    const group = groupMemberHit(input.entries, input.point, scope)
    if (group) return [{ type: 'select', section: group.section, block: group.group }]
    return [{ type: 'select', section: hit.section, block: hit.lb.block }, ...editAction(scope, hit)]
  }
  const table = fillTableUnder(input, scope)
  if (table) return editAction(scope, table)
  if (hitTest(input.entries, input.point, scope, { allowLocked: true })) {
    // A locked block is page background: the click selects nothing, and (without Ctrl or Shift,
    // which extend a selection) what was selected before goes, so no key works on a selection
    // the user can no longer see. A locked member still stands for its group.
    const group = groupMemberHit(input.entries, input.point, scope)
    if (group) return [{ type: 'select', section: group.section, block: group.group }]
    return input.modifier ? [] : [{ type: 'select-many', list: [] }]
  }
  const out: ClickAction[] = [{ type: 'select-many', list: [] }]
  if (scope.activeGroupPath.length > 0) out.push({ type: 'exit-group' })
  const body = bodyPoint(input.metrics, input.point)
  if (body) out.push({ type: 'place-point', section: body.section, y: body.y, x: body.x })
  return out
}

/** Whether the table cell under the point (merged cells count whole) lets the filler place blocks. */
export function placingCellAt(e: FlowEntry, p: MmPoint): boolean {
  const b = e.lb.block
  const types = b.fillCellTypes ?? {}
  if (b.kind !== 'table' || !Object.values(types).some((t) => t?.allowPlace === true)) return false
  const g = tableGeometry(e.lb, e.lb.w, e.lb.h, (mm) => mm)
  if (!g) return false
  const box = entryBox(e)
  const lx = p.x - box.x
  const ly = p.y - box.y
  const c = g.colX.findIndex((x, i) => i < g.cols && lx >= x && lx <= g.colX[i + 1])
  const r = g.rowTop.findIndex((y, i) => i < g.rowH.length && ly >= y && ly <= g.rowTop[i + 1])
  if (r < 0 || c < 0) return false
  const span = g.spans.get(r, c)
  return types[`${span.r}:${span.c}`]?.allowPlace === true
}

/** Opening a header or footer block with a double-click. */
function openAreaBlock(e: FlowEntry, scope: ClickScope): ClickAction[] {
  const b = e.lb.block
  const fillTable = !scope.isTemplate && b.kind === 'table' && b.locked === true && hasFillCells(b) && !b.bind
  if (!scope.isTemplate && b.fill === false && b.deletable !== true && !fillTable) return []
  const out: ClickAction[] = [{ type: 'select', section: e.section, block: b }]
  if (b.locked === true && !fillTable) out.push({ type: 'patch', section: e.section, block: b.id, patch: { locked: false } })
  return [...out, ...editAction(scope, e, true)]
}

function areaDoubleClick(input: ClickInput, scope: ClickScope, field: HeaderFooterArea, section: number, x: number, y: number): ClickAction[] {
  const hit = hitTest(input.entries, input.point, { ...scope, headerFooterSection: null }, { allowLocked: true, area: field })
  return hit && hit.section === section ? openAreaBlock(hit, scope) : [{ type: 'header-footer-blank', section, field, x, y }]
}

/** A double-click; the caller ignores it shortly after an option toggle. */
export function doubleClickActions(input: ClickInput, scope: ClickScope): ClickAction[] {
  const { entries, metrics, point } = input
  if (scope.headerFooterEditing) {
    if (inBodyArea(metrics, point)) return [{ type: 'body-edit' }]
    const hf = headerFooterPoint(metrics, point)
    if (!hf || hf.field !== scope.headerFooterEditing) return []
    if (scope.headerFooterSection !== null && hf.section !== scope.headerFooterSection) {
      return [{ type: 'header-footer-edit', section: hf.section, field: hf.field }]
    }
    return areaDoubleClick(input, scope, hf.field, hf.section, hf.x, hf.y)
  }
  const hit = hitTest(entries, point, scope, { allowLocked: true })
  const hf = headerFooterPoint(metrics, point)
  if (hf && !hit) {
    return [{ type: 'end-edit' }, { type: 'header-footer-edit', section: hf.section, field: hf.field }, ...areaDoubleClick(input, scope, hf.field, hf.section, hf.x, hf.y)]
  }
  if (!hit) {
    if (scope.activeGroupPath.length > 0) return [{ type: 'end-edit' }, { type: 'exit-group' }]
    const body = bodyPoint(metrics, point)
    return body ? [{ type: 'clear-place' }, { type: 'blank', section: body.section, y: body.y, x: body.x }] : []
  }
  const b = hit.lb.block
  if (!scope.isTemplate && placingCellAt(hit, point)) {
    const body = bodyPoint(metrics, point)
    if (body) return [{ type: 'add-fill-block', section: body.section, y: body.y, x: body.x }]
  }
  const fillTable = isFillTable(b, scope.isTemplate)
  if (!scope.isTemplate && b.fill === false && b.deletable !== true && !fillTable) return []
  const group = groupMemberHit(entries, point, scope)
  if (group && group.group.id !== b.id) {
    return [{ type: 'end-edit' }, { type: 'enter-group', group: group.group.id, section: hit.section, block: b.id }]
  }
  if (fillTable) return [{ type: 'end-edit' }, { type: 'select', section: hit.section, block: b }, ...editAction(scope, hit, true)]
  if (input.modifier) {
    const out: ClickAction[] = [{ type: 'end-edit' }]
    if (b.locked === true) out.push({ type: 'patch', section: hit.section, block: b.id, patch: { locked: false } })
    if (!scope.selectedIds.includes(b.id)) out.push({ type: 'toggle-select', section: hit.section, block: b })
    return out
  }
  const locked = b.locked === true
  return [
    { type: 'patch', section: hit.section, block: b.id, patch: { locked: !locked } },
    locked ? { type: 'select', section: hit.section, block: b } : { type: 'select-many', list: [] },
  ]
}
