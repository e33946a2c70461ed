// The menus of the outline and thumbnail panes, as entries the panes run by key.
import type { SectionRecord } from '../model/types'
import { blankPagesAllowed, isCover, isFixed, isProcess, isRenamable, pagesAllowed, templatePagesAllowed } from './navRules'

export interface MenuEntry {
  key: string
  label: string
  disabled?: boolean
  danger?: boolean
}
export const SEPARATOR: MenuEntry = { key: '-', label: '' }

export interface MenuPlace {
  section: SectionRecord
  template: boolean
  /** A page follows the insert position. */
  hasNext: boolean
}

export function outlineInsertMenu({ section, template, hasNext }: MenuPlace): MenuEntry[] {
  const out: MenuEntry[] = []
  if (blankPagesAllowed(section, template)) out.push(hasNext ? { key: 'insertBlank', label: '插入空白页' } : { key: 'append', label: '在末尾新增页' })
  else if (templatePagesAllowed(section, template)) out.push({ key: 'fromTemplate', label: '从模板加页' })
  if (hasNext && !isFixed(section)) out.push({ key: 'split', label: '在此分节' })
  return out
}

export const outlinePageMenu = (): MenuEntry[] => [
  { key: 'renamePage', label: '重命名页' },
  { key: 'insertBlankAt', label: '插入空白页' },
  SEPARATOR,
  { key: 'removePage', label: '删除页' },
]

export function outlineSectionMenu(section: SectionRecord, template: boolean, sectionCount: number): MenuEntry[] {
  const out: MenuEntry[] = []
  if (isRenamable(section, template) && !isProcess(section)) out.push({ key: 'renameSection', label: '重命名节' })
  const cover = isCover(section)
  if (!cover && blankPagesAllowed(section, template)) {
    out.push({ key: 'insertBlankInSection', label: '插入空白页' }, { key: 'append', label: '末尾加空白页' })
  }
  if (cover) out.push({ key: 'replaceCover', label: '用模板替换封面' })
  else if (templatePagesAllowed(section, template)) out.push({ key: 'fromTemplate', label: '从模板加页' })
  if (cover) out.push({ key: 'clearCover', label: '清空封面内容' })
  if (template) out.push(SEPARATOR, { key: 'removeSection', label: '删除本节', danger: true, disabled: isFixed(section) || sectionCount <= 1 })
  return out
}

export function thumbInsertMenu({ section, template, hasNext }: MenuPlace): MenuEntry[] {
  const out: MenuEntry[] = []
  if (pagesAllowed(section, template)) out.push(hasNext ? { key: 'insertBlank', label: '插入空白页' } : { key: 'append', label: '在末尾新增页' })
  if (hasNext) out.push({ key: 'split', label: '在此分节' })
  return out
}

export function thumbPageMenu(section: SectionRecord, template: boolean): MenuEntry[] {
  const out: MenuEntry[] = [{ key: 'renamePage', label: '重命名页' }]
  if (pagesAllowed(section, template)) out.push({ key: 'insertBlankAt', label: '插入空白页' }, SEPARATOR)
  out.push({ key: 'removePage', label: '删除页' })
  return out
}

export function thumbSectionMenu(section: SectionRecord, template: boolean, sectionCount: number): MenuEntry[] {
  const out: MenuEntry[] = []
  if (isRenamable(section, template)) out.push({ key: 'renameSection', label: '重命名节' })
  if (pagesAllowed(section, template)) out.push({ key: 'insertBlankInSection', label: '插入空白页' }, { key: 'append', label: '末尾加空白页' })
  if (template) out.push(SEPARATOR, { key: 'removeSection', label: '删除本节', danger: true, disabled: sectionCount <= 1 })
  return out
}
