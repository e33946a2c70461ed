import type { DocumentRecord } from '../model/types'
import { paginate } from '../layout/pagination'
import type { PaginationResult } from '../layout/pagination'
import { keptSectionLayout } from './members/sectionLayouts'

/**
 * Pagination as the editor runs it; the editor runs it with its own field
 * index and bind entries in force and follows their changes itself. The
 * sections of the edited (reactive) document keep their layouts until they change.
 */
export function editorLayout(doc: DocumentRecord): PaginationResult {
  return paginate(doc, keptSectionLayout)
}
