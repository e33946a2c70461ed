import type { BlockRecord, DocumentRecord } from '../../model/types'
import { createBlock } from '../../model/createBlock'
import { clamp, roundTo } from '../../model/coerce'
import { change, selectedIdsOf, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { findBlock, isHeaderFooter, removeBlocks, removeEmptyGroupsFrom, withMembers } from './blockTree'
import { applyBlockPatch, lockingRule } from './blockPatch'
import { isFixedBlock, isProtected } from './protection'
import { areaY, nextFreeY, round1, sectionFrame } from './sectionGeometry'
import { isFillGoverned, placeAreaFor, type PlaceRect } from '../data/placeAreas'
import { notify } from '../notify'

/** A section of a filled document whose template leaves no room for new content. */
export const NO_PLACE_AREA = '这一节按模板填写，只有模板留出的可放置区域能添加内容，这一节没有这样的区域。'

export interface BlockMembers {
  addBlock(kind: string, size?: { rows?: number; cols?: number }): void
  patchSelected(patch: Partial<BlockRecord>): void
  removeSelected(): void
  removeBlockAt(section: number, id: string): void
  setBlockLocked(section: number, id: string, locked: boolean): void
  setBlocksLocked(section: number, ids: string[], locked: boolean): void
  moveBlockInSection(section: number, id: string, targetId: string, where: 'above' | 'below' | string): void
  reparentBlock(section: number, id: string, parentId: string | null): void
  layerBlock(dir: 'up' | 'down' | 'front' | 'back'): void
  fitDrawingWidth(): void
}

const TEXT_DEFAULTS = { fontSize: 10.5, align: 'left', valign: 'top', layout: 'float', locked: false } as const

/** Whether a header or footer block may be changed: only while its area (and section) is edited. */
export function areaEditable(core: EditorCore, section: number, block: BlockRecord): boolean {
  if (!isHeaderFooter(block)) return true
  const editing = core.areaEditing.value
  return !!editing && editing.area === block.headerFooterArea && (editing.section === null || editing.section === section)
}

/** A press on the paper that new content goes to: section strip coordinates. */
export interface BlockPlace {
  section: number
  x: number
  y: number
}

function newBlock(
  doc: DocumentRecord,
  core: EditorCore,
  sectionIndex: number,
  kind: 'text' | 'table',
  size: { rows?: number; cols?: number },
  place: BlockPlace | null,
  room: PlaceRect | null = null,
): BlockRecord {
  const section = doc.pages[sectionIndex]
  const frame = sectionFrame(doc, section)
  const area = core.areaEditing.value?.area ?? null
  const rows = clamp(Math.round(size.rows ?? 3), 1, 50)
  const h = kind === 'table' ? Math.max(10, rows * 10) : 20
  const cw = Math.max(20, frame.contentW)
  const left = frame.margins.left
  const x = area ? 0 : place ? round1(clamp(place.x, left, left + cw - 10)) : left
  const y = area ? areaY(area, frame.margins, kind === 'text' ? 8 : h) : place ? Math.max(frame.margins.top, place.y) : nextFreeY(doc, section)
  const common = { ...TEXT_DEFAULTS, x, y: round1(y), h, ...(area ? { headerFooterArea: area } : {}) }
  if (kind === 'text') return createBlock('text', { ...common, w: 0, text: '' })
  const cols = clamp(Math.round(size.cols ?? 3), 1, 20)
  const w = room ? Math.max(6, Math.min(cw, room.x + room.w - x)) : place && !area ? Math.max(20, Math.min(cw, left + cw - x)) : frame.contentW
  return createBlock('table', {
    ...common,
    w,
    borderWidth: 0.26,
    rows: Array.from({ length: rows }, () => Array.from({ length: cols }, () => '')),
    colWidths: Array.from({ length: cols }, () => roundTo(w / cols, 2)),
  })
}

export function createBlockMembers(
  core: EditorCore,
  deps: { placePoint?(): BlockPlace | null; clearPlacePoint?(): void } = {},
): BlockMembers {
  const primaryBlock = () => {
    const id = core.primary.value?.id
    return id ? findBlock(core.doc.value, id) : null
  }

  return {
    addBlock(kind, size = {}) {
      const doc = core.doc.value
      if (!doc || (kind !== 'text' && kind !== 'table')) return
      const editing = core.areaEditing.value
      // The place point counts only outside header and footer editing.
      let place = editing ? null : deps.placePoint?.() ?? null
      const index = editing?.section ?? place?.section ?? core.activeSection.value
      if (!doc.pages[index]) return
      // A section of a filled document governed by its template's fill marks shows new content only
      // in the areas the template leaves for it: the block goes there, fitted to its width; without
      // such an area nothing is made, and the user is told why rather than given an invisible block.
      let room: PlaceRect | null = null
      if (!core.isTemplate && !editing && isFillGoverned(doc.pages[index])) {
        room = placeAreaFor(core.pages.value, index, place)
        if (!room && !place) return notify('warning', NO_PLACE_AREA)
        if (room && !place) place = { section: index, x: room.x, y: room.y }
      }
      const block = newBlock(doc, core, index, kind, size, place, room)
      change(core, () => doc.pages[index].blocks.push(block))
      core.activeSection.value = index
      selectBlocks(core, { section: index, id: block.id }, [])
      if (place) deps.clearPlacePoint?.()
    },
    patchSelected(patch) {
      const found = primaryBlock()
      if (!found || !patch || typeof patch !== 'object') return
      const own = lockingRule(core.isTemplate, found.block, patch)
      if (Object.keys(own).length === 0) return
      change(core, () => applyBlockPatch(found.block, own, { dropStyleOnStyleKeys: true }))
      if (own.locked === true) selectBlocks(core, null, [])
    },
    removeSelected() {
      const doc = core.doc.value
      if (!doc) return
      const ids = new Set<string>()
      const parents: (string | null)[] = []
      for (const id of selectedIdsOf(core)) {
        const found = findBlock(doc, id)
        if (!found || isProtected(core.isTemplate, doc, found.block) || !areaEditable(core, found.section, found.block)) continue
        parents.push(found.block.parentId ?? null)
        for (const member of withMembers(doc, id)) ids.add(member)
      }
      if (ids.size === 0) return
      change(core, () => {
        removeBlocks(doc, ids)
        for (const parent of parents) removeEmptyGroupsFrom(doc, parent)
      })
      selectBlocks(core, null, [])
    },
    removeBlockAt(section, id) {
      const doc = core.doc.value
      const found = findBlock(doc, id)
      if (!doc || !found || isProtected(core.isTemplate, doc, found.block)) return
      const ids = withMembers(doc, id)
      let removedGroups: string[] = []
      change(core, () => {
        removeBlocks(doc, ids)
        removedGroups = removeEmptyGroupsFrom(doc, found.block.parentId)
      })
      const gone = new Set([...ids, ...removedGroups])
      const rest = selectedIdsOf(core).filter((s) => !gone.has(s))
      const primary = core.primary.value && !gone.has(core.primary.value.id) ? core.primary.value : null
      selectBlocks(core, primary, rest.filter((s) => s !== primary?.id))
    },
    setBlockLocked(section, id, locked) {
      setLocks(core, section, [id], locked)
    },
    setBlocksLocked(section, ids, locked) {
      setLocks(core, section, Array.isArray(ids) ? ids : [], locked)
    },
    moveBlockInSection(sectionIndex, id, targetId, where) {
      const section = core.doc.value?.pages[sectionIndex]
      const index = section ? section.blocks.findIndex((b) => b.id === id) : -1
      if (!section || index < 0) return
      change(core, () => {
        const target = section.blocks.findIndex((b) => b.id === targetId)
        if (target < 0 || targetId === id) return
        const [block] = section.blocks.splice(index, 1)
        const at = section.blocks.findIndex((b) => b.id === targetId)
        section.blocks.splice(where === 'above' ? at + 1 : at, 0, block)
      })
    },
    reparentBlock(sectionIndex, id, parentId) {
      const doc = core.doc.value
      const section = doc?.pages[sectionIndex]
      const block = section?.blocks.find((b) => b.id === id)
      if (!doc || !section || !block) return
      const newParent = parentId || null
      if (newParent) {
        const parent = section.blocks.find((b) => b.id === newParent)
        if (!parent || parent.kind !== 'group') return
        // Refuse the block itself or one of its members as its new parent.
        const seen = new Set<string>()
        for (let walk: string | null = newParent; walk && !seen.has(walk); walk = section.blocks.find((b) => b.id === walk)?.parentId ?? null) {
          if (walk === id) return
          seen.add(walk)
        }
      }
      const oldParent = block.parentId ?? null
      change(core, () => {
        block.parentId = newParent
        if (newParent) {
          const lastMember = section.blocks.reduce((last, b, i) => (b.parentId === newParent && b !== block ? i : last), -1)
          if (lastMember >= 0) {
            section.blocks.splice(section.blocks.indexOf(block), 1)
            const at = section.blocks.reduce((last, b, i) => (b.parentId === newParent && b !== block ? i : last), -1)
            section.blocks.splice(at + 1, 0, block)
          }
        }
        removeEmptyGroupsFrom(doc, oldParent)
      })
    },
    layerBlock(dir) {
      const found = primaryBlock()
      const section = found ? core.doc.value?.pages[found.section] : undefined
      if (!found || !section) return
      const last = section.blocks.length - 1
      const to = { up: Math.min(last, found.index + 1), down: Math.max(0, found.index - 1), front: last, back: 0 }[dir]
      if (to === undefined || to === found.index) return
      change(core, () => {
        section.blocks.splice(found.index, 1)
        section.blocks.splice(to, 0, found.block)
      })
    },
    fitDrawingWidth() {
      const doc = core.doc.value
      const found = primaryBlock()
      const section = doc?.pages[core.activeSection.value]
      if (!doc || !found || !section) return
      const width = sectionFrame(doc, section).contentW
      const block = found.block
      change(core, () => {
        const oldW = block.w
        block.w = round1(width)
        if (block.lockRatio === true && oldW > 0) block.h = round1((block.h / oldW) * block.w)
      })
    },
  }
}

/** Locks or unlocks blocks of a section as one undo step; a fixed block stays locked in document mode. */
function setLocks(core: EditorCore, sectionIndex: number, ids: string[], locked: boolean): void {
  const section = core.doc.value?.pages[sectionIndex]
  if (!section) return
  const targets = ids
    .map((id) => section.blocks.find((b) => b.id === id))
    .filter((b): b is BlockRecord => !!b)
    .filter((b) => (b.locked === true) !== locked)
    .filter((b) => locked || core.isTemplate || !isFixedBlock(b))
  if (targets.length === 0) return
  // A lock change alone is no unsaved change.
  core.history.record()
  for (const b of targets) b.locked = locked
  if (locked && core.primary.value && targets.some((b) => b.id === core.primary.value?.id)) selectBlocks(core, null, [])
}

