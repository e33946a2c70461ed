// Resizing a selected group by its handle: one factor from the pointer's travel along the group
// box's diagonal, applied to every member's position and sizes from copies taken at the press, so
// repeated moves never accumulate rounding.
import type { BlockRecord, DocumentRecord } from '../../model/types'
import { roundTo } from '../../model/coerce'
import { entryBox, isGroupBlock, type FlowEntry, type MmBox } from './flowEntries'
import { laidOutMembers } from './hitTest'

/** The smallest factor: a group never shrinks below 5 % of its size. */
export const MIN_GROUP_FACTOR = 0.05

/** One member as it was at the press. */
export interface GroupMemberStart {
  section: number
  id: string
  /** Its drawn top-left corner in document-area mm. */
  drawn: { x: number; y: number }
  /** A deep copy of the block. */
  block: BlockRecord
}

/** The factor for a pointer travel of (dx, dy) mm from the press. */
export function groupFactor(dx: number, dy: number, box: MmBox): number {
  const d2 = box.w * box.w + box.h * box.h
  if (!(d2 > 0)) return 1
  return Math.max(MIN_GROUP_FACTOR, 1 + (dx * box.w + dy * box.h) / d2)
}

/** The laid-out members of the selected group (or of several selected blocks of one group). */
export function groupMembersOf(doc: DocumentRecord | null, entries: readonly FlowEntry[], ids: readonly string[]): FlowEntry[] {
  if (!doc) return []
  for (const id of ids) {
    const found = doc.pages.flatMap((s) => s.blocks).find((b) => b.id === id)
    if (found && isGroupBlock(found)) return laidOutMembers(doc, entries, id)
  }
  const seen = new Set<string>()
  return entries.filter((e) => ids.includes(e.lb.block.id) && !seen.has(e.lb.block.id) && seen.add(e.lb.block.id))
}

/** The start records of members (model blocks copied as they are now). */
export function groupStarts(members: readonly FlowEntry[], modelOf: (id: string) => BlockRecord | null): GroupMemberStart[] {
  return members.map((e) => {
    const box = entryBox(e)
    const model = modelOf(e.lb.block.id) ?? e.lb.block
    return { section: e.section, id: model.id, drawn: { x: box.x, y: box.y }, block: JSON.parse(JSON.stringify(model)) as BlockRecord }
  })
}

const TEXT_SPACINGS = ['padding', 'paddingX', 'paddingY', 'indent', 'spaceBefore', 'spaceAfter', 'letterSpacing'] as const

const isNum = (v: unknown): v is number => typeof v === 'number' && Number.isFinite(v)
const scaled = (v: number, f: number, digits: number) => roundTo(v * f, digits)
const scaledList = (list: unknown, f: number): number[] | undefined =>
  Array.isArray(list) ? list.map((v) => scaled(Number(v) || 0, f, 2)) : undefined

function sizePatch(b: BlockRecord, f: number): Partial<BlockRecord> {
  const patch: Record<string, unknown> = {}
  const kind = b.kind || 'text'
  if (kind === 'text') {
    if (isNum(b.w) && b.w > 0) patch.w = Math.max(1, scaled(b.w, f, 1))
    if (b.fixedHeight === true && isNum(b.h) && b.h > 0) patch.h = Math.max(1, scaled(b.h, f, 1))
    if (isNum(b.fontSize)) patch.fontSize = scaled(b.fontSize, f, 1)
    for (const key of TEXT_SPACINGS) {
      const v = (b as Record<string, unknown>)[key]
      if (isNum(v)) patch[key] = scaled(v, f, 2)
    }
    return patch as Partial<BlockRecord>
  }
  if (isNum(b.w)) patch.w = Math.max(1, scaled(b.w, f, 1))
  if (isNum(b.h)) patch.h = Math.max(1, scaled(b.h, f, 1))
  if (kind === 'table') {
    if (isNum(b.fontSize)) patch.fontSize = scaled(b.fontSize, f, 1)
    if (isNum(b.rowHeight)) patch.rowHeight = scaled(b.rowHeight, f, 2)
    const rows = scaledList(b.rowHeights, f)
    if (rows) patch.rowHeights = rows
    const cols = scaledList(b.colWidths, f)
    if (cols) patch.colWidths = cols
    if (isNum(b.borderWidth)) patch.borderWidth = scaled(b.borderWidth, f, 2)
    if (isNum(b.outerBorderWidth)) patch.outerBorderWidth = scaled(b.outerBorderWidth, f, 2)
    if (b.cellTextStyles && typeof b.cellTextStyles === 'object') {
      const styles: Record<string, unknown> = {}
      for (const [cell, style] of Object.entries(b.cellTextStyles)) {
        if (!style || typeof style !== 'object') {
          styles[cell] = style
          continue
        }
        const s = { ...(style as Record<string, unknown>) }
        if (isNum(s.fontSize)) s.fontSize = scaled(s.fontSize, f, 1)
        if (isNum(s.letterSpacing)) s.letterSpacing = scaled(s.letterSpacing, f, 2)
        styles[cell] = s
      }
      patch.cellTextStyles = styles
    }
  }
  if (kind === 'shape' && isNum(b.shapeStrokeWidth)) patch.shapeStrokeWidth = scaled(b.shapeStrokeWidth, f, 2)
  return patch as Partial<BlockRecord>
}

/** Every member's patch for the factor f, scaled about the group box's top-left corner. */
export function groupResizePatches(box: MmBox, starts: readonly GroupMemberStart[], f: number): { block: string; patch: Partial<BlockRecord> }[] {
  return starts.map((s) => {
    const nx = box.x + (s.drawn.x - box.x) * f
    const ny = box.y + (s.drawn.y - box.y) * f
    const patch: Partial<BlockRecord> = {
      ...sizePatch(s.block, f),
      x: roundTo((s.block.x ?? 0) + (nx - s.drawn.x), 1),
      y: roundTo((s.block.y ?? 0) + (ny - s.drawn.y), 1),
    }
    return { block: s.id, patch }
  })
}
