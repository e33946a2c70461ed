import { computed, type ComputedRef, type Ref } from 'vue'
import type { DocumentRecord } from '../../model/types'
import type { PageRecord, PaginationResult } from '../../layout/pagination/pageRecord'

/** The laid-out pages of the edited document. */
export interface PaginationMembers {
  readonly pages: ComputedRef<PageRecord[]>
  readonly pageCount: ComputedRef<number>
}

/**
 * Lays the document out again whenever it changes. `layout` runs the
 * pagination with the editor's data fields active.
 */
export function createPaginationMembers(
  doc: Ref<DocumentRecord | null>,
  layout: (doc: DocumentRecord) => PaginationResult,
): PaginationMembers {
  const pages = computed<PageRecord[]>(() => (doc.value ? layout(doc.value).pages : []))
  return { pages, pageCount: computed(() => pages.value.length) }
}
