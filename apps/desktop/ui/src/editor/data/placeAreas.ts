// Where a filled document may take new content: the place areas of a section
// governed by fill marks, whether a press lands in one, and the clipping of
// laid-out blocks to them.
import { computed, isReactive, toRaw, type ComputedRef } from 'vue'
import type { LaidOutBlock, PageRecord } from '../../layout/pagination/pageRecord'
import type { BlockRecord, DocumentRecord, SectionRecord } from '../../model/types'
import { tableGeometry } from '../../painter/tableGeometry'
import { cellSpanAt } from '../../table'

/** A rectangle in page-local millimetres. */
export interface PlaceRect {
  x: number
  y: number
  w: number
  h: number
}

/** Intersections thinner than this are no place to show anything. */
const THIN_MM = 0.01

/** A block that carries fill marks: `fill` set either way, or fill cells. */
export function isFillBlock(b: BlockRecord): boolean {
  return typeof b.fill === 'boolean' || (Array.isArray(b.fillCells) && b.fillCells.length > 0)
}

/** A section is governed by fill marks when it holds a fill block. */
export function isFillGoverned(section: SectionRecord | undefined): boolean {
  return !!section && section.blocks.some(isFillBlock)
}

const CELL_KEY = /^(\d+):(\d+)$/

/** The cells of a laid-out table whose rule allows placing, merged cells once, page-local. */
function placeCells(lb: LaidOutBlock): PlaceRect[] {
  const b = lb.block
  const rules = Object.entries(b.fillCellTypes ?? {}).filter(([, rule]) => rule?.allowPlace === true)
  if (rules.length === 0) return []
  const g = tableGeometry(lb, lb.w, lb.h, (mm) => mm)
  if (!g) return []
  const seen = new Set<string>()
  const out: PlaceRect[] = []
  for (const [key] of rules) {
    const m = CELL_KEY.exec(key)
    if (!m) continue
    const span = cellSpanAt(g.grid, Number(m[1]), Number(m[2]))
    const r2 = span.r + span.rowSpan - 1
    const c2 = span.c + span.colSpan - 1
    if (span.r >= g.rowH.length || span.c >= g.cols || seen.has(`${span.r}:${span.c}`)) continue
    seen.add(`${span.r}:${span.c}`)
    const rEnd = Math.min(r2, g.rowH.length - 1)
    const cEnd = Math.min(c2, g.cols - 1)
    out.push({
      x: lb.x + g.colX[span.c],
      y: lb.y + g.rowTop[span.r],
      w: g.colX[cEnd + 1] - g.colX[span.c],
      h: g.rowTop[rEnd] + g.rowH[rEnd] - g.rowTop[span.r],
    })
  }
  return out
}

/** The place areas laid out on one page: blocks that allow placing, and cells whose rule does. */
export function pagePlaceAreas(page: PageRecord): PlaceRect[] {
  const out: PlaceRect[] = []
  for (const lb of page.blocks) {
    if (lb.block.kind === 'group') continue
    if (lb.block.allowPlace === true) out.push({ x: lb.x, y: lb.y, w: lb.w, h: lb.h })
    else if (lb.block.kind === 'table') out.push(...placeCells(lb))
  }
  return out
}

const inside = (r: PlaceRect, x: number, y: number) => x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h

export interface PlaceScope {
  doc: DocumentRecord | null
  pages: readonly PageRecord[]
  isTemplate: boolean
  /** Header or footer editing is on. */
  areaEditing: boolean
}

/**
 * Whether a press at a body point (section strip coordinates: y runs on
 * through the section's pages) may place new content there.
 */
export function acceptsPlacePoint(scope: PlaceScope, point: { section: number; x: number; y: number }): boolean {
  if (scope.isTemplate || scope.areaEditing) return true
  const section = scope.doc?.pages[point.section]
  if (!section) return false
  if (!isFillGoverned(section)) return true
  const page = scope.pages.find((p) => p.section === point.section && point.y >= p.seq * p.h && point.y < (p.seq + 1) * p.h)
  if (!page) return false
  const localY = point.y - page.seq * page.h
  return pagePlaceAreas(page).some((r) => inside(r, point.x, localY))
}

/**
 * The place area a new block of a section goes to, in section strip coordinates: the one holding
 * `point` when it is given and lies in one, else the section's first (the topmost, then the
 * leftmost); null when it has none.
 */
export function placeAreaFor(pages: readonly PageRecord[], section: number, point: { x: number; y: number } | null): PlaceRect | null {
  let first: PlaceRect | null = null
  for (const page of pages) {
    if (page.section !== section) continue
    for (const r of pagePlaceAreas(page)) {
      const area = { ...r, y: page.seq * page.h + r.y }
      if (point && inside(area, point.x, point.y)) return area
      if (!first || area.y < first.y || (area.y === first.y && area.x < first.x)) first = area
    }
  }
  return point ? null : first
}

/**
 * Whether a body point lies on an unlocked body block of its page: a press
 * there takes hold of the block instead of the paper (locked blocks count as
 * the page's background).
 */
export function onUnlockedBlock(pages: readonly PageRecord[], point: { section: number; x: number; y: number }): boolean {
  const page = pages.find((p) => p.section === point.section && point.y >= p.seq * p.h && point.y < (p.seq + 1) * p.h)
  if (!page) return false
  const localY = point.y - page.seq * page.h
  return page.blocks.some((lb) => lb.block.locked !== true && lb.block.kind !== 'group' && inside(lb, point.x, localY))
}

function intersection(a: PlaceRect, b: PlaceRect): PlaceRect | null {
  const x = Math.max(a.x, b.x)
  const y = Math.max(a.y, b.y)
  const w = Math.min(a.x + a.w, b.x + b.w) - x
  const h = Math.min(a.y + a.h, b.y + b.h) - y
  return w >= THIN_MM && h >= THIN_MM ? { x, y, w, h } : null
}

const EPS = 1e-6
const contains = (outer: PlaceRect, inner: PlaceRect) =>
  inner.x >= outer.x - EPS && inner.y >= outer.y - EPS && inner.x + inner.w <= outer.x + outer.w + EPS && inner.y + inner.h <= outer.y + outer.h + EPS

/**
 * The rectangles a laid-out block may be painted in, or null when it is
 * painted whole: inside one place area it is whole; otherwise only its
 * intersections with the areas show (none at all outside every area).
 */
export function placeClipOf(lb: LaidOutBlock, areas: readonly PlaceRect[]): PlaceRect[] | null {
  const box = { x: lb.x, y: lb.y, w: lb.w, h: lb.h }
  if (areas.some((a) => contains(a, box))) return null
  return areas.map((a) => intersection(box, a)).filter((r): r is PlaceRect => r !== null)
}

/**
 * The pages with the clipping of a filled document applied: in every section
 * governed by fill marks, each body block that is not a fill block (nor a
 * group) gets the rectangles it may show in. Templates are never clipped.
 */
// Whether a section of the edited (reactive) document is governed, kept until one of its blocks'
// fill marks or its block list changes: a key press asks for every section and reads nothing.
const keptGoverned = new WeakMap<object, ComputedRef<boolean>>()
function governedNow(section: SectionRecord): boolean {
  if (!isReactive(section)) return isFillGoverned(section)
  let governed = keptGoverned.get(toRaw(section))
  if (!governed) {
    governed = computed(() => isFillGoverned(section))
    keptGoverned.set(toRaw(section), governed)
  }
  return governed.value
}

export function withPlaceClips(doc: DocumentRecord, pages: PageRecord[], isTemplate: boolean): PageRecord[] {
  if (isTemplate) return pages
  const governed = doc.pages.map(governedNow)
  if (!governed.some(Boolean)) return pages
  return pages.map((page) => {
    if (!governed[page.section]) return page
    // A page object is never changed once laid out: its clipped form is made once, and a page kept
    // from the last layout keeps its clipped object too.
    const known = clippedPages.get(page)
    if (known) return known
    const areas = pagePlaceAreas(page)
    let changed = false
    const blocks = page.blocks.map((lb) => {
      if (isFillBlock(lb.block) || lb.block.kind === 'group') return lb
      const clip = placeClipOf(lb, areas)
      if (!clip) return lb
      changed = true
      return { ...lb, placeClip: clip }
    })
    const clipped = changed ? { ...page, blocks } : page
    clippedPages.set(page, clipped)
    return clipped
  })
}

const clippedPages = new WeakMap<PageRecord, PageRecord>()
