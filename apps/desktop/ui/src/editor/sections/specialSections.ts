import type { DocumentRecord, SectionRecord } from '../../model/types'
import { newUuid } from '../../model/ids'
import { SPECIAL_ROLES } from './sectionKinds'

const hasPageIds = (s: SectionRecord): boolean => Array.isArray(s.pageIds) && s.pageIds.length > 0

function giveOnePage(section: SectionRecord): void {
  section.pageIds = [newUuid()]
  section.pageNames = ['']
}

function specialSection(role: string): SectionRecord {
  const cover = role === 'cover'
  return {
    id: newUuid(),
    no: 0,
    name: '',
    role,
    paper: cover ? 'A4L' : '',
    header: '',
    footer: '',
    blocks: [],
    pageNames: cover ? [''] : [],
    pageIds: cover ? [newUuid()] : [],
    pageProps: [],
    props: [],
    ...(cover ? {} : { empty: true }),
  }
}

/**
 * Adds the cover, change record, contents and sign-off sections a document
 * lacks, in that order, keeps the cover a one-page section and the sign-off
 * section last. Returns whether anything changed.
 */
export function completeSpecialSections(doc: DocumentRecord): boolean {
  let changed = false
  const sections = doc.pages
  const first = sections[0]
  if (
    first &&
    !sections.some((s) => s.role === 'cover') &&
    (first.role === 'content' || !first.role) &&
    !(typeof first.name === 'string' && first.name.trim()) &&
    !(typeof first.processId === 'string' && first.processId) &&
    first.blocks.length === 0
  ) {
    first.role = 'cover'
    first.paper = 'A4L'
    first.empty = false
    if (!hasPageIds(first)) giveOnePage(first)
    changed = true
  }
  for (const role of SPECIAL_ROLES) {
    if (sections.some((s) => s.role === role)) continue
    const section = specialSection(role)
    if (role === 'sign') sections.push(section)
    else {
      const order = SPECIAL_ROLES.indexOf(role)
      let at = 0
      sections.forEach((s, i) => {
        const rank = (SPECIAL_ROLES as readonly string[]).indexOf(s.role)
        if (rank >= 0 && rank < order) at = i + 1
      })
      sections.splice(at, 0, section)
    }
    changed = true
  }
  const cover = sections.find((s) => s.role === 'cover')
  if (cover && (cover.empty === true || !hasPageIds(cover))) {
    cover.empty = false
    if (!hasPageIds(cover)) giveOnePage(cover)
    changed = true
  }
  const sign = sections.findIndex((s) => s.role === 'sign')
  if (sign >= 0 && sign !== sections.length - 1) {
    sections.push(sections.splice(sign, 1)[0])
    changed = true
  }
  if (changed) sections.forEach((s, i) => (s.no = i + 1))
  return changed
}
