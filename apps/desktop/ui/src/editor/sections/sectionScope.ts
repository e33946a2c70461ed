import type { DocumentRecord, SectionRecord } from '../../model/types'
import { notify } from '../notify'
import { sectionPages } from '../blocks/laidOut'
import type { EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { pageMetrics, type PageMetrics } from './pageLists'

/** What the section and page operations share: the core and a few lookups on it. */
export interface SectionScope {
  core: EditorCore
  /** The document and one of its sections, or null when either is gone. */
  section(index: number): { doc: DocumentRecord; section: SectionRecord } | null
  /** Laid-out page count of a section. */
  pageCount(index: number): number
  metrics(index: number): PageMetrics
  /** Document mode refusal: shows the warning and answers true. */
  refuse(message: string): true
  /** Clears the selection and points the property panel at the document. */
  resetTargets(): void
  /** Makes a page current and scrolls the canvas to it. */
  showPage(section: number, seq: number): void
}

export function createSectionScope(core: EditorCore): SectionScope {
  return {
    core,
    section(index) {
      const doc = core.doc.value
      const section = doc && Number.isInteger(index) ? doc.pages[index] : undefined
      return doc && section ? { doc, section } : null
    },
    pageCount: (index) => sectionPages(core.pages.value, index).length,
    metrics: (index) => pageMetrics(core.doc.value!, core.pages.value, index),
    refuse(message) {
      notify('warning', message)
      return true
    },
    resetTargets() {
      selectBlocks(core, null, [])
      core.propsTarget.value = { type: 'doc' }
    },
    showPage(section, seq) {
      core.currentPage.value = { section, seq }
      core.pageToShow.value = { section, seq }
    },
  }
}
