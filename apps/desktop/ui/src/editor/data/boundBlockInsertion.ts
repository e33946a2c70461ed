// "引用对象…": a new table, drawing or picture block that shows the content of a block the user
// picks, sized from that source and placed like any new block of the active section.
import type { InjectionKey } from 'vue'
import type { BlockRecord } from '../../model/types'
import { createBlock } from '../../model/createBlock'
import { notify } from '../notify'
import { areaY, nextFreeY, round1, sectionFrame } from '../blocks/sectionGeometry'
import { change, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'

export type BoundBlockKind = 'table' | 'drawing' | 'image'

export const SOURCE_GONE = '该来源对象已不存在或类型不匹配'

export interface BoundBlockInsertionMembers {
  insertBoundBlock(kind: BoundBlockKind): Promise<void>
}

export interface BoundBlockInsertionDeps {
  /** The block picker: the bind key of a block of the kind, or null when closed without one. */
  pickBindSource(kind: string, selfId?: string | null): Promise<{ key: string; path: string } | null>
  /** The block a bind key leads to through the editor's own bindings; null when none. */
  bindSource(key: string): BlockRecord | null
}

type BindSourcePicker = BoundBlockInsertionDeps['pickBindSource']

/** The editor's block picker, provided to the panes inside it (the property pane's "引用对象"). */
export const BIND_SOURCE_PICKER: InjectionKey<BindSourcePicker> = Symbol('bind-source-picker')

export function createBoundBlockInsertion(core: EditorCore, deps: BoundBlockInsertionDeps): BoundBlockInsertionMembers {
  return {
    async insertBoundBlock(kind) {
      const picked = await deps.pickBindSource(kind, null)
      if (!picked) return
      const source = deps.bindSource(picked.key)
      if (!source || source.kind !== kind) {
        notify('warning', SOURCE_GONE)
        return
      }
      const doc = core.doc.value
      const sectionIndex = core.activeSection.value
      const section = doc?.pages[sectionIndex]
      if (!doc || !section) return
      const frame = sectionFrame(doc, section)
      const area = core.areaEditing.value?.area ?? null
      const h = round1(Math.max(10, source.h > 0 ? source.h : 20))
      const w = round1(Math.min(source.w > 0 ? source.w : frame.contentW, frame.contentW))
      const block = createBlock(kind, {
        x: frame.margins.left,
        y: area ? round1(areaY(area, frame.margins, h)) : nextFreeY(doc, section),
        w,
        h,
        bind: picked.key,
        layout: 'float',
        locked: false,
        ...(area ? { headerFooterArea: area } : {}),
      })
      change(core, () => section.blocks.push(block))
      selectBlocks(core, { section: sectionIndex, id: block.id }, [])
    },
  }
}
