import type { Ref } from 'vue'
import type { HeaderFooterArea } from '../../model/types'
import type { AreaEditing, EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'

/** Entering and leaving the header or footer of the pages from the canvas. */
export interface AreaGestures {
  readonly areaEditing: Readonly<Ref<AreaEditing | null>>
  /** A double-click into a band: its blocks become editable, the body's rest. */
  headerFooterEdit(section: number, field: HeaderFooterArea): void
  /** Back to the body. */
  bodyEdit(): void
}

export function createAreaGestures(core: EditorCore): AreaGestures {
  return {
    areaEditing: core.areaEditing,
    headerFooterEdit(section, field) {
      if (field !== 'header' && field !== 'footer') return
      const index = core.doc.value?.pages[section] ? section : null
      const current = core.areaEditing.value
      if (current && current.area === field && current.section === index) return
      selectBlocks(core, null, [])
      core.areaEditing.value = { area: field, section: index }
      if (index !== null) core.activeSection.value = index
    },
    bodyEdit() {
      if (!core.areaEditing.value) return
      selectBlocks(core, null, [])
      core.areaEditing.value = null
    },
  }
}
