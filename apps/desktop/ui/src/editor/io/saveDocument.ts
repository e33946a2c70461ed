import type { DocumentRecord } from '../../model/types'
import type { PageRecord } from '../../layout/pagination/pageRecord'
import { deepCopy } from '../deepCopy'
import { requireService, serviceErrorMessage } from '../missingService'
import { notify } from '../notify'
import type { EditorServiceAdapter } from '../serviceAdapter'
import { completePageIdentities } from '../sections/pageIdentity'
import { renumberSections } from '../sections/sectionKinds'
import { missingRequiredFills, requiredFillWarning } from './requiredFills'

export interface SaveTarget {
  isTemplate: boolean
  templatePath: string
  doc: DocumentRecord
  pages: readonly PageRecord[]
  savedCopy: DocumentRecord | null
}

/** What a successful save leaves behind. */
export interface SaveOutcome {
  ok: boolean
  /** The new saved copy when the save stored something. */
  savedCopy?: DocumentRecord
}

/**
 * Saves through the service adapter. In document mode required fills must be
 * filled first. A template marks every block without a fill mark as fixed.
 */
export async function saveThroughAdapter(target: SaveTarget, services: EditorServiceAdapter, beginSaving: () => void): Promise<SaveOutcome> {
  const { doc, isTemplate } = target
  if (!isTemplate) {
    const missing = missingRequiredFills(doc)
    if (missing.length > 0) {
      notify('warning', requiredFillWarning(missing))
      return { ok: false }
    }
  }
  renumberSections(doc)
  completePageIdentities(doc, target.pages)
  beginSaving()
  try {
    if (isTemplate) {
      for (const section of doc.pages) for (const b of section.blocks) if (b.fill === undefined || b.fill === null) b.fill = false
      const result = await requireService(services.saveTemplate, 'saveTemplate')(target.templatePath, doc)
      if (result && typeof result.updatedAtUtc === 'string' && result.updatedAtUtc) doc.updatedAt = result.updatedAtUtc
      notify('success', '模板已保存。')
      return { ok: true, savedCopy: deepCopy(doc) }
    }
    if (!services.saveDocChanges && !services.saveDoc) requireService(undefined, 'saveDoc')
    if (services.saveDocChanges && target.savedCopy) {
      const result = await services.saveDocChanges(doc, target.savedCopy)
      if (result?.unchanged) {
        notify('info', '没有需要保存的变更。')
        return { ok: true }
      }
      if (typeof result?.version === 'number') doc.version = result.version
      if (typeof result?.updatedAt === 'string' && result.updatedAt) doc.updatedAt = result.updatedAt
    } else {
      await requireService(services.saveDoc, 'saveDoc')(doc)
    }
    notify('success', '已保存。')
    return { ok: true, savedCopy: deepCopy(doc) }
  } catch (error) {
    notify('error', serviceErrorMessage(error, '保存失败'))
    return { ok: false }
  }
}
