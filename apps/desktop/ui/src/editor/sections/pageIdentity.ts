import type { DocumentRecord } from '../../model/types'
import { newUuid } from '../../model/ids'
import type { PageRecord } from '../../layout/pagination/pageRecord'

/**
 * Gives every section an id and enough page ids, none empty: at least as many
 * as its laid-out pages, page names and page attribute lists. Returns whether
 * anything changed.
 */
export function completePageIdentities(doc: DocumentRecord, pages: readonly PageRecord[]): boolean {
  let changed = false
  const laidOut = new Map<number, number>()
  for (const page of pages) laidOut.set(page.section, (laidOut.get(page.section) ?? 0) + 1)
  doc.pages.forEach((section, index) => {
    if (typeof section.id !== 'string' || section.id === '') {
      section.id = newUuid()
      changed = true
    }
    const ids = Array.isArray(section.pageIds) ? [...section.pageIds] : []
    const need = Math.max(
      laidOut.get(index) ?? 0,
      Array.isArray(section.pageNames) ? section.pageNames.length : 0,
      Array.isArray(section.pageProps) ? section.pageProps.length : 0,
    )
    let touched = !Array.isArray(section.pageIds)
    for (let i = 0; i < Math.max(need, ids.length); i++) {
      if (typeof ids[i] === 'string' && ids[i] !== '') continue
      ids[i] = newUuid()
      touched = true
    }
    if (touched) {
      section.pageIds = ids
      changed = true
    }
  })
  return changed
}
