// What a press of the main button on the pages starts, as a list of steps for the canvas to carry
// out: events for the editor, and at most one gesture (a move of blocks or a marquee).
import type { PageRecord } from '../../layout/pagination/pageRecord'
import type { BlockRecord } from '../../model/types'
import type { PageMetric } from '../pageArrangement'
import type { ClickScope } from '../interaction/clicks'
import type { FlowEntry, MmPoint } from '../interaction/flowEntries'
import { bodyPoint, groupMemberHit, hitTest } from '../interaction/hitTest'

export type PressStep =
  | { type: 'toggle-option'; ref: string; option: string }
  | { type: 'select'; section: number; block: BlockRecord }
  | { type: 'toggle-select'; section: number; block: BlockRecord }
  | { type: 'press-point'; section: number; x: number; y: number }
  | { type: 'end-edit' }
  /** The click that follows the press must do nothing more. */
  | { type: 'suppress-click' }
  /** Start moving `entry`, with `movers` (itself included) following it. */
  | { type: 'drag'; entry: FlowEntry; movers: FlowEntry[] }
  | { type: 'marquee' }

export interface PressInput {
  entries: readonly FlowEntry[]
  metrics: readonly PageMetric<PageRecord>[]
  point: MmPoint
  /** Ctrl, Cmd or Shift held. */
  modifier: boolean
  /** The option box the painter drew under the point, if any. */
  option: { ref: string; option: string } | null
}

/** Selected unlocked blocks moved together, each once (groups move through their members). */
function selectedMovers(entries: readonly FlowEntry[], ids: readonly string[]): FlowEntry[] {
  const seen = new Set<string>()
  return entries.filter((e) => {
    const id = e.lb.block.id
    if (!ids.includes(id) || e.lb.block.locked === true || e.lb.block.kind === 'group' || seen.has(id)) return false
    seen.add(id)
    return true
  })
}

export function pagePress(input: PressInput, scope: ClickScope): PressStep[] {
  const { entries, point: p } = input
  if (input.option) return [{ type: 'toggle-option', ...input.option }, { type: 'suppress-click' }]
  if (scope.headerFooterEditing) {
    // In header/footer mode only that band's blocks take presses; editing stays as it is.
    const hit = hitTest(entries, p, scope)
    if (!hit) return []
    const select: PressStep = { type: 'select', section: hit.section, block: hit.lb.block }
    return hit.lb.block.locked === true ? [select] : [select, { type: 'drag', entry: hit, movers: [hit] }]
  }
  const steps: PressStep[] = [{ type: 'end-edit' }]
  const body = bodyPoint(input.metrics, p)
  if (body) steps.push({ type: 'press-point', section: body.section, x: body.x, y: body.y })
  if (!input.modifier) {
    const group = groupMemberHit(entries, p, scope)
    if (group) {
      if (!scope.selectedIds.includes(group.group.id)) steps.push({ type: 'select', section: group.section, block: group.group })
      steps.push({ type: 'drag', entry: group.entry, movers: group.members })
      return steps
    }
  }
  // Locked blocks are page background here: the press reaches the unlocked block under one, or
  // starts a marquee.
  const hit = hitTest(entries, p, scope)
  if (!hit) return [...steps, { type: 'marquee' }]
  if (input.modifier) return [...steps, { type: 'toggle-select', section: hit.section, block: hit.lb.block }, { type: 'suppress-click' }]
  const ids = scope.selectedIds
  const wasSelected = ids.includes(hit.lb.block.id)
  if (!wasSelected) steps.push({ type: 'select', section: hit.section, block: hit.lb.block })
  const movers = wasSelected && ids.length > 1 ? selectedMovers(entries, ids) : []
  steps.push({ type: 'drag', entry: hit, movers: movers.length > 0 ? movers : [hit] })
  return steps
}
