// Circled numbers ("\(12)") and tolerance deviations ("\20[-0.1,+0.2]") in text,
// turned into mark-up for display. The stored text keeps the backslash notation.

import { escapeHtml } from './entities'
import { parseFragment } from './htmlParser'

const GAP = '[ \\t]*'
const DIGITS = '[0-9０-９]+'
const NUMBER = `[+\\-－＋]?${DIGITS}(?:[.．]${DIGITS})?`

const CIRCLED = `\\\\${GAP}[(（]${GAP}(${DIGITS})${GAP}[)）]`
const TOLERANCE = `\\\\${GAP}(${NUMBER})${GAP}[\\[［]${GAP}(${NUMBER})${GAP}[,，]${GAP}(${NUMBER})${GAP}[\\]］]`
const NOTATION = new RegExp(`${CIRCLED}|${TOLERANCE}`, 'g')
const QUICK_TEST = new RegExp(`\\\\${GAP}(?:[(（]${GAP}[0-9０-９]|${NUMBER}${GAP}[\\[［])`)

const SKIPPED_CLASSES = ['quon-circled', 'quon-tolerance']

function splitSign(value: string): [string, string] {
  return /^[+\-－＋]/.test(value) ? [value[0], value.slice(1)] : ['', value]
}

function deviation(className: string, value: string, signed: boolean): string {
  if (!signed) return `<span class="${className}">${escapeHtml(value)}</span>`
  const [sign, rest] = splitSign(value)
  return `<span class="${className}"><span class="quon-tol-sign">${escapeHtml(sign)}</span>${escapeHtml(rest)}</span>`
}

function toleranceHtml(main: string, lower: string, upper: string): string {
  const signed = splitSign(lower)[0] !== '' || splitSign(upper)[0] !== ''
  return (
    '<span class="quon-tolerance">' +
    `<span class="quon-tol-main">${escapeHtml(main.trim())}</span>` +
    '<span class="quon-tol-devs">' +
    deviation('quon-tol-up', upper, signed) +
    deviation('quon-tol-down', lower, signed) +
    '</span></span>'
  )
}

function circledHtml(digits: string): string {
  return `<span class="quon-circled" data-circled="${escapeHtml(digits)}">${escapeHtml(digits)}</span>`
}

/**
 * The text with its notations as mark-up. `escapeRest` escapes the text
 * between notations (plain text); without it that text is taken to be HTML
 * text already.
 */
function markText(text: string, escapeRest: boolean): string {
  let result = ''
  let last = 0
  NOTATION.lastIndex = 0
  for (let match = NOTATION.exec(text); match; match = NOTATION.exec(text)) {
    const [whole, digits, main, lower, upper] = match
    let replacement: string | null = null
    if (digits !== undefined) {
      if (digits.length <= 3) replacement = circledHtml(digits)
    } else {
      replacement = toleranceHtml(main, lower, upper)
    }
    if (replacement === null) continue
    const before = text.slice(last, match.index)
    result += (escapeRest ? escapeHtml(before) : before) + replacement
    last = match.index + whole.length
  }
  const rest = text.slice(last)
  return result + (escapeRest ? escapeHtml(rest) : rest)
}

function isSkipped(node: Node): boolean {
  for (let el = node.parentElement; el; el = el.parentElement) {
    if (el.hasAttribute('data-opt')) return true
    if (SKIPPED_CLASSES.some((c) => el.classList.contains(c))) return true
  }
  return false
}

function textNodes(root: Node, out: Text[]): Text[] {
  for (const child of Array.from(root.childNodes)) {
    if (child.nodeType === 3) out.push(child as Text)
    else if (child.nodeType === 1) textNodes(child, out)
  }
  return out
}

/** The fragment with circled numbers and tolerances marked; unchanged when there is none. */
export function markNotations(html: string | null | undefined): string {
  if (!html) return ''
  if (!QUICK_TEST.test(html)) return html
  const wrapper = parseFragment(html)
  if (!wrapper) {
    // Without a parser, mark every stretch of text between tags.
    const marked = html.replace(/(^|>)([^<]+)/g, (_all, open: string, text: string) => open + markText(text, false))
    return marked
  }
  let replaced = false
  for (const node of textNodes(wrapper, [])) {
    if (isSkipped(node)) continue
    const text = node.nodeValue ?? ''
    const marked = markText(text, true)
    if (marked === escapeHtml(text)) continue
    const holder = wrapper.ownerDocument.createElement('span')
    holder.innerHTML = marked
    node.replaceWith(...Array.from(holder.childNodes))
    replaced = true
  }
  return replaced ? wrapper.innerHTML : html
}
