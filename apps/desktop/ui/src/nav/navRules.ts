// What the navigation panes may offer for a section, and which pane tab is shown.
import type { DocumentRecord, SectionRecord } from '../model/types'

export type NavTab = 'outline' | 'thumbs' | 'layers'
export const NAV_TAB_KEY = 'rovel_quon_nav_tab'
export const NAV_TABS: readonly { key: NavTab; label: string }[] = [
  { key: 'outline', label: '目录' },
  { key: 'thumbs', label: '缩略图' },
  { key: 'layers', label: '图元' },
]

export function readNavTab(stored: string | null | undefined): NavTab {
  return stored === 'thumbs' || stored === 'layers' ? stored : 'outline'
}

/** A section-type template (its trimmed type is neither empty nor "全文") shows only the layers. */
export function onlyLayers(isTemplate: boolean, templateType: unknown): boolean {
  const type = typeof templateType === 'string' ? templateType.trim() : ''
  return isTemplate && type !== '' && type !== '全文'
}

const FIXED_ROLES = new Set(['cover', 'change', 'contents', 'sign'])

export const isCover = (s: SectionRecord): boolean => s.role === 'cover'
export const isProcess = (s: SectionRecord): boolean => typeof s.processId === 'string' && s.processId !== ''
export const isFixed = (s: SectionRecord): boolean => FIXED_ROLES.has(String(s.role)) || isProcess(s)
export const isRenamable = (s: SectionRecord, template: boolean): boolean => template && !isFixed(s)

export function isDraggable(s: SectionRecord, doc: Pick<DocumentRecord, 'sectionAddable'> | null, template: boolean): boolean {
  if (isFixed(s)) return false
  if (template) return true
  return doc?.sectionAddable !== false && s.fillAdded === true
}

export const addPageMode = (s: SectionRecord): string => (typeof s.addPageMode === 'string' && s.addPageMode ? s.addPageMode : 'template')
export const blankPagesAllowed = (s: SectionRecord, template: boolean): boolean => template || ['both', 'blank'].includes(addPageMode(s))
export const templatePagesAllowed = (s: SectionRecord, template: boolean): boolean => template || ['both', 'template'].includes(addPageMode(s))
export const pagesAllowed = (s: SectionRecord, template: boolean): boolean => template || addPageMode(s) !== 'none'

/** The shown name of a page: its trimmed stored name or "第{seq+1}页". */
export function pageName(s: SectionRecord, seq: number): string {
  const stored = s.pageNames?.[seq]
  const trimmed = typeof stored === 'string' ? stored.trim() : ''
  return trimmed || `第${seq + 1}页`
}
