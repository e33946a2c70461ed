import type { BlockRecord } from '../../model/types'
import { change, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { areaEditable } from './blockMembers'
import { applyBlockPatch, lockingRule } from './blockPatch'
import { findBlock, removeEmptyGroupsFrom } from './blockTree'

/** Block gestures the canvas reports once they are complete (a drag, a resize, committed text). */
export interface BlockGestures {
  /** One block's finished gesture: one undo step of its own. */
  patch(section: number, id: string, patch: Partial<BlockRecord>): void
  /** Several blocks dragged together: one undo step. */
  moveMany(moves: { section: number; block: string; x: number; y: number }[]): void
  /** A single block dropped onto a page of another section. */
  moveSection(from: number, id: string, to: number, x: number, y: number): void
}

export function createBlockGestures(core: EditorCore): BlockGestures {
  return {
    patch(section, id, patch) {
      const found = findBlock(core.doc.value, id)
      if (!found || !patch || typeof patch !== 'object' || !areaEditable(core, found.section, found.block)) return
      const own = lockingRule(core.isTemplate, found.block, patch)
      if (Object.keys(own).length === 0) return
      change(core, () => applyBlockPatch(found.block, own))
      void section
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
