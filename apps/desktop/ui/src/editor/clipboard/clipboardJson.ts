/**
 * The JSON items of the system clipboard (copied blocks and cells) come from any
 * program on the desktop. A block record or a cell list goes a few levels deep;
 * text nested deeper is refused before it is parsed, so that neither the parser
 * nor the copying and normalising after it recurse without bound.
 */
export const CLIPBOARD_JSON_DEPTH = 64

/** Whether the brackets of JSON text nest at most `limit` deep (strings are skipped). */
export function nestsWithin(text: string, limit: number): boolean {
  let depth = 0
  let inString = false
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i)
    if (inString) {
      if (c === 0x5c) i++
      else if (c === 0x22) inString = false
    } else if (c === 0x22) inString = true
    else if (c === 0x5b || c === 0x7b) {
      if (++depth > limit) return false
    } else if (c === 0x5d || c === 0x7d) depth--
  }
  return true
}

/** The parsed item, or undefined when it is no JSON or nests too deep: such an item counts as absent. */
export function parseClipboardJson(text: unknown): unknown {
  if (typeof text !== 'string' || text.trim() === '' || !nestsWithin(text, CLIPBOARD_JSON_DEPTH)) return undefined
  try {
    return JSON.parse(text) as unknown
  } catch {
    return undefined
  }
}
