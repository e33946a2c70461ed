import type { DocumentRecord } from '../model/types'
import { bindRegistryVersion } from '../binding'
import { fieldMapVersion, setEmptyFunctionText } from '../fields'
import { paginate } from '../layout/pagination'
import type { PaginationResult } from '../layout/pagination'

/**
 * Pagination as the editor runs it. Reading the versions of the field index
 * and the bind registry makes the pages follow changed field values and
 * bindings, not only edits of the document.
 */
export function editorLayout(doc: DocumentRecord): PaginationResult {
  void fieldMapVersion.value
  void bindRegistryVersion.value
  return paginate(doc)
}

export const editorEmptyFunctionText = (text: string): void => setEmptyFunctionText(text)
