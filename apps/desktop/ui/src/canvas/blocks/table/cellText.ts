// The text a cell shows, line breaks included, as typed values are cleaned from it.

const BLOCK_TAGS = new Set(['DIV', 'P', 'LI'])

/** The visible text of a cell's element: `<br>` and block boundaries become line feeds, no-break spaces spaces. */
export function visibleCellText(el: Element): string {
  let out = ''
  const walk = (node: Node) => {
    for (const child of Array.from(node.childNodes)) {
      if (child.nodeType === 3) out += child.textContent ?? ''
      else if (child.nodeType === 1) {
        const tag = (child as Element).tagName
        if (tag === 'BR') out += '\n'
        else {
          if (BLOCK_TAGS.has(tag) && out !== '' && !out.endsWith('\n')) out += '\n'
          walk(child)
        }
      }
    }
  }
  walk(el)
  return out.replace(/\u00a0/g, ' ').replace(/\u200b/g, '')
}
