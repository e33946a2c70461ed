// Rich text is parsed in a document of its own that never renders: no script
// runs, no image loads and no handler fires while the markup is examined.

let parser: DOMParser | null | undefined

function domParser(): DOMParser | null {
  if (parser === undefined) {
    parser = typeof DOMParser === 'function' ? new DOMParser() : null
  }
  return parser
}

/** True when an HTML parser is available (in the web view always; in plain Node not). */
export function hasHtmlParser(): boolean {
  return domParser() !== null
}

/** Parses a whole HTML text into an inert document, or null without a parser. */
export function parseInertDocument(html: string): Document | null {
  const p = domParser()
  return p ? p.parseFromString(html, 'text/html') : null
}

let shared: Document | null | undefined

/** One inert document, kept for building and examining fragments. */
export function inertDocument(): Document | null {
  if (shared === undefined) shared = parseInertDocument('<!DOCTYPE html><html><head></head><body></body></html>')
  return shared
}

/**
 * Parses an HTML fragment into a wrapper element of an inert document, or null
 * without a parser. The wrapper's inner HTML serialises the (changed) fragment.
 */
export function parseFragment(html: string): HTMLElement | null {
  const doc = inertDocument()
  if (!doc) return null
  const wrapper = doc.createElement('div')
  wrapper.innerHTML = html
  return wrapper
}
