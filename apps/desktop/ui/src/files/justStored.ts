// Asset bytes the page has just handed to the asset store, the assets of a package it opened: the
// pictures of the first pages are asked for at once, and their bytes need not cross the bridge
// back from the store that has just taken them. Each is given out once; all are let go a while
// after the last one came, and past a budget of bytes no more are kept.

export interface JustStored {
  keep(md5: string, bytes: Uint8Array): void
  /** The bytes kept under `md5`, given out once, or null. */
  take(md5: string): Blob | null
  /** How many bytes are kept now. */
  size(): number
}

export function createJustStored({ budget = 128 * 1024 * 1024, keepMs = 20_000 } = {}): JustStored {
  const kept = new Map<string, Blob>()
  let bytes = 0
  let timer: ReturnType<typeof setTimeout> | null = null
  const letGo = () => {
    kept.clear()
    bytes = 0
    timer = null
  }
  return {
    keep(md5, data) {
      if (!md5 || kept.has(md5) || bytes + data.length > budget) return
      kept.set(md5, new Blob([data as Uint8Array<ArrayBuffer>]))
      bytes += data.length
      if (timer !== null) clearTimeout(timer)
      timer = setTimeout(letGo, keepMs)
    },
    take(md5) {
      const blob = kept.get(md5)
      if (!blob) return null
      kept.delete(md5)
      bytes -= blob.size
      return blob
    },
    size: () => bytes,
  }
}
