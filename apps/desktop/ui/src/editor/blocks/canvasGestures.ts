import type { BlockRecord } from '../../model/types'
import { blockHeight, blockWidth, gridRowHeights } from '../../layout/pagination'
import { change, selectedIdsOf, type EditorCore } from '../selection/editorCore'
import { round1 } from './sectionGeometry'
import { selectBlocks } from '../selection/selectBlocks'
import { areaEditable } from './blockMembers'
import { applyBlockPatch, lockingRule } from './blockPatch'
import { findBlock, removeEmptyGroupsFrom } from './blockTree'

/** Block gestures the canvas reports once they are complete (a drag, a resize, committed text). */
export interface BlockGestures {
  /** A click on a block (or on nothing): it alone is selected. */
  select(section: number, id: string | null): void
  /** One block's finished gesture: one undo step of its own. */
  patch(section: number, id: string, patch: Partial<BlockRecord>): void
  /** Several blocks dragged together: one undo step. */
  moveMany(moves: { section: number; block: string; x: number; y: number }[]): void
  /** A single block dropped onto a page of another section. */
  moveSection(from: number, id: string, to: number, x: number, y: number): void
  /** A group's members changed together: one undo step. */
  patchMany(patches: { block: string; patch: Partial<BlockRecord> }[]): void
  /** Arrow keys: every selected block moves by (dx, dy). */
  nudge(dx: number, dy: number): void
  /** Resize keys: the selected blocks grow by d in width or height. */
  stepResize(dim: 'width' | 'height', d: number): void
}

/** What a resize step does to one block, or null when it changes nothing. */
function resizePlan(block: BlockRecord, dim: 'width' | 'height', d: number): (() => void) | null {
  if (block.kind === 'group') return null
  if (dim === 'width') {
    const w = round1(Math.max(10, blockWidth(block) + d))
    return () => (block.w = w)
  }
  if (block.kind === 'table') {
    const rows = gridRowHeights(block)
    if (rows.length === 0) return null
    const next = rows.map((r) => round1(Math.max(0.1, r + d / rows.length)))
    if (!next.some((r, i) => Math.abs(r - rows[i]) >= 0.05)) return null
    return () => {
      block.rowHeights = next
      block.rowHeight = 0
      block.h = round1(next.reduce((a, b) => a + b, 0))
    }
  }
  const h = round1(Math.max(4, blockHeight(block, blockWidth(block)) + d))
  return () => {
    block.h = h
    if ((block.kind || 'text') === 'text') block.fixedHeight = true
  }
}

export function createBlockGestures(core: EditorCore): BlockGestures {
  const selectedBlocks = () =>
    selectedIdsOf(core)
      .map((id) => findBlock(core.doc.value, id)?.block)
      .filter((b): b is BlockRecord => !!b && b.kind !== 'group')
  return {
    select(section, id) {
      const found = id ? findBlock(core.doc.value, id) : null
      if (id && !found) return
      selectBlocks(core, found ? { section: found.section, id: found.block.id } : null, [])
      if (found) core.activeSection.value = found.section
    },
    patch(section, id, patch) {
      const found = findBlock(core.doc.value, id)
      if (!found || !patch || typeof patch !== 'object' || !areaEditable(core, found.section, found.block)) return
      const own = lockingRule(core.isTemplate, found.block, patch)
      if (Object.keys(own).length === 0) return
      change(core, () => applyBlockPatch(found.block, own))
    },
    moveMany(moves) {
      const doc = core.doc.value
      const targets = (Array.isArray(moves) ? moves : [])
        .map((m) => ({ move: m, found: findBlock(doc, m.block) }))
        .filter((t) => t.found !== null && Number.isFinite(t.move.x) && Number.isFinite(t.move.y))
      if (targets.length === 0) return
      change(core, () => {
        for (const t of targets) {
          t.found!.block.x = t.move.x
          t.found!.block.y = t.move.y
        }
      })
    },
    patchMany(patches) {
      const targets = (Array.isArray(patches) ? patches : [])
        .map((p) => ({ found: findBlock(core.doc.value, p?.block), patch: p?.patch }))
        .filter((t) => t.found !== null && t.patch && typeof t.patch === 'object' && areaEditable(core, t.found.section, t.found.block))
        .map((t) => ({ block: t.found!.block, patch: lockingRule(core.isTemplate, t.found!.block, t.patch) }))
        .filter((t) => Object.keys(t.patch).length > 0)
      if (targets.length === 0) return
      change(core, () => {
        for (const t of targets) applyBlockPatch(t.block, t.patch)
      })
    },
    nudge(dx, dy) {
      const blocks = selectedBlocks()
      if (blocks.length === 0 || !Number.isFinite(dx) || !Number.isFinite(dy) || (dx === 0 && dy === 0)) return
      change(core, () => {
        for (const b of blocks) {
          b.x = round1(b.x + dx)
          b.y = round1(b.y + dy)
        }
      })
    },
    stepResize(dim, d) {
      const blocks = selectedBlocks()
      if (blocks.length === 0 || !Number.isFinite(d) || d === 0) return
      const plans = blocks.map((b) => ({ block: b, apply: resizePlan(b, dim, d) })).filter((p) => p.apply !== null)
      if (plans.length === 0) return
      change(core, () => {
        for (const p of plans) p.apply!()
      })
    },
    moveSection(from, id, to, x, y) {
      const doc = core.doc.value
      const source = doc?.pages[from]
      const target = doc?.pages[to]
      const index = source ? source.blocks.findIndex((b) => b.id === id) : -1
      if (!doc || !source || !target || from === to || index < 0) return
      change(core, () => {
        const [block] = source.blocks.splice(index, 1)
        // A group lives in one section: a block dropped elsewhere leaves its group.
        const oldParent = block.parentId
        block.parentId = null
        removeEmptyGroupsFrom(doc, oldParent)
        block.x = Math.max(0, x)
        block.y = Math.max(0, y)
        target.blocks.push(block)
      })
      core.activeSection.value = to
      selectBlocks(core, { section: to, id }, [])
    },
  }
}
