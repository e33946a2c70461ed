import type { DocumentRecord } from '../model/types'
import { paginate } from '../layout/pagination'
import type { PaginationResult } from '../layout/pagination'

/**
 * Pagination as the editor runs it; the editor runs it with its own field
 * index and bind entries in force and follows their changes itself.
 */
export function editorLayout(doc: DocumentRecord): PaginationResult {
  return paginate(doc)
}
