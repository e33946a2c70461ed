// Pages of a template appended to one section, or replacing its pages: the template's body
// blocks where its pagination put them, moved by the margin difference, on pages after (or
// instead of) the section's own.
import type { PaginationResult } from '../../layout/pagination/pageRecord'
import { sectionMargins } from '../../model/geometry'
import type { BlockRecord, DocumentRecord, SectionRecord } from '../../model/types'
import { newUuid } from '../../model/ids'
import { isBodyBlock, isHeaderFooter } from '../blocks/blockTree'
import { round1, sectionFrame } from '../blocks/sectionGeometry'
import { sectionKey } from '../io/sectionReferences'
import { completePageIds } from '../sections/pageLists'
import { copyBlocks, rewriteSectionKeys, templateHasFill, withAncestorGroups } from './templateBlocks'

export type TemplateMode = 'append' | 'replace'

export interface PickedPage {
  section: number
  seq: number
}

export interface IntoSectionRequest {
  doc: DocumentRecord
  index: number
  mode: TemplateMode
  /** Template design mode, and a typed template (one section type). */
  isTemplate: boolean
  typed: boolean
  /** Laid-out page count of the target section now. */
  pageCount: number
  template: DocumentRecord
  layout: (doc: DocumentRecord) => PaginationResult
  picked?: PickedPage | null
}

export type IntoSectionPlan =
  | { ok: false; warning: string }
  | { ok: true; apply(): void; message: string; shownPage: number }

export const COVER_APPEND_WARNING = '封面固定单页，请用「替换」方式套用模板。'
export const EMPTY_TEMPLATE_WARNING = '这个模板包里没有页面。'
export const NOTHING_TAKEN_WARNING = '模板页里没有可插入的内容。'

const MARGIN_KEYS = ['margin', 'marginTop', 'marginRight', 'marginBottom', 'marginLeft'] as const

function hasOwnHeaderFooter(section: SectionRecord): boolean {
  const blank = (v: unknown) => typeof v !== 'string' || v.trim() === ''
  return !blank(section.header) || !blank(section.footer) || section.blocks.some(isHeaderFooter)
}

/** Checks and prepares taking the template into section `index`; nothing changes until `apply`. */
export function planTemplateIntoSection(req: IntoSectionRequest): IntoSectionPlan {
  const { doc, template } = req
  const target = doc.pages[req.index]
  if (!target) return { ok: false, warning: EMPTY_TEMPLATE_WARNING }
  if (req.mode === 'append' && target.role === 'cover') return { ok: false, warning: COVER_APPEND_WARNING }
  const laid = req.layout(template)
  if (laid.pages.length === 0 || template.pages.length === 0) return { ok: false, warning: EMPTY_TEMPLATE_WARNING }

  const single = req.mode === 'replace' && (target.role === 'cover' || req.typed)
  const picked = single && req.picked && template.pages[req.picked.section] ? req.picked : null
  const source = template.pages[picked ? picked.section : 0]
  const headerSource = req.isTemplate || req.mode === 'replace' || !hasOwnHeaderFooter(target) ? source : null
  const p0 = req.mode === 'replace' ? 0 : req.pageCount

  // The shift is measured against the section's margins as they are before the template's replace them.
  const own = sectionMargins(target)
  const paperH = sectionFrame(doc, target).paperH
  const hasFill = templateHasFill(template)
  const taken: BlockRecord[] = []
  let pagesAdded = 0
  const takeFrom = (sectionIndex: number, place: (b: BlockRecord) => { x: number; y: number } | null) => {
    const section = template.pages[sectionIndex]
    const theirs = sectionMargins(section)
    const dx = own.left - theirs.left
    const dy = own.top - theirs.top
    const placed = new Map<string, { x: number; y: number }>()
    const bodies: BlockRecord[] = []
    for (const b of section.blocks) {
      if (!isBodyBlock(b)) continue
      const at = place(b)
      if (!at) continue
      placed.set(b.id, { x: at.x + dx, y: at.y + dy })
      bodies.push(b)
    }
    const withGroups = withAncestorGroups(section, bodies)
    const { blocks, ids } = copyBlocks(withGroups, hasFill)
    const back = new Map([...ids].map(([oldId, newId]) => [newId, oldId]))
    for (const copy of blocks) {
      const at = placed.get(back.get(copy.id)!)
      if (at) {
        copy.x = round1(at.x)
        copy.y = round1(at.y)
      }
      copy.layout = 'float'
      taken.push(copy)
    }
  }

  let shownPaper: string | null = null
  if (picked) {
    const page = laid.pages.find((p) => p.section === picked.section && p.seq === picked.seq)
    if (page) {
      const onPage = new Map(page.blocks.map((l) => [l.block.id, l]))
      takeFrom(picked.section, (b) => {
        const l = onPage.get(b.id)
        return l ? { x: l.x, y: l.y } : null
      })
      shownPaper = page.paper
      pagesAdded = 1
    }
  } else {
    const sections = single ? [0] : template.pages.map((_, i) => i)
    for (const i of sections) {
      const pages = laid.pages.filter((p) => p.section === i && (!single || p.seq === 0))
      const where = new Map<string, { x: number; y: number }>()
      for (const page of pages) for (const l of page.blocks) if (!where.has(l.block.id)) where.set(l.block.id, { x: l.x, y: (p0 + pagesAdded + page.seq) * paperH + l.y })
      const base = (p0 + pagesAdded) * paperH
      const laidIds = new Set(laid.pages.filter((p) => p.section === i).flatMap((p) => p.blocks.map((l) => l.block.id)))
      takeFrom(i, (b) => where.get(b.id) ?? (laidIds.has(b.id) ? null : { x: b.x, y: base + b.y }))
      if (single && pages[0]) shownPaper = pages[0].paper
      pagesAdded += single ? 1 : laid.pages.filter((p) => p.section === i).length
    }
  }

  const headerBlocks = headerSource ? copyBlocks(headerSource.blocks.filter(isHeaderFooter), hasFill).blocks : []
  const targetKey = sectionKey(target, req.index)
  const keys = new Map(template.pages.map((s, i) => [sectionKey(s, i), targetKey]))
  for (const b of [...taken, ...headerBlocks]) rewriteSectionKeys(b, keys)
  if (taken.length === 0 && pagesAdded === 0) return { ok: false, warning: NOTHING_TAKEN_WARNING }

  const count = single ? 1 : Math.max(1, p0 + pagesAdded)
  const apply = () => {
    for (const key of MARGIN_KEYS) target[key] = typeof source[key] === 'number' ? source[key] : 0
    let kept = req.mode === 'replace' ? target.blocks.filter(isHeaderFooter) : [...target.blocks]
    if (req.mode === 'replace') {
      target.pageNames = []
      target.pageIds = []
      target.pageProps = null as never
    }
    if (headerSource) {
      target.header = typeof headerSource.header === 'string' ? headerSource.header : ''
      target.footer = typeof headerSource.footer === 'string' ? headerSource.footer : ''
      target.headerHeight = typeof headerSource.headerHeight === 'number' ? headerSource.headerHeight : 0
      target.footerHeight = typeof headerSource.footerHeight === 'number' ? headerSource.footerHeight : 0
      target.firstPageDifferent = headerSource.firstPageDifferent === true
      kept = kept.filter((b) => !isHeaderFooter(b))
    }
    target.blocks = [...kept, ...taken, ...headerBlocks]
    target.empty = false
    if (single) {
      target.pageNames = ['']
      target.pageIds = [newUuid()]
      if (shownPaper) target.paper = shownPaper
    } else {
      const names = Array.isArray(target.pageNames) ? [...target.pageNames] : []
      while (names.length < count) names.push('')
      target.pageNames = names.slice(0, Math.max(count, names.length))
      target.pageIds = completePageIds(target.pageIds, target.pageNames.length)
    }
  }
  const message = req.mode === 'replace' ? '已用模板替换本节。' : `已从模板追加 ${pagesAdded} 页。`
  return { ok: true, apply, message, shownPage: single ? 0 : p0 }
}
