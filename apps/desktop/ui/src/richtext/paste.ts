// Cleaning HTML that arrives from the clipboard (word processors, web pages)
// into the program's own run form.

import { isRichText } from './entities'
import { parseInertDocument } from './htmlParser'
import { parseRichRuns } from './parseRuns'
import { sanitiseRichHtml, separateRowCells } from './sanitise'
import { runsToHtml } from './writeRuns'

const REMOVED = 'script, style, meta, title, link, noscript'
const LINE_ELEMENTS = 'li, h1, h2, h3, h4, h5, h6, blockquote'

const BLOCK_ELEMENTS = new Set([
  'div', 'p', 'li', 'ul', 'ol', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6', 'blockquote', 'table', 'thead', 'tbody',
  'tfoot', 'tr', 'td', 'th', 'br', 'pre', 'hr',
])

function isBlockOrMissing(node: Node | null): boolean {
  return !node || (node.nodeType === 1 && BLOCK_ELEMENTS.has((node as Element).localName.toLowerCase()))
}

function besideBlockBoundary(node: Node): boolean {
  return isBlockOrMissing(node.previousSibling) || isBlockOrMissing(node.nextSibling)
}

/**
 * Line breaks in the source of clipboard HTML are formatting of the source, not
 * of the text (a browser shows them as blanks). A whitespace-only stretch with
 * a line break goes when it touches a block boundary and becomes one blank
 * otherwise; line breaks inside text become blanks. Inside `pre` they are real
 * breaks and stay.
 */
function collapseSourceLineBreaks(node: Node | null): void {
  if (!node) return
  for (const child of Array.from(node.childNodes)) {
    if (child.nodeType === 3) {
      const text = child.nodeValue ?? ''
      if (!text.includes('\n')) continue
      if (/^[ \t\n]*$/.test(text)) {
        if (besideBlockBoundary(child)) child.parentNode?.removeChild(child)
        else child.nodeValue = ' '
      } else child.nodeValue = text.replace(/[ \t]*\n[ \t]*/g, ' ')
    } else if (child.nodeType === 1 && (child as Element).localName.toLowerCase() !== 'pre') {
      collapseSourceLineBreaks(child)
    }
  }
}

function cleanDocument(html: string): string | null {
  const doc = parseInertDocument(html)
  if (!doc) return null
  doc.querySelectorAll(REMOVED).forEach((element) => element.remove())
  collapseSourceLineBreaks(doc.body)
  // A spreadsheet's or a web page's table becomes its rows, each a line with its cells apart (a row
  // left inside its table would be moved out of it, away from its text, when the result is parsed).
  for (const table of Array.from(doc.querySelectorAll('table')).reverse()) {
    const lines = Array.from(table.rows).map((row) => {
      separateRowCells(row)
      const line = doc.createElement('div')
      line.append(...Array.from(row.childNodes))
      return line
    })
    table.replaceWith(...lines)
  }
  doc.querySelectorAll(LINE_ELEMENTS).forEach((element) => {
    const div = doc.createElement('div')
    div.append(...Array.from(element.childNodes))
    element.replaceWith(div)
  })
  return doc.body ? doc.body.innerHTML : ''
}

/** Clipboard HTML or plain text as stored rich text (styled runs only). */
export function cleanPastedHtml(text: string | null | undefined): string {
  if (!text) return ''
  const unified = text.replace(/\r\n?/g, '\n')
  if (!isRichText(unified)) return runsToHtml(parseRichRuns(unified))
  const cleaned = cleanDocument(unified) ?? unified
  return sanitiseRichHtml(runsToHtml(parseRichRuns(cleaned)))
}
