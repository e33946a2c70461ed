import type { DocumentRecord, SectionRecord } from '../../model/types'
import { replacePageTokens } from '../pageTokens'
import type { PageRecord, PaginationResult } from './pageRecord'
import { continueSectionFlow, layoutSectionFlow, MAX_SECTION_PAGES, type SectionFlow } from './paginateSection'

/** The warning given when a section asks for more pages than it may have. */
export function pageLimitWarning(sectionIndex: number): string {
  return `第${sectionIndex + 1}节的页数超过上限 ${MAX_SECTION_PAGES} 页，超出部分的内容放在该节最后一页。`
}

export interface PaginationOutcome extends PaginationResult {
  warnings: string[]
}

/** One section laid out on its own: its pages numbered from 1, header and footer tokens not replaced. */
export interface SectionLayout {
  pages: PageRecord[]
  /** The section asked for more pages than it may have. */
  clamped: boolean
  /** How its flow went, for `relayoutSection` (absent when it has no pages). */
  flow?: SectionFlow | null
}

/** How a section is laid out: `layoutSection`, or a caller's cache of it. */
export type SectionLayouter = (doc: DocumentRecord, section: SectionRecord, index: number) => SectionLayout

export function layoutSection(doc: DocumentRecord, section: SectionRecord, index: number): SectionLayout {
  return layoutSectionFlow(doc, section, index, 1)
}

/**
 * The section's layout after the blocks at `changed` (indices into its block list) changed and
 * nothing else did since `previous`: the fast form of `layoutSection`, with the same result. It
 * lays out the changed blocks and, where their heights move what follows, the rows after them;
 * never the pages before. Pages that come out as they were keep their objects. Where it cannot
 * continue from `previous` (see `continueSectionFlow`), the section is laid out anew.
 */
export function relayoutSection(previous: SectionLayout, doc: DocumentRecord, section: SectionRecord, index: number, changed: ReadonlySet<number>): SectionLayout {
  return (previous.flow && continueSectionFlow(previous.flow, section, changed)) || layoutSection(doc, section, index)
}

interface Placed {
  pageNo: number
  total: number
  sectionPages: number
  page: PageRecord
}

// The numbered page made from a section's page, for each place it took: a section laid out once and
// kept (the editor keeps unchanged sections) gives the same page objects again while its pages keep
// their numbers, so whoever paints them can tell that nothing changed.
const placedPages = new WeakMap<PageRecord, Placed>()
const ownPages = new WeakMap<PageRecord, PageRecord>()

/** The section's own page a numbered page was made from (the page itself when it is one). */
export const ownPageOf = (page: PageRecord): PageRecord => ownPages.get(page) ?? page

function placePage(own: PageRecord, pageNo: number, total: number, sectionPages: number): PageRecord {
  const before = placedPages.get(own)
  if (before && before.pageNo === pageNo && before.total === total && before.sectionPages === sectionPages) return before.page
  const replace = (text: string, html = false) => replacePageTokens(text, own.section + 1, pageNo, total, own.seq + 1, sectionPages, html)
  const page: PageRecord = {
    ...own,
    pageNo,
    header: own.header ? replace(own.header) : own.header,
    footer: own.footer ? replace(own.footer) : own.footer,
    headerFooterBlocks: own.headerFooterBlocks.map((laid) =>
      (laid.block.kind || 'text') === 'text' ? { ...laid, displayText: replace(String(laid.block.text ?? ''), true) } : laid,
    ),
  }
  placedPages.set(own, { pageNo, total, sectionPages, page })
  ownPages.set(page, own)
  return page
}

/** Numbers the sections' pages through the document and replaces their header and footer tokens. */
export function assemblePages(sections: readonly SectionLayout[]): PaginationOutcome {
  const sectionStart: number[] = []
  const warnings: string[] = []
  let total = 0
  sections.forEach((laid, i) => {
    sectionStart.push(total)
    total += laid.pages.length
    if (laid.clamped) warnings.push(pageLimitWarning(i))
  })
  const pages: PageRecord[] = []
  sections.forEach((laid, i) => {
    for (const own of laid.pages) pages.push(placePage(own, sectionStart[i] + own.seq + 1, total, laid.pages.length))
  })
  return { pages, sectionStart, warnings }
}

/** Lays the whole document out into page records with header and footer tokens replaced. */
export function paginate(doc: DocumentRecord, layouter: SectionLayouter = layoutSection): PaginationOutcome {
  const sections = Array.isArray(doc.pages) ? doc.pages : []
  return assemblePages(sections.map((section, i) => layouter(doc, section, i)))
}
