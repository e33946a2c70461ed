// Whole sections taken from a template: each becomes a new section of the document.
import type { DocumentRecord, SectionRecord } from '../../model/types'
import { newUuid } from '../../model/ids'
import { deepCopy } from '../deepCopy'
import { sectionKey } from '../io/sectionReferences'
import { copyBlocks, rewriteSectionKeys, templateHasFill } from './templateBlocks'

const length = (v: unknown) => (Array.isArray(v) ? v.length : 0)

/** Copies of the template's sections with new section, page and block ids. */
export function copyTemplateSections(template: DocumentRecord, newId: () => string = newUuid): SectionRecord[] {
  const hasFill = templateHasFill(template)
  const keys = new Map<string, string>()
  const copies = template.pages.map((source, index) => {
    const copy = deepCopy(source)
    copy.id = newId()
    keys.set(sectionKey(source, index), copy.id)
    copy.blocks = copyBlocks(source.blocks, hasFill, newId).blocks
    const pages = Math.max(length(source.pageNames), length(source.pageProps), length(source.pageIds))
    const oldIds = Array.isArray(source.pageIds) ? source.pageIds : []
    copy.pageIds = Array.from({ length: pages }, () => newId())
    const marks = source.pageDataAddable ?? null
    const moved: Record<string, boolean> = {}
    if (marks) oldIds.forEach((old, i) => {
      if (i < pages && typeof old === 'string' && typeof marks[old] === 'boolean') moved[copy.pageIds![i]] = marks[old]
    })
    copy.pageDataAddable = (Object.keys(moved).length > 0 ? moved : null) as never
    return copy
  })
  for (const copy of copies) for (const b of copy.blocks) rewriteSectionKeys(b, keys)
  return copies
}
