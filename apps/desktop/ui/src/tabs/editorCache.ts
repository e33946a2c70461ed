// The editors kept alive for recently shown tabs, at most six. An editor that must make room hands
// its current document and dirty state back to its tab first, so no edit is lost.

export const EDITOR_LIMIT = 6

export interface EditorCache {
  /** Keys of the live editors, the one shown longest ago first. */
  readonly keys: string[]
  /** Marks `key` as shown; returns the keys to discard (after handing their state back). */
  show(key: string): string[]
  forget(key: string): void
}

export function createEditorCache(limit = EDITOR_LIMIT): EditorCache {
  let keys: string[] = []
  return {
    get keys() {
      return keys
    },
    show(key) {
      keys = [...keys.filter((k) => k !== key), key]
      const evicted = keys.length > limit ? keys.slice(0, keys.length - limit) : []
      keys = keys.slice(keys.length - Math.min(limit, keys.length))
      return evicted
    },
    forget(key) {
      keys = keys.filter((k) => k !== key)
    },
  }
}
