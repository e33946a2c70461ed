// The rows of the outline pane: the process group, sections, their pages with the headings laid
// out on each, insert strips and the empty-section button.
import type { PageRecord } from '../layout/pagination/pageRecord'
import type { DocumentRecord } from '../model/types'
import { richPlainText } from '../richtext/parseRuns'
import { addPageMode, isCover, isProcess, pageName } from './navRules'

export interface OutlineHeading {
  id: string
  text: string
  level: number
  /** Indent in px. */
  indent: number
}

export type OutlineRow =
  | { type: 'process-group'; count: number; collapsed: boolean }
  | { type: 'section'; section: number; label: string; cover: boolean; process: boolean; count: string | null }
  | { type: 'page'; section: number; seq: number; pageNo: number; name: string; page: PageRecord; headings: OutlineHeading[] }
  | { type: 'insert'; section: number; after: number; last: boolean }
  | { type: 'empty-section'; section: number; fromTemplate: boolean }

export interface OutlineInput {
  doc: DocumentRecord
  pages: readonly PageRecord[]
  labels: readonly string[]
  template: boolean
  collapsedSections: ReadonlySet<number>
  processCollapsed: boolean
}

/** First line of a heading's plain text, trimmed and cut to 40 characters. */
export function headingText(text: string | null | undefined): string {
  const first = richPlainText(text).split('\n')[0].trim()
  return first ? Array.from(first).slice(0, 40).join('') : '未命名标题'
}

const headingsOf = new WeakMap<PageRecord, OutlineHeading[]>()

export function pageHeadings(page: PageRecord): OutlineHeading[] {
  // A laid-out page never changes: its headings are read once.
  const known = headingsOf.get(page)
  if (known) return known
  const headings = page.blocks
    .filter((l) => (l.block.kind || 'text') === 'text' && (Number(l.block.outlineLevel) || 0) > 0)
    .sort((a, b) => a.y - b.y)
    .map((l) => {
      const level = Math.min(4, Math.max(1, Math.round(Number(l.block.outlineLevel))))
      return { id: l.block.id, text: headingText(l.block.text), level, indent: 8 + (level - 1) * 12 }
    })
  headingsOf.set(page, headings)
  return headings
}

/**
 * Whether two page lists show the same outline: the same pages by section, place and number,
 * with the same headings. Typing in a body text changes none of it, and the outline then keeps
 * the list it has instead of drawing all its rows again.
 */
export function sameOutline(a: readonly PageRecord[], b: readonly PageRecord[]): boolean {
  if (a.length !== b.length) return false
  return a.every((p, i) => {
    const q = b[i]
    if (p === q) return true
    if (p.section !== q.section || p.seq !== q.seq || p.pageNo !== q.pageNo) return false
    const x = pageHeadings(p)
    const y = pageHeadings(q)
    return x.length === y.length && x.every((h, k) => h.id === y[k].id && h.text === y[k].text && h.level === y[k].level)
  })
}

export function outlineRows(input: OutlineInput): OutlineRow[] {
  const { doc, pages, labels, template } = input
  const rows: OutlineRow[] = []
  const processCount = doc.pages.filter(isProcess).length
  let groupShown = false
  doc.pages.forEach((s, i) => {
    const process = isProcess(s)
    if (process && !groupShown) {
      groupShown = true
      rows.push({ type: 'process-group', count: processCount, collapsed: input.processCollapsed })
    }
    if (process && input.processCollapsed) return
    const own = pages.filter((p) => p.section === i)
    const cover = isCover(s)
    rows.push({
      type: 'section',
      section: i,
      label: labels[i] ?? '',
      cover,
      process,
      count: cover ? null : own.length ? `${own.length}页` : '空节',
    })
    if (cover || input.collapsedSections.has(i)) return
    own.forEach((p, k) => {
      rows.push({ type: 'page', section: i, seq: p.seq, pageNo: p.pageNo, name: pageName(s, p.seq), page: p, headings: pageHeadings(p) })
      rows.push({ type: 'insert', section: i, after: p.seq, last: k === own.length - 1 })
    })
    if (own.length === 0 && addPageMode(s) !== 'none') {
      rows.push({ type: 'empty-section', section: i, fromTemplate: !template && addPageMode(s) === 'template' })
    }
  })
  return rows
}
