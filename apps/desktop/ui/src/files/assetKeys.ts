import type { DocumentRecord } from '../model/types'

const isRecord = (value: unknown): value is Record<string, unknown> =>
  typeof value === 'object' && value !== null && !Array.isArray(value)

/**
 * The asset keys a document refers to, in page and block order, then the drawings its snapshot's
 * resolved references show, each once. The snapshot's drawings count too: a package that left
 * them out would open with its reference blocks blank after the next save.
 */
export function documentAssetKeys(doc: DocumentRecord, snapshot: unknown = null): string[] {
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
  const refs = isRecord(snapshot) && isRecord(snapshot.refs) && isRecord(snapshot.refs.refs) ? snapshot.refs.refs : {}
  for (const entry of Object.values(refs)) if (isRecord(entry)) add(entry.md5)
  return [...keys]
}
