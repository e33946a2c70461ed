// The fill marks of the primary block as the property panels read them, and
// the operations that set them (each one undo step).
import { computed, type ComputedRef } from 'vue'
import type { BlockRecord, FillType } from '../../model/types'
import { findBlock } from '../blocks/blockTree'
import { isProtected } from '../blocks/protection'
import { change, selectedIdsOf, type EditorCore } from '../selection/editorCore'
import { cellKeys, normaliseRange, type CellRange, type TextEditingPort } from '../textStyles/textTargets'
import { anchorKey, applyFill, applyFillCells, applyRule, selectionHoldsForms } from './fillMarkOps'

export interface FillMarkMembers {
  readonly fillMark: ComputedRef<boolean | null>
  readonly cellFillMark: ComputedRef<boolean>
  readonly fillTypeLocked: ComputedRef<boolean>
  readonly fillTypeMark: ComputedRef<FillType | string>
  readonly fillAllowEmptyMark: ComputedRef<boolean>
  readonly allowPlaceMark: ComputedRef<boolean>
  readonly canDeleteSelected: ComputedRef<boolean>
  markFill(value: boolean | null): void
  markFillCells(remove?: boolean): void
  markFillType(type: FillType): void
  markFillAllowEmpty(flag: boolean): void
  markAllowPlace(flag: boolean): void
}

export function createFillMarks(core: EditorCore, deps: { editingPort(): TextEditingPort | null }): FillMarkMembers {
  const primary = (): BlockRecord | null => findBlock(core.doc.value, core.primary.value?.id ?? '')?.block ?? null
  const range = (): CellRange | null => {
    const r = deps.editingPort()?.cellRange?.()
    return r ? normaliseRange(r) : null
  }
  const tableRange = (block: BlockRecord | null) => (block?.kind === 'table' ? range() : null)
  /** The rule of the first selected cell's anchor. */
  const cellRule = (block: BlockRecord | null) => {
    const r = tableRange(block)
    if (!block || !r) return undefined
    return block.fillCellTypes?.[anchorKey(block, `${r.r1}:${r.c1}`)]
  }
  const documentMode = !core.isTemplate
  const edit = (apply: (block: BlockRecord & Record<string, unknown>) => void) => {
    const block = primary()
    if (block) change(core, () => apply(block as BlockRecord & Record<string, unknown>))
  }

  const fillTypeLocked = computed(() => {
    const block = primary()
    return block ? selectionHoldsForms(block, tableRange(block)) : false
  })

  return {
    fillMark: computed(() => {
      const fill = primary()?.fill
      return typeof fill === 'boolean' ? fill : null
    }),
    cellFillMark: computed(() => {
      const block = primary()
      const r = tableRange(block)
      const cells = new Set(block?.fillCells ?? [])
      return !!r && cellKeys(r).every((key) => cells.has(key))
    }),
    fillTypeLocked,
    fillTypeMark: computed(() => (fillTypeLocked.value ? 'form' : cellRule(primary())?.type ?? primary()?.fillType ?? 'rich')),
    fillAllowEmptyMark: computed(() => cellRule(primary())?.allowEmpty ?? primary()?.fillAllowEmpty ?? true),
    allowPlaceMark: computed(() => cellRule(primary())?.allowPlace === true || primary()?.allowPlace === true),
    canDeleteSelected: computed(() => {
      const doc = core.doc.value
      if (!doc) return false
      return selectedIdsOf(core).some((id) => {
        const block = findBlock(doc, id)?.block
        return !!block && !isProtected(core.isTemplate, doc, block)
      })
    }),
    markFill(value) {
      edit((block) => applyFill(block, value, documentMode))
    },
    markFillCells(remove = false) {
      const block = primary()
      const r = tableRange(block)
      if (!block || !r) return
      change(core, () => applyFillCells(block as BlockRecord & Record<string, unknown>, r, remove, documentMode))
    },
    markFillType(type) {
      const block = primary()
      if (!block) return
      const forced = selectionHoldsForms(block, tableRange(block)) ? 'form' : type
      edit((b) => applyRule(b, tableRange(b), 'type', forced))
    },
    markFillAllowEmpty(flag) {
      edit((block) => applyRule(block, tableRange(block), 'allowEmpty', flag))
    },
    markAllowPlace(flag) {
      edit((block) => applyRule(block, tableRange(block), 'allowPlace', flag))
    },
  }
}
