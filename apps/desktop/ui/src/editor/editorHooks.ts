import type { DocumentRecord } from '../model/types'
import { setEmptyFunctionText } from '../fields'
import { paginate } from '../layout/pagination'
import type { PaginationResult } from '../layout/pagination'

/** Pagination as the editor runs it. */
export function editorLayout(doc: DocumentRecord): PaginationResult {
  return paginate(doc)
}

export const editorEmptyFunctionText = (text: string): void => setEmptyFunctionText(text)
