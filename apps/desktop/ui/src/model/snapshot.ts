// The snapshot the web system stores beside a document ("snapshot.bin"):
// resolved references and shared data, carried by the desktop unchanged.

import { sanitiseRichHtml } from '../richtext/sanitise'
import { isPlainObject } from './coerce'
import type { Snapshot } from './types'

/**
 * A snapshot record as the editor may show it, or null when it is not one.
 * Reference texts that are rich text (`source` "block") reach the page as
 * markup and are sanitised; everything else is kept as it is.
 */
export function normaliseSnapshot(value: unknown): Snapshot | null {
  if (!isPlainObject(value)) return null
  const refs = isPlainObject(value.refs) ? value.refs : null
  const entries = refs && isPlainObject(refs.refs) ? refs.refs : null
  if (entries) {
    for (const entry of Object.values(entries)) {
      if (isPlainObject(entry) && entry.source === 'block' && typeof entry.text === 'string') {
        entry.text = sanitiseRichHtml(entry.text)
      }
    }
  }
  return value as Snapshot
}

/** The snapshot of a package (UTF-8 JSON), or null when it is missing or unreadable. */
export function readSnapshot(bytes: Uint8Array | null | undefined): Snapshot | null {
  if (!bytes || bytes.length === 0) return null
  try {
    return normaliseSnapshot(JSON.parse(new TextDecoder('utf-8', { fatal: true }).decode(bytes)))
  } catch {
    return null
  }
}
