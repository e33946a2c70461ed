import type { DocumentRecord } from '../../model/types'
import { replacePageTokens } from '../pageTokens'
import type { PageRecord, PaginationResult } from './pageRecord'
import { MAX_SECTION_PAGES, paginateSection } from './paginateSection'

/** The warning given when a section asks for more pages than it may have. */
export function pageLimitWarning(sectionIndex: number): string {
  return `第${sectionIndex + 1}节的页数超过上限 ${MAX_SECTION_PAGES} 页，超出部分的内容放在该节最后一页。`
}

export interface PaginationOutcome extends PaginationResult {
  warnings: string[]
}

/** Lays the whole document out into page records with header and footer tokens replaced. */
export function paginate(doc: DocumentRecord): PaginationOutcome {
  const sections = Array.isArray(doc.pages) ? doc.pages : []
  const pages: PageRecord[] = []
  const sectionStart: number[] = []
  const warnings: string[] = []
  sections.forEach((section, i) => {
    sectionStart.push(pages.length)
    const own = paginateSection(doc, section, i, pages.length + 1, {
      onClamp: (index) => warnings.push(pageLimitWarning(index)),
    })
    for (const page of own) pages.push(page)
  })

  const total = pages.length
  const sectionPages = sections.map((_, i) => (i + 1 < sections.length ? sectionStart[i + 1] : total) - sectionStart[i])
  for (const page of pages) {
    const replace = (text: string, html = false) =>
      replacePageTokens(text, page.section + 1, page.pageNo, total, page.seq + 1, sectionPages[page.section], html)
    if (page.header) page.header = replace(page.header)
    if (page.footer) page.footer = replace(page.footer)
    for (const laid of page.headerFooterBlocks) {
      if ((laid.block.kind || 'text') === 'text') laid.displayText = replace(String(laid.block.text ?? ''), true)
    }
  }
  return { pages, sectionStart, warnings }
}
