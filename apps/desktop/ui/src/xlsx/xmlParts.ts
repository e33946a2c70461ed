/**
 * Parses a workbook part with the web view's XML parser. Parts with a document type declaration
 * are refused before parsing (workbooks never carry one, and entity declarations could expand
 * without bound); a part that does not parse gives undefined.
 */
export function parseXmlPart(text: string): Document | undefined {
  if (/<!DOCTYPE/i.test(text)) return undefined
  let doc: Document
  try {
    doc = new DOMParser().parseFromString(text, 'application/xml')
  } catch {
    return undefined
  }
  // Engines report a parse error as a "parsererror" element, either as the root or inside it.
  const root = doc.documentElement
  if (!root || root.localName === 'parsererror' || descendants(root, 'parsererror').length > 0) return undefined
  return doc
}

/**
 * Elements below `root` with the given local name, in document order. Matching the local name
 * reads parts whose writer put the spreadsheet elements under a prefix as well.
 */
export function descendants(root: Element, localName: string, skip?: (element: Element) => boolean): Element[] {
  const found: Element[] = []
  const stack: Element[] = [...Array.from(root.children)].reverse()
  while (stack.length) {
    const element = stack.pop()!
    if (skip?.(element)) continue
    if (element.localName === localName) found.push(element)
    const children = element.children
    for (let i = children.length - 1; i >= 0; i--) stack.push(children[i])
  }
  return found
}

/** Direct children of an element with the given local name. */
export function children(element: Element, localName: string): Element[] {
  return Array.from(element.children).filter((child) => child.localName === localName)
}

const isPhoneticRun = (element: Element) => element.localName === 'rPh'

/** The concatenated text of the "t" elements inside an element, leaving out phonetic guides. */
export function runText(element: Element): string {
  return descendants(element, 't', isPhoneticRun).map((t) => t.textContent ?? '').join('')
}
