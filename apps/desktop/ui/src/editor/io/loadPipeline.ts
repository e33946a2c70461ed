import type { DocumentRecord } from '../../model/types'
import { normaliseDocument } from '../../model/documentNormalise'
import type { PaginationResult } from '../../layout/pagination/pageRecord'
import { deepCopy } from '../deepCopy'
import { isTypedTemplate } from '../editorMode'
import { completePageIdentities } from '../sections/pageIdentity'
import { completeSpecialSections } from '../sections/specialSections'
import { makeFlowBlocksFloat } from './flowToFloat'
import { placeHeaderFooterBlocks } from './headerFooterPlacement'
import { linkProcessSections } from './processLinks'
import { repairSectionReferences } from './sectionReferences'

export interface LoadSettings {
  isTemplate: boolean
  templateName: string
  layout: (doc: DocumentRecord) => PaginationResult
}

export interface PreparedDocument {
  doc: DocumentRecord
  /** The copy a change-aware save compares against. */
  savedCopy: DocumentRecord
  /** Loading itself changed what is stored. */
  dirty: boolean
}

/**
 * Brings an opened document into the shape the editor works on: normalised,
 * header and footer blocks in their margins, every body block floating (data
 * tables excepted), locks set by mode, page identities and special sections
 * completed, processes linked and section-scoped references repaired.
 */
export function prepareLoadedDocument(record: DocumentRecord, settings: LoadSettings): PreparedDocument {
  const doc = normaliseDocument(record)
  const { isTemplate } = settings
  const bands = placeHeaderFooterBlocks(doc)
  makeFlowBlocksFloat(doc, settings.layout)
  for (const section of doc.pages) for (const b of section.blocks) b.locked = isTemplate ? true : b.fill !== true
  const typed = isTypedTemplate(isTemplate, doc.templateType)
  if (isTemplate && !doc.title) doc.title = settings.templateName
  if (typed && doc.pages[0] && !(typeof doc.pages[0].templateType === 'string' && doc.pages[0].templateType.trim())) {
    doc.pages[0].templateType = doc.templateType
  }
  completePageIdentities(doc, settings.layout(doc).pages)

  let dirty = false
  const savedCopy = deepCopy(doc)
  if (bands.changed) {
    // The copy shows what was stored: blocks moved into the header were not header blocks there.
    for (const section of savedCopy.pages)
      for (const b of section.blocks) if (b.headerFooterArea === 'header' && b.y < 0 && bands.madeHeader.includes(b.id)) delete b.headerFooterArea
    dirty = true
  }
  if (!typed && completeSpecialSections(doc)) dirty = true
  if (linkProcessSections(doc)) dirty = true
  if (repairSectionReferences(doc)) dirty = true
  return { doc, savedCopy, dirty }
}
