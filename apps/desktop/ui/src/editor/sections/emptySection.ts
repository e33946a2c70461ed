import type { SectionRecord } from '../../model/types'
import { isHeaderFooter } from '../blocks/blockTree'

/** A section emptied of its last page: only its header and footer blocks are kept for later pages. */
export function makeSectionEmpty(section: SectionRecord): void {
  section.blocks = section.blocks.filter(isHeaderFooter)
  section.empty = true
  section.pageNames = []
  section.pageIds = []
  section.pageProps = null as never
  section.pageDataAddable = null as never
}
