import { computed, type ComputedRef, type Ref } from 'vue'
import type { DocumentRecord } from '../../model/types'
import type { PageRecord, PaginationResult } from '../../layout/pagination/pageRecord'

/** The laid-out pages of the edited document. */
export interface PaginationMembers {
  readonly pages: ComputedRef<PageRecord[]>
  readonly pageCount: ComputedRef<number>
}

const samePages = (a: readonly PageRecord[], b: readonly PageRecord[]) => a.length === b.length && a.every((page, i) => page === b[i])

/**
 * Lays the document out again whenever it changes. `layout` runs the
 * pagination with the editor's data fields active; its warnings are handed
 * back beside the members. A layout that gives the same page objects again
 * (sections are kept while unchanged) keeps the list, so nothing that follows
 * the pages runs for it.
 */
export function createPaginationMembers(
  doc: Ref<DocumentRecord | null>,
  layout: (doc: DocumentRecord) => PaginationResult,
): { members: PaginationMembers; warnings: ComputedRef<string[]> } {
  const result = computed<PaginationResult | null>(() => (doc.value ? layout(doc.value) : null))
  const pages = computed<PageRecord[]>((previous) => {
    const next = result.value?.pages ?? []
    return previous && samePages(previous, next) ? previous : next
  })
  return {
    members: { pages, pageCount: computed(() => pages.value.length) },
    warnings: computed(() => result.value?.warnings ?? []),
  }
}
