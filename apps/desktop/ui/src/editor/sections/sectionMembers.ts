import { computed, type ComputedRef, type Ref } from 'vue'
import type { SectionRecord } from '../../model/types'
import { sectionPages } from '../blocks/laidOut'
import type { EditorCore } from '../selection/editorCore'
import { createPageOperations, type PageOperations } from './pageOps'
import { sectionLabel } from './sectionKinds'
import { createSectionScope } from './sectionScope'
import { createSectionSettings, type SectionSettings } from './sectionSettings'
import { createStructureOperations, type StructureOperations } from './structureOps'

export interface SectionViewMembers {
  readonly activeSection: Ref<number>
  readonly curSection: ComputedRef<SectionRecord | null>
  readonly sectionLabels: ComputedRef<string[]>
  readonly sectionLabel: ComputedRef<string>
  readonly sectionPageCount: ComputedRef<number>
}

export type SectionMembers = SectionViewMembers & PageOperations & StructureOperations & SectionSettings

export function createSectionMembers(core: EditorCore): SectionMembers {
  const scope = createSectionScope(core)
  const curSection = computed(() => core.doc.value?.pages[core.activeSection.value] ?? null)
  const sectionLabels = computed(() => (core.doc.value?.pages ?? []).map((s, i) => sectionLabel(s, i)))
  return {
    activeSection: core.activeSection,
    curSection,
    sectionLabels,
    sectionLabel: computed(() => sectionLabels.value[core.activeSection.value] ?? ''),
    sectionPageCount: computed(() => sectionPages(core.pages.value, core.activeSection.value).length),
    ...createPageOperations(scope),
    ...createStructureOperations(scope),
    ...createSectionSettings(scope),
  }
}
