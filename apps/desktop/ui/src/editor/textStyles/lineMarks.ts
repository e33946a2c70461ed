import { escapeHtml, isRichText, decodeEntities } from '../../richtext/entities'
import { parseFragment } from '../../richtext/htmlParser'
import { sanitiseRichHtml } from '../../richtext/sanitise'
import { richPlainText } from '../../richtext/parseRuns'

/** Elements kept whole when text loses its formatting: data chips and inline form fields. */
const ATOM_SELECTOR = '.quon-data, .quon-form'
const BLOCK_TAGS = new Set(['DIV', 'P', 'LI', 'TR', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6'])

/** A piece of a line: characters, or the markup of a chip or form field. */
export type LinePiece = { text: string } | { atom: string }
export type Line = LinePiece[]

/**
 * The lines of rich or plain text with all formatting dropped except data
 * chips and form fields, which stay as they are written.
 */
export function plainLines(text: string | null | undefined): Line[] {
  const source = text ?? ''
  if (!isRichText(source)) return decodeEntities(source).split('\n').map((t) => [{ text: t }])
  const root = parseFragment(source)
  if (!root) return richPlainText(source).split('\n').map((t) => [{ text: t }])
  const lines: Line[] = [[]]
  const current = () => lines[lines.length - 1]
  const breakLine = () => lines.push([])
  const walk = (node: Node) => {
    if (node.nodeType === 3) {
      const parts = (node.textContent ?? '').split('\n')
      parts.forEach((part, i) => {
        if (i > 0) breakLine()
        if (part) current().push({ text: part })
      })
      return
    }
    if (node.nodeType !== 1) return
    const el = node as Element
    if (el.matches(ATOM_SELECTOR)) {
      current().push({ atom: el.outerHTML })
      return
    }
    if (el.tagName === 'BR') {
      breakLine()
      return
    }
    const block = BLOCK_TAGS.has(el.tagName)
    if (block && current().length > 0) breakLine()
    el.childNodes.forEach(walk)
    if (block && current().length > 0) breakLine()
  }
  root.childNodes.forEach(walk)
  if (lines.length > 1 && current().length === 0) lines.pop()
  return lines
}

/**
 * Lines back to text: plain text when no line holds a chip or field and the characters would not
 * read as markup, else rich text with line breaks and the characters escaped (a typed "<b>" stays
 * text instead of turning bold).
 */
export function writeLines(lines: readonly Line[]): string {
  const plain = lines.map((line) => line.map((p) => ('text' in p ? p.text : '')).join('')).join('\n')
  const rich = lines.some((line) => line.some((p) => 'atom' in p)) || isRichText(plain) || /&[#a-z0-9]+;/i.test(plain)
  if (!rich) return plain
  const html = lines.map((line) => line.map((p) => ('atom' in p ? p.atom : escapeHtml(p.text))).join('')).join('<br>')
  return sanitiseRichHtml(html)
}

/** The text of a line before its first chip or field. */
export function leading(line: Line): string {
  const first = line[0]
  return first && 'text' in first ? first.text : ''
}

/** The line with the text before its first chip or field replaced. */
export function withLeading(line: Line, text: string): Line {
  const rest = line[0] && 'text' in line[0] ? line.slice(1) : line
  return text ? [{ text }, ...rest] : rest
}

const BULLET_MARK = /^[·●○■◆➢✓] ?/
const NUMBER_MARK = /^(?:\d+[.)]|\(\d+\)|（\d+）|[①-⑳]|[A-Za-z][.)]) ?/

/** Bullets on (every line gets "● " unless it has a bullet mark) or off (marks removed). */
export function bulletLines(lines: readonly Line[], on: boolean): Line[] {
  return lines.map((line) => {
    const lead = leading(line)
    if (on) return BULLET_MARK.test(lead) ? [...line] : withLeading(line, '● ' + lead)
    return withLeading(line, lead.replace(BULLET_MARK, ''))
  })
}

/** Numbering removed when every line has a number mark, else every line numbered from 1 (old marks replaced). */
export function numberLines(lines: readonly Line[]): Line[] {
  const all = lines.length > 0 && lines.every((line) => NUMBER_MARK.test(leading(line)))
  return lines.map((line, i) => {
    const lead = leading(line)
    if (all) return withLeading(line, lead.replace(NUMBER_MARK, ''))
    return withLeading(line, `${i + 1}. ${lead.replace(NUMBER_MARK, '').replace(BULLET_MARK, '')}`)
  })
}
