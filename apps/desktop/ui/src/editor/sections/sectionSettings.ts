import { isTypedTemplate } from '../editorMode'
import { change } from '../selection/editorCore'
import { isGroup, isHeaderFooter } from '../blocks/blockTree'
import type { DocumentRecord, SectionRecord } from '../../model/types'
import { effectiveSize, round1, sectionFrame, type SectionFrame } from '../blocks/sectionGeometry'
import { sectionType } from './sectionKinds'
import type { SectionScope } from './sectionScope'

export type MarginSide = 'top' | 'right' | 'bottom' | 'left'

const MARGIN_KEYS = { top: 'marginTop', right: 'marginRight', bottom: 'marginBottom', left: 'marginLeft' } as const
export const MARGIN_MIN = 5
export const MARGIN_MAX = 50
/** A header or footer block this close to an edge of the content counts as sitting on it. */
const EDGE_SNAP = 1.5

export interface SectionSettings {
  setDocPaper(paper?: string): void
  setSectionPaper(paper: string): void
  setSectionPaperAt(index: number, paper: string): void
  setSectionMargin(side: MarginSide, mm: number): void
  setSectionMarginAt(index: number, side: MarginSide, mm: number): void
  setFirstPageDifferent(flag: boolean): void
  setDocTitle(text: string): void
  setDocDescription(text: string): void
  setSectionAddPageMode(index: number, mode: 'both' | 'template' | 'blank' | 'none'): void
  setSectionTemplateType(index: number, type: string): void
  setDocSectionAddable(flag: boolean): void
}

export function createSectionSettings(scope: SectionScope): SectionSettings {
  const { core } = scope
  // One setting changed is one undo step, like every other edit.
  const edit = (apply: () => void) => change(core, apply)
  const paperRefused = () => !core.isTemplate && scope.refuse('编写工艺规程时不允许修改纸张大小和方向。')

  const setSectionPaperAt = (index: number, paper: string) => {
    const found = scope.section(index)
    const value = typeof paper === 'string' ? paper : ''
    if (!found || found.section.paper === value || paperRefused()) return
    edit(() => (found.section.paper = value))
  }

  const setSectionMarginAt = (index: number, side: MarginSide, mm: number) => {
    const found = scope.section(index)
    const key = MARGIN_KEYS[side]
    if (!found || !key || !Number.isFinite(mm)) return
    if (!core.isTemplate) return void scope.refuse('编写工艺规程时不允许修改页边距。')
    const { doc, section } = found
    const value = Math.min(MARGIN_MAX, Math.max(MARGIN_MIN, Math.round(mm)))
    if (section[key] === value) return
    edit(() => {
      const before = sectionFrame(doc, section)
      section[key] = value
      if (side === 'left' || side === 'right') keepBandBlocks(doc, section, before)
    })
  }

  const keepBandBlocks = (doc: DocumentRecord, section: SectionRecord, before: SectionFrame) => {
    const after = sectionFrame(doc, section)
    const c0 = before.paperW - before.margins.left - before.margins.right
    const c1 = after.paperW - after.margins.left - after.margins.right
    if (c0 === c1 || !(c0 > 0)) return
    for (const b of section.blocks) {
      if (!isHeaderFooter(b) || isGroup(b)) continue
      const w = Math.min(effectiveSize(b).w, Math.max(1, c0 - b.x))
      const gap = c0 - b.x - w
      const nearLeft = Math.abs(b.x) <= EDGE_SNAP
      const nearRight = Math.abs(gap) <= EDGE_SNAP
      if (b.align === 'right' || (nearRight && !nearLeft)) b.x = round1(Math.max(-after.margins.left, c1 - gap - w))
      else if (b.align === 'center' || (!nearLeft && !nearRight)) b.x = round1(((b.x + w / 2) / c0) * c1 - w / 2)
    }
  }

  return {
    setDocPaper(paper = 'A4L') {
      const doc = core.doc.value
      if (!doc || paperRefused()) return
      const value = typeof paper === 'string' && paper ? paper : 'A4L'
      const typedFirst = isTypedTemplate(core.isTemplate, doc.templateType) ? doc.pages[0] : undefined
      if (doc.paper === value && (!typedFirst || typedFirst.paper === value)) return
      edit(() => {
        doc.paper = value
        if (typedFirst) typedFirst.paper = value
      })
    },
    setSectionPaper: (paper) => setSectionPaperAt(core.activeSection.value, paper),
    setSectionPaperAt,
    setSectionMargin: (side, mm) => setSectionMarginAt(core.activeSection.value, side, mm),
    setSectionMarginAt,
    setFirstPageDifferent(flag) {
      const found = scope.section(core.activeSection.value)
      if (!found || (found.section.firstPageDifferent === true) === (flag === true)) return
      edit(() => (found.section.firstPageDifferent = flag === true))
    },
    setDocTitle(text) {
      const doc = core.doc.value
      const value = typeof text === 'string' ? text : ''
      if (!doc || doc.title === value) return
      edit(() => (doc.title = value))
    },
    setDocDescription(text) {
      const doc = core.doc.value
      const value = typeof text === 'string' ? text : ''
      if (!doc || doc.description === value) return
      edit(() => (doc.description = value))
    },
    setSectionAddPageMode(index, mode) {
      const found = scope.section(index)
      if (!found || !['both', 'template', 'blank', 'none'].includes(mode) || (found.section.addPageMode ?? 'template') === mode) return
      change(core, () => (found.section.addPageMode = mode))
    },
    setSectionTemplateType(index, type) {
      const found = scope.section(index)
      const trimmed = typeof type === 'string' ? type.trim() : ''
      if (!found || !trimmed || sectionType(found.section) !== '') return
      change(core, () => (found.section.templateType = trimmed))
    },
    setDocSectionAddable(flag) {
      const doc = core.doc.value
      if (!doc || (doc.sectionAddable !== false) === (flag === true)) return
      change(core, () => (doc.sectionAddable = flag === true))
    },
  }
}
