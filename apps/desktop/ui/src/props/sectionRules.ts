// What the document, section and page panels show.
import type { DocumentRecord, SectionRecord } from '../model/types'
import { PAPERS, isPaperKey } from '../model/papers'
import { sectionMargins, type Margins } from '../model/geometry'
import { isTypedTemplate } from '../editor/editorMode'
import { sectionType } from '../editor/sections/sectionKinds'
import type { PageRecord } from '../layout/pagination/pageRecord'
import type { MarginSide } from '../editor/sections/sectionSettings'

export const SECTION_TYPE_CHOICES = ['封面', '更改记录', '工序清单', '工序', '检验记录'] as const

export type AddPageMode = 'both' | 'template' | 'blank' | 'none'

export const ADD_PAGE_MODES: readonly { value: AddPageMode; label: string }[] = [
  { value: 'both', label: '空白页 / 模板页都行' },
  { value: 'template', label: '只能从模板加页' },
  { value: 'blank', label: '只能加空白页' },
  { value: 'none', label: '不允许加页' },
]

export const MARGIN_SIDES: readonly { side: MarginSide; label: string }[] = [
  { side: 'top', label: '上' },
  { side: 'bottom', label: '下' },
  { side: 'left', label: '左' },
  { side: 'right', label: '右' },
]

const trimmed = (v: unknown): string => (typeof v === 'string' ? v.trim() : '')

export const paperLabel = (key: string): string => (isPaperKey(key) ? PAPERS[key].label : key)

/** The paper the document panel shows: a typed template's first section's own, else the document's, else A4L. */
export function docPanelPaper(doc: DocumentRecord, isTemplate: boolean): string {
  const first = doc.pages[0]
  if (isTypedTemplate(isTemplate, doc.templateType) && trimmed(first?.paper)) return trimmed(first?.paper)
  return trimmed(doc.paper) || 'A4L'
}

/** The template's type tag: the first section's type, else the document's, else "自定义". */
export function templateTypeTag(doc: DocumentRecord): { text: string; typed: boolean } {
  const own = trimmed(doc.pages[0]?.templateType) || trimmed(doc.templateType)
  return own ? { text: own, typed: true } : { text: '自定义', typed: false }
}

export const hasFixedRole = (section: SectionRecord): boolean =>
  ['cover', 'change', 'contents', 'sign'].includes(section.role) || trimmed(section.processId) !== ''

export const isCoverSection = (section: SectionRecord): boolean => section.role === 'cover' || trimmed(section.templateType) === '封面'

/** The section's fixed page type, or '' when one may still be chosen. */
export const fixedSectionType = (section: SectionRecord): string => sectionType(section)

export const sectionMarginsOf = (section: SectionRecord): Margins => sectionMargins(section)

export function marginsText(section: SectionRecord): string {
  const m = sectionMargins(section)
  return `上 ${m.top} · 下 ${m.bottom} · 左 ${m.left} · 右 ${m.right} mm`
}

/** The paper a section panel names: the section's own, else "继承（document paper）". */
export function sectionPaperText(doc: DocumentRecord, section: SectionRecord): string {
  const own = trimmed(section.paper)
  return own ? paperLabel(own) : inheritLabel(doc)
}

export const inheritLabel = (doc: DocumentRecord): string => `继承（${paperLabel(trimmed(doc.paper) || 'A4L')}）`

export const addPageModeOf = (section: SectionRecord): AddPageMode => {
  const mode = section.addPageMode
  return ADD_PAGE_MODES.some((m) => m.value === mode) ? (mode as AddPageMode) : 'template'
}

export function pageName(section: SectionRecord, seq: number): string {
  return trimmed(section.pageNames?.[seq]) || `第${seq + 1}页`
}

/** "第 n 页" within the document for a laid-out page, "—" when pagination has none. */
export function documentPageNumber(pages: readonly PageRecord[], section: number, seq: number): string {
  const page = pages.find((p) => p.section === section && p.seq === seq)
  return page ? `第 ${page.pageNo} 页` : '—'
}

export const sectionPageCountText = (pages: readonly PageRecord[], section: number): string =>
  `${pages.filter((p) => p.section === section).length} 页`

/** A cleared margin field stands for the default 15 mm. */
export function marginFieldValue(entry: unknown): number {
  if (entry === null || entry === undefined || entry === '') return 15
  const n = Number(entry)
  return Number.isFinite(n) ? n : 15
}
