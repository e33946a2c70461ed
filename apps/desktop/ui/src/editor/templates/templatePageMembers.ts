// Template pages: the chooser the environment supplies, and what its pick does to the
// document (new sections, or pages appended to or replacing one section).
import { shallowRef, type ShallowRef } from 'vue'
import type { PaginationResult } from '../../layout/pagination/pageRecord'
import { sectionPaper } from '../../model/papers'
import type { DocumentRecord } from '../../model/types'
import { normaliseDocument } from '../../model/documentNormalise'
import { isTypedTemplate } from '../editorMode'
import { makeFlowBlocksFloat } from '../io/flowToFloat'
import { notify } from '../notify'
import { getDialogRegistry } from '../registries'
import { sectionPages } from '../blocks/laidOut'
import { change, type EditorCore } from '../selection/editorCore'
import { selectBlocks } from '../selection/selectBlocks'
import { renumberSections, sectionLabel, sectionType } from '../sections/sectionKinds'
import { copyTemplateSections } from './templateSections'
import { EMPTY_TEMPLATE_WARNING, planTemplateIntoSection, type PickedPage, type TemplateMode } from './templateIntoSection'

export interface TemplatePageMembers {
  openTemplateInsert(): void
  openTemplateInsertForSection(index: number, mode: TemplateMode): void
}

/** What the chooser is shown with while it is open. */
export interface TemplateDialogState {
  target: number | null
  mode: TemplateMode
  heading: string
  actionText: string
  role: string | null
  sectionType: string | null
  paper: string
  singlePage: boolean
}

export interface TemplatePageControl {
  members: TemplatePageMembers
  dialog: Readonly<ShallowRef<TemplateDialogState | null>>
  /** The chooser's "insert" event. */
  inserted(template: DocumentRecord, picked?: PickedPage | null): void
  close(): void
}

export const NO_TEMPLATE_DIALOG = '当前环境不支持从模板库插入模板页。'

export function createTemplatePages(core: EditorCore, layout: (doc: DocumentRecord) => PaginationResult): TemplatePageControl {
  const dialog = shallowRef<TemplateDialogState | null>(null)
  const typed = () => isTypedTemplate(core.isTemplate, core.doc.value?.templateType)

  const open = (target: number | null, mode: TemplateMode) => {
    const doc = core.doc.value
    if (!doc) return
    if (!getDialogRegistry().template) {
      dialog.value = null
      notify('info', NO_TEMPLATE_DIALOG)
      return
    }
    const section = target === null ? null : doc.pages[target] ?? null
    const replaceText = typed() ? '替换本页' : '替换本节'
    const base = target === null ? '插入模板页' : mode === 'replace' ? (typed() ? '用模板替换本页' : '用模板替换本节') : '从模板追加页'
    const type = section ? sectionType(section) : ''
    dialog.value = {
      target: section ? target : null,
      mode,
      heading: section ? `${base} · ${sectionLabel(section, target!)}` : base,
      actionText: !section ? '插入模板页' : mode === 'replace' ? replaceText : '追加到本节',
      role: section && !type ? section.role || 'content' : null,
      sectionType: type || null,
      paper: section ? sectionPaper(doc, section) : doc.paper,
      singlePage: typed(),
    }
  }

  const intoSection = (template: DocumentRecord, state: TemplateDialogState, picked: PickedPage | null) => {
    const doc = core.doc.value!
    const index = state.target!
    const plan = planTemplateIntoSection({
      doc, index, mode: state.mode, isTemplate: core.isTemplate, typed: typed(),
      pageCount: sectionPages(core.pages.value, index).length, template, layout, picked,
    })
    if (!plan.ok) return notify('warning', plan.warning)
    change(core, plan.apply)
    core.activeSection.value = index
    selectBlocks(core, null, [])
    core.propsTarget.value = { type: 'page', section: index, seq: plan.shownPage }
    core.currentPage.value = { section: index, seq: plan.shownPage }
    notify('success', plan.message)
  }

  const asSections = (template: DocumentRecord) => {
    const doc = core.doc.value!
    const copies = copyTemplateSections(template)
    if (copies.length === 0) return notify('warning', EMPTY_TEMPLATE_WARNING)
    const at = Math.min(doc.pages.length, core.activeSection.value + 1)
    change(core, () => {
      doc.pages.splice(at, 0, ...copies)
      renumberSections(doc)
      makeFlowBlocksFloat(doc, layout)
    })
    core.activeSection.value = at
    selectBlocks(core, null, [])
    notify('success', `已插入模板页 ${copies.length} 页。`)
  }

  return {
    dialog,
    close: () => void (dialog.value = null),
    inserted(template, picked) {
      const state = dialog.value
      dialog.value = null
      if (!state || !core.doc.value || !template || typeof template !== 'object') return
      const record = normaliseDocument(template)
      if (state.target === null) asSections(record)
      else if (core.doc.value.pages[state.target]) intoSection(record, state, picked ?? null)
    },
    members: {
      openTemplateInsert() {
        if (typed()) open(core.activeSection.value, 'replace')
        else open(null, 'append')
      },
      openTemplateInsertForSection(index, mode) {
        const section = core.doc.value?.pages[index]
        if (!section) return
        if (!core.isTemplate && mode === 'append') {
          if (section.addPageMode === 'none') return notify('warning', '本节不允许加页。')
          if (section.addPageMode === 'blank') return notify('warning', '本节只允许加空白页。')
        }
        if (mode === 'append' && !sectionType(section)) return notify('warning', '请先在右侧属性面板设置节类型，再加模板页。')
        open(index, mode)
      },
    },
  }
}
