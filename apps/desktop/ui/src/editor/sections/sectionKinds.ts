import type { DocumentRecord, SectionRecord } from '../../model/types'

/** Roles of the special sections, in their fixed order, with their labels. */
export const SPECIAL_ROLES = ['cover', 'change', 'contents', 'sign'] as const
export type SpecialRole = (typeof SPECIAL_ROLES)[number]

export const ROLE_LABELS: Record<string, string> = {
  cover: '封面',
  change: '更改记录',
  contents: '目录',
  sign: '审签记录',
  content: '内容',
}

const text = (v: unknown): string => (typeof v === 'string' ? v.trim() : '')

/** Cover, change record, contents, sign-off record, or a process section. */
export function isSpecialSection(section: SectionRecord): boolean {
  return (SPECIAL_ROLES as readonly string[]).includes(section.role) || text(section.processId) !== ''
}

/** The section's type: its template type, else "工序", "封面" or "更改记录" by what it is; else empty. */
export function sectionType(section: SectionRecord): string {
  const own = text(section.templateType)
  if (own) return own
  if (text(section.processId)) return '工序'
  if (section.role === 'cover') return '封面'
  if (section.role === 'change') return '更改记录'
  return ''
}

/** The label the navigation shows for a section. */
export function sectionLabel(section: SectionRecord, index: number): string {
  const name = text(section.name)
  if (name) return name
  if (section.role !== 'content' && ROLE_LABELS[section.role]) return ROLE_LABELS[section.role]
  return `第${index + 1}节`
}

export function renumberSections(doc: DocumentRecord): void {
  doc.pages.forEach((s, i) => (s.no = i + 1))
}
