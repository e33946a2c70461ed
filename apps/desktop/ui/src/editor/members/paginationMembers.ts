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
 * pagination with the editor's data fields active; its warnings are handed
 * back beside the members.
 */
export function createPaginationMembers(
  doc: Ref<DocumentRecord | null>,
  layout: (doc: DocumentRecord) => PaginationResult,
): { members: PaginationMembers; warnings: ComputedRef<string[]> } {
  const result = computed<PaginationResult | null>(() => (doc.value ? layout(doc.value) : null))
  const pages = computed<PageRecord[]>(() => result.value?.pages ?? [])
  return {
    members: { pages, pageCount: computed(() => pages.value.length) },
    warnings: computed(() => result.value?.warnings ?? []),
  }
}
