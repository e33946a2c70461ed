import type { DocumentRecord } from '../model/types'
import { deepCopy } from './deepCopy'
import { requireService, serviceErrorMessage } from './missingService'
import type { EditorServiceAdapter } from './serviceAdapter'

export interface DocumentSource {
  isTemplate: boolean
  templatePath: string
  docId: string
  initialDoc: DocumentRecord | null | undefined
}

export type LoadOutcome = { doc: DocumentRecord } | { doc: null; message: string }

/**
 * Gets the record an editor starts from: a copy of the document it was handed,
 * else the template or document read through the service adapter. A failure
 * carries the sentence to show; the editor then has no document.
 */
export async function obtainDocument(source: DocumentSource, services: EditorServiceAdapter): Promise<LoadOutcome> {
  if (source.initialDoc) return { doc: deepCopy(source.initialDoc) }
  try {
    const record = source.isTemplate
      ? await requireService(services.readTemplate, 'readTemplate')(source.templatePath)
      : await requireService(services.loadDoc, 'loadDoc')(source.docId)
    if (!record || typeof record !== 'object') throw new Error('')
    return { doc: record }
  } catch (error) {
    return { doc: null, message: serviceErrorMessage(error, source.isTemplate ? '读取模板失败' : '读取工艺规程失败') }
  }
}
