import { computed, type ComputedRef, type Ref } from 'vue'
import { createBlock } from '../../model/createBlock'
import { ancestorChain, commonPrefix, directMembers, findBlock, isGroup } from '../blocks/blockTree'
import { mayUnlock } from '../blocks/protection'
import { change, selectedIdsOf, type EditorCore } from './editorCore'
import { selectBlocks } from './selectBlocks'
import { selectedGroupIdOf } from './selectionMembers'

export interface GroupMembers {
  readonly activeGroupPath: Ref<string[]>
  readonly selectedGroupId: ComputedRef<string | null>
  readonly canGroup: ComputedRef<boolean>
  readonly canUngroup: ComputedRef<boolean>
  groupSelected(): void
  ungroupSelected(): void
  selectGroup(id: string): void
  setGroupName(id: string, name: string): void
}

/** Entering and leaving groups: canvas events, not context members. */
export interface GroupGestures {
  enterGroup(groupId: string, section: number, blockId: string): void
  exitGroup(): void
}

export function createGroupMembers(core: EditorCore): { members: GroupMembers; gestures: GroupGestures } {
  const selectedGroups = () =>
    selectedIdsOf(core)
      .map((id) => findBlock(core.doc.value, id))
      .filter((f): f is NonNullable<typeof f> => f !== null && isGroup(f.block))

  const members: GroupMembers = {
    activeGroupPath: core.activeGroupPath,
    selectedGroupId: computed(() => selectedGroupIdOf(core)),
    canGroup: computed(() => selectedIdsOf(core).length >= 2),
    canUngroup: computed(() => selectedGroups().length > 0),
    groupSelected() {
      const doc = core.doc.value
      if (!doc) return
      const found = selectedIdsOf(core)
        .map((id) => findBlock(doc, id))
        .filter((f) => f !== null)
      if (found.length < 2) return
      const shared = commonPrefix(found.map((f) => ancestorChain(doc.pages[f.section], f.block)))
      const group = createBlock('group', { name: '', locked: false, parentId: shared[shared.length - 1] ?? null })
      change(core, () => {
        doc.pages[found[0].section].blocks.push(group)
        for (const f of found) f.block.parentId = group.id
      })
      selectBlocks(core, { section: found[0].section, id: group.id }, [])
    },
    ungroupSelected() {
      const doc = core.doc.value
      const groups = selectedGroups()
      if (!doc || groups.length === 0) return
      change(core, () => {
        for (const g of groups) {
          for (const member of directMembers(doc, g.block.id)) member.parentId = g.block.parentId ?? null
        }
        const ids = new Set(groups.map((g) => g.block.id))
        for (const section of doc.pages) section.blocks = section.blocks.filter((b) => !ids.has(b.id))
        core.activeGroupPath.value = core.activeGroupPath.value.filter((id) => !ids.has(id))
      })
      selectBlocks(core, null, [])
    },
    selectGroup(id) {
      const found = findBlock(core.doc.value, id)
      if (!found) return
      core.activeGroupPath.value = []
      selectBlocks(core, { section: found.section, id }, [])
      core.activeSection.value = found.section
    },
    setGroupName(id, name) {
      const found = findBlock(core.doc.value, id)
      const trimmed = typeof name === 'string' ? name.trim() : ''
      if (!found || !isGroup(found.block) || found.block.name === trimmed) return
      change(core, () => (found.block.name = trimmed))
    },
  }

  const gestures: GroupGestures = {
    enterGroup(groupId, section, blockId) {
      const group = findBlock(core.doc.value, groupId)
      if (!group || !isGroup(group.block)) return
      const path = core.activeGroupPath.value
      if (path[path.length - 1] !== groupId) core.activeGroupPath.value = [...path, groupId]
      if (group.block.locked === true && mayUnlock(core.isTemplate, group.block)) group.block.locked = false
      const target = findBlock(core.doc.value, blockId)
      if (target) selectBlocks(core, { section: target.section, id: blockId }, [])
      core.activeSection.value = target?.section ?? section
    },
    exitGroup() {
      const path = core.activeGroupPath.value
      if (path.length === 0) return
      const innermost = findBlock(core.doc.value, path[path.length - 1])
      if (innermost) innermost.block.locked = true
      core.activeGroupPath.value = path.slice(0, -1)
    },
  }
  return { members, gestures }
}
