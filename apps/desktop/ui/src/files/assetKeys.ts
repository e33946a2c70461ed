import type { DocumentRecord } from '../model/types'

/** The asset keys a document refers to, in page and block order, each once. */
export function documentAssetKeys(doc: DocumentRecord): string[] {
  const keys = new Set<string>()
  const add = (key: unknown) => {
    if (typeof key === 'string' && key !== '') keys.add(key)
  }
  for (const section of Array.isArray(doc.pages) ? doc.pages : []) {
    for (const block of Array.isArray(section?.blocks) ? section.blocks : []) {
      add(block?.drawing?.md5)
      add(block?.drawing?.imageMd5)
      add(block?.image?.md5)
    }
  }
  return [...keys]
}
