import type { AttributeValue, BlockRecord, DocumentRecord, SectionRecord } from '../../model/types'
import { newUuid } from '../../model/ids'
import { isDataTable } from '../../layout/pagination'
import type { PageRecord } from '../../layout/pagination/pageRecord'
import { isBodyBlock } from '../blocks/blockTree'
import { laidOutBoxes, sectionPages } from '../blocks/laidOut'
import { round1, sectionFrame } from '../blocks/sectionGeometry'

/** A copy of the page ids padded with new ids to `length` and cut to it; empty entries get new ids. */
export function completePageIds(ids: readonly unknown[] | null | undefined, length: number): string[] {
  const source = Array.isArray(ids) ? ids : []
  return Array.from({ length }, (_, i) => (typeof source[i] === 'string' && source[i] !== '' ? (source[i] as string) : newUuid()))
}

/** The page lists of a section read as n entries, ready to be changed. */
export interface PageLists {
  names: string[]
  ids: string[]
  /** Null while the section keeps no page attributes. */
  props: AttributeValue[][] | null
}

export function readPageLists(section: SectionRecord, n: number, withProps = false): PageLists {
  const names = Array.from({ length: n }, (_, i) => (typeof section.pageNames?.[i] === 'string' ? section.pageNames[i] : ''))
  const keepsProps = withProps || (Array.isArray(section.pageProps) && section.pageProps.length > 0)
  const props = keepsProps ? Array.from({ length: n }, (_, i) => (Array.isArray(section.pageProps?.[i]) ? section.pageProps[i] : [])) : null
  return { names, ids: completePageIds(section.pageIds, n), props }
}

export function writePageLists(section: SectionRecord, lists: PageLists): void {
  section.pageNames = lists.names
  section.pageIds = lists.ids
  section.pageProps = lists.props ?? []
}

/** A floating block (data tables always flow). */
export const isFloating = (b: BlockRecord): boolean => b.layout === 'float' && !isDataTable(b)

/** Page height and content height of a section, from its first laid-out page (else its paper). */
export interface PageMetrics {
  pageH: number
  contentH: number
}

export function pageMetrics(doc: DocumentRecord, pages: readonly PageRecord[], index: number): PageMetrics {
  const first = sectionPages(pages, index)[0]
  if (first) return { pageH: first.h, contentH: Math.max(1, first.h - first.marginTop - first.marginBottom) }
  const frame = sectionFrame(doc, doc.pages[index])
  return { pageH: frame.paperH, contentH: Math.max(1, frame.paperH - frame.margins.top - frame.margins.bottom) }
}

/** The distance a block moves when its page moves by one place. */
export function pageStep(block: BlockRecord, metrics: PageMetrics): number {
  return isFloating(block) ? metrics.pageH : metrics.contentH + 6
}

/** Moves a block by k page steps, keeping y at least 0. */
export function shiftByPages(block: BlockRecord, k: number, metrics: PageMetrics): void {
  block.y = round1(Math.max(0, block.y + k * pageStep(block, metrics)))
}

/** The laid-out page of every body block of a section that pagination placed. */
export function blockPages(pages: readonly PageRecord[], index: number): Map<string, number> {
  const result = new Map<string, number>()
  for (const [id, box] of laidOutBoxes(pages, index)) result.set(id, box.seq)
  return result
}

/** Body blocks of a section that lie on a page matching the test. */
export function bodyBlocksOnPages(section: SectionRecord, onPage: Map<string, number>, test: (seq: number) => boolean): BlockRecord[] {
  return section.blocks.filter((b) => isBodyBlock(b) && onPage.has(b.id) && test(onPage.get(b.id)!))
}

/**
 * The moving set of a page move or split: the given body blocks plus every
 * group all of whose members move (recursively). Moving blocks whose group
 * stays leave it.
 */
export function movingSet(section: SectionRecord, moving: BlockRecord[]): BlockRecord[] {
  const ids = new Set(moving.map((b) => b.id))
  for (let grew = true; grew; ) {
    grew = false
    for (const g of section.blocks) {
      if (g.kind !== 'group' || ids.has(g.id)) continue
      const members = section.blocks.filter((b) => b.parentId === g.id)
      if (members.length > 0 && members.every((m) => ids.has(m.id))) {
        ids.add(g.id)
        grew = true
      }
    }
  }
  const set = section.blocks.filter((b) => ids.has(b.id))
  for (const b of set) if (b.parentId && !ids.has(b.parentId)) b.parentId = null
  return set
}
