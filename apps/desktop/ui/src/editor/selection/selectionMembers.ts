import { computed, type ComputedRef, type Ref } from 'vue'
import type { BlockRecord } from '../../model/types'
import { ancestorChain, commonPrefix, findBlock, isGroup } from '../blocks/blockTree'
import { mayUnlock } from '../blocks/protection'
import { selectedIdsOf, type EditorCore, type PropsTarget } from './editorCore'
import { selectBlocks } from './selectBlocks'

/** A block as the canvas and the panes name it: its section and the block or its id. */
export interface BlockPick {
  section: number
  block: BlockRecord | string
}

export interface SelectionMembers {
  readonly selectedIds: ComputedRef<string[]>
  readonly selectedBlock: ComputedRef<BlockRecord | null>
  readonly effectiveSelectedBlock: ComputedRef<BlockRecord | null>
  readonly propsTarget: Ref<PropsTarget>
  selectSectionTarget(index: number): void
  selectPageTarget(section: number, seq: number): void
  selectBlockById(section: number, id: string): void
  toggleSelect(section: number, block: BlockRecord | string): void
  selectMany(list: BlockPick[]): void
}

const idOf = (block: BlockRecord | string): string => (typeof block === 'string' ? block : block?.id ?? '')

export interface SelectionDeps {
  /** The block as it is shown: a bound block resolved through the editor's own bindings. */
  resolveBound(block: BlockRecord): BlockRecord
}

export function createSelectionMembers(core: EditorCore, deps: SelectionDeps): SelectionMembers {
  const selectedIds = computed(() => selectedIdsOf(core))
  const selectedBlock = computed(() => {
    const id = core.primary.value?.id
    return id ? findBlock(core.doc.value, id)?.block ?? null : null
  })

  const selectMany = (list: BlockPick[]) => {
    const picks = list.filter((p) => idOf(p.block) !== '')
    if (picks.length === 0) {
      selectBlocks(core, null, [])
      core.propsTarget.value = { type: 'doc' }
      return
    }
    const first = picks[0]
    selectBlocks(core, { section: first.section, id: idOf(first.block) }, picks.slice(1).map((p) => idOf(p.block)))
    core.activeSection.value = first.section
  }

  return {
    selectedIds,
    selectedBlock,
    effectiveSelectedBlock: computed(() => (selectedBlock.value ? deps.resolveBound(selectedBlock.value) : null)),
    propsTarget: core.propsTarget,
    selectSectionTarget(index) {
      const doc = core.doc.value
      if (!doc || index < 0 || index >= doc.pages.length) return
      selectBlocks(core, null, [])
      core.propsTarget.value = { type: 'section', index }
    },
    selectPageTarget(section, seq) {
      const doc = core.doc.value
      if (!doc || section < 0 || section >= doc.pages.length) return
      selectBlocks(core, null, [])
      core.propsTarget.value = { type: 'page', section, seq }
    },
    selectBlockById(section, id) {
      const found = findBlock(core.doc.value, id)
      if (!found) return
      if (found.block.locked === true && mayUnlock(core.isTemplate, found.block)) found.block.locked = false
      selectBlocks(core, { section: found.section, id }, [])
      core.activeSection.value = found.section
    },
    toggleSelect(section, block) {
      const doc = core.doc.value
      const found = findBlock(doc, idOf(block))
      if (!doc || !found) return
      const chain = ancestorChain(doc.pages[found.section], found.block)
      const group = chain[core.activeGroupPath.value.length]
      const current = selectedIdsOf(core)
      const toggled = group ?? found.block.id
      if (group !== undefined) {
        const ids = current.includes(group) ? current.filter((id) => id !== group) : [...current, group]
        selectMany(ids.map((id) => ({ section: findBlock(doc, id)?.section ?? found.section, block: id })))
        return
      }
      if (current.includes(toggled)) {
        const rest = current.filter((id) => id !== toggled)
        if (rest.length === 0) selectBlocks(core, null, [])
        else selectBlocks(core, { section: findBlock(doc, rest[0])?.section ?? found.section, id: rest[0] }, rest.slice(1))
      } else if (current.length === 0) {
        selectBlocks(core, { section: found.section, id: toggled }, [])
      } else {
        selectBlocks(core, core.primary.value, [...core.additional.value, toggled])
      }
      core.activeSection.value = section
    },
    selectMany,
  }
}

/** The selected group, or the innermost group all selected blocks share below the entered level. */
export function selectedGroupIdOf(core: EditorCore): string | null {
  const doc = core.doc.value
  const ids = selectedIdsOf(core)
  if (!doc || ids.length === 0) return null
  const found = ids.map((id) => findBlock(doc, id)).filter((f) => f !== null)
  if (ids.length === 1) return found[0] && isGroup(found[0].block) ? found[0].block.id : null
  const prefix = commonPrefix(found.map((f) => ancestorChain(doc.pages[f.section], f.block)))
  return prefix.length > core.activeGroupPath.value.length ? prefix[prefix.length - 1] : null
}
