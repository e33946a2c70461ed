import type { BlockRecord, DocumentRecord, SectionRecord } from '../../model/types'
import { footerBandHeight, headerBandHeight, sectionMargins } from '../../model/geometry'
import { paperSize, sectionPaper } from '../../model/papers'
import { isRotated, isTextBlock } from './blockText'
import { blockHeight } from './blockMetrics'
import { resolveBound } from './content'
import { isDataTable } from './dataRows'
import { bodyBottom, bodyHeight, clamp, layoutDataTable, type BodyArea } from './dataTableLayout'
import type { LaidOutBlock, PageRecord } from './pageRecord'
import { MAX_SECTION_PAGES, SectionPages, type FlowPlacement, type FlowPoint } from './sectionPages'
import { autoTextWidth } from './textMeasure'

/** Blocks whose `y` lie within this distance share a row. */
export const ROW_TOLERANCE = 2

interface Member {
  block: BlockRecord
  /** Its place in the section's block list. */
  index: number
  width: number
  height: number
}

interface Row {
  y: number
  h: number
  floating: boolean
  dataTable: boolean
  members: Member[]
}

/** Where a floating row went: the page its anchor asked for, the page it got, its blocks there. */
interface FloatPlacement {
  wanted: number
  laid: LaidOutBlock[]
}

/** What a section's page shells are made of: all but its body blocks. */
interface Frame {
  sectionIndex: number
  firstPageNo: number
  area: BodyArea
  isCover: boolean
  minPages: number
  makePage: (seq: number) => PageRecord
}

/**
 * A section's layout as its flow went: enough to lay it out again after some of its body blocks
 * changed, from the first row that changed on, taking the placements of the rows before as they
 * were (their pages are not laid out again).
 */
export interface SectionFlow {
  frame: Frame
  /** The section's blocks as they were read, and as laid out (bindings resolved). */
  blocks: readonly BlockRecord[]
  resolved: readonly BlockRecord[]
  rows: Row[]
  /** Per block, its row (-1 for header, footer and group blocks). */
  rowOf: number[]
  /**
   * Per block, what placed it in its row as it was when laid out (the editor changes blocks in
   * place, so the block itself no longer tells).
   */
  orderKeys: string[]
  /** Per row, where the flow stood before it. */
  points: FlowPoint[]
  log: FlowPlacement[]
  /** Where the flow stood after its last row. */
  end: FlowPoint
  /** Per row, whether a floating data table comes at it or later (it may go back to any page). */
  floatTableFrom: boolean[]
  /** Per row, the placement of a floating row (null for flow rows and rows left out). */
  floats: (FloatPlacement | null)[]
  /** The pages given out, every one (also those a cover leaves out). */
  pages: PageRecord[]
}

export interface SectionFlowResult {
  pages: PageRecord[]
  clamped: boolean
  /** Null when the section has no pages to flow (nothing to continue from). */
  flow: SectionFlow | null
}

const num = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) ? v : 0)
const list = <T>(v: T[] | null | undefined): T[] => (Array.isArray(v) ? v : [])
const isGroup = (b: BlockRecord): boolean => b.kind === 'group'
const boxWidth = (b: BlockRecord): number => Math.max(1, b.w > 0 ? b.w : 10)

/** Normalised rotation in degrees, [0, 360). */
const rotationOf = (b: BlockRecord): number => ((num(b.rotation) % 360) + 360) % 360

export interface SectionLayoutNotes {
  /** Called when the section asked for more pages than it may have. */
  onClamp?: (sectionIndex: number) => void
}

/**
 * Lays one section out into its pages (header and footer tokens not yet
 * replaced). A section with nothing to show yields no page.
 */
export function paginateSection(
  doc: DocumentRecord,
  section: SectionRecord,
  sectionIndex: number,
  firstPageNo: number,
  notes: SectionLayoutNotes = {},
): PageRecord[] {
  const laid = layoutSectionFlow(doc, section, sectionIndex, firstPageNo)
  if (laid.clamped) notes.onClamp?.(sectionIndex)
  return laid.pages
}

function sectionFrame(doc: DocumentRecord, section: SectionRecord, sectionIndex: number, firstPageNo: number, blocks: BlockRecord[]): Frame {
  const paper = sectionPaper(doc, section)
  const size = paperSize(paper)
  const margins = sectionMargins(section)
  const area: BodyArea = {
    paperW: size.width,
    paperH: size.height,
    top: margins.top,
    left: margins.left,
    right: margins.right,
    bottom: margins.bottom,
  }
  const headerBlocks = blocks.filter((b) => !isGroup(b) && b.headerFooterArea === 'header')
  const footerBlocks = blocks.filter((b) => !isGroup(b) && b.headerFooterArea === 'footer')
  const H = headerBandHeight(section) || (headerBlocks.length > 0 ? Math.max(10, num(section.headerHeight)) : 0)
  const F = footerBandHeight(section) || (footerBlocks.length > 0 ? Math.max(10, num(section.footerHeight)) : 0)

  const placeBand = (b: BlockRecord): LaidOutBlock => {
    const room = Math.max(1, area.paperW - area.left - area.right - num(b.x))
    const width = isTextBlock(b) ? (b.w > 0 ? Math.min(b.w, room) : autoTextWidth(b, room)) : boxWidth(b)
    const y = b.headerFooterArea === 'header' ? area.top + num(b.y) : area.paperH - area.bottom + num(b.y)
    return { block: b, x: area.left + num(b.x), y, w: width, h: blockHeight(b, width) }
  }
  // The bands are the same on every page but for the page they name: measured once.
  const bands = [...(H > 0 ? headerBlocks : []), ...(F > 0 ? footerBlocks : [])].map(placeBand)

  const makePage = (seq: number): PageRecord => {
    const plain = seq === 0 && section.firstPageDifferent === true
    return {
      section: sectionIndex,
      seq,
      pageNo: firstPageNo + seq,
      paper,
      w: area.paperW,
      h: area.paperH,
      marginTop: area.top,
      marginRight: area.right,
      marginBottom: area.bottom,
      marginLeft: area.left,
      headerH: plain ? 0 : H,
      footerH: plain ? 0 : F,
      header: plain ? '' : typeof section.header === 'string' ? section.header : '',
      footer: plain ? '' : typeof section.footer === 'string' ? section.footer : '',
      headerFooterBlocks: plain ? [] : bands.map((band) => ({ ...band, pageRef: `${sectionIndex}:${seq}` })),
      blocks: [],
    }
  }
  const isCover = section.role === 'cover'
  const minPages = Math.max(list(section.pageNames).length, list(section.pageProps).length)
  return { sectionIndex, firstPageNo, area, isCover, minPages, makePage }
}

function layoutWidth(area: BodyArea, b: BlockRecord): number {
  if (!isTextBlock(b)) return boxWidth(b)
  if (b.layout === 'float') {
    if (isRotated(b.rotation)) return b.w > 0 ? b.w : autoTextWidth(b)
    return b.w > 0 ? b.w : autoTextWidth(b, Math.max(1, area.paperW - Math.max(0, num(b.x))))
  }
  const x = clamp(num(b.x), area.left, Math.max(area.left, area.paperW - area.right - 1))
  const room = Math.max(1, area.paperW - area.right - x)
  return b.w > 0 ? Math.min(b.w, room) : autoTextWidth(b, room)
}

/** What decides a block's row and its place in the order of rows. */
const orderKey = (b: BlockRecord): string => `${num(b.y)} ${num(b.x)} ${b.layout === 'float'} ${b.kind} ${b.headerFooterArea ?? ''}`

const measured = (area: BodyArea, block: BlockRecord, index: number): Member => {
  const width = layoutWidth(area, block)
  return { block, index, width, height: blockHeight(block, width) }
}

/** Lays one section out from scratch, keeping how its flow went. */
export function layoutSectionFlow(doc: DocumentRecord, section: SectionRecord, sectionIndex: number, firstPageNo: number): SectionFlowResult {
  const allBlocks = list(section.blocks)
  const none: SectionFlowResult = { pages: [], clamped: false, flow: null }
  if (section.empty === true) return none
  if (section.role !== 'cover' && list(section.pageNames).length === 0 && list(section.pageProps).length === 0 && !allBlocks.some((b) => !b.headerFooterArea)) return none

  const blocks = allBlocks.map((b) => resolveBound(b))
  const frame = sectionFrame(doc, section, sectionIndex, firstPageNo, blocks)
  const dataTables = new Set(blocks.filter((b) => b.kind === 'table' && isDataTable(b)))

  // Rows: body blocks by y (then x). A data table keeps a row of its own, so it
  // can always be spread over pages.
  const body = blocks
    .map((b, i) => ({ b, i }))
    .filter(({ b }) => !isGroup(b) && !b.headerFooterArea)
    .sort((p, q) => num(p.b.y) - num(q.b.y) || num(p.b.x) - num(q.b.x) || p.i - q.i)
  const rows: Row[] = []
  const rowOf = blocks.map(() => -1)
  for (const { b, i } of body) {
    const dataTable = dataTables.has(b)
    const floating = b.layout === 'float' && !dataTable
    const member = measured(frame.area, b, i)
    const last = rows[rows.length - 1]
    if (!dataTable && last && !last.dataTable && Math.abs(num(b.y) - last.y) <= ROW_TOLERANCE && last.floating === floating) {
      last.h = Math.max(last.h, member.height)
      last.members.push(member)
    } else {
      rows.push({ y: num(b.y), h: member.height, floating, dataTable, members: [member] })
    }
    rowOf[i] = rows.length - 1
  }
  const floatTableFrom = rows.map(() => false)
  for (let r = rows.length - 1, seen = false; r >= 0; r--) {
    seen ||= rows[r].dataTable && rows[r].members[0].block.layout === 'float'
    floatTableFrom[r] = seen
  }

  const pages = new SectionPages(frame.makePage)
  const points: FlowPoint[] = []
  const end = flowRows(frame, rows, 0, pages, { c: frame.area.top, p: frame.area.top }, points, null)
  const floats = rows.map((row) => (row.floating ? placeFloating(frame, row) : null))
  return finish({ frame, blocks: allBlocks, resolved: blocks, rows, rowOf, orderKeys: blocks.map(orderKey), points, log: pages.log, end, floatTableFrom, floats, pages: [] }, pages, null)
}

/**
 * Lays a section out again after the body blocks at `changed` (indices into its block list)
 * changed and nothing else did: not the document, not the section's own properties, not its
 * other blocks. The rows before the first changed one keep their placements; the flow runs on
 * from there and, once it stands where it stood before past the changed rows, takes the rest
 * over as it was. Gives null where it cannot tell the result equals a full layout (a band block,
 * a group or a binding changed, a block moved to another row), so that the caller lays out anew.
 */
export function continueSectionFlow(
  previous: SectionFlow,
  section: SectionRecord,
  changed: ReadonlySet<number>,
): SectionFlowResult | null {
  const allBlocks = list(section.blocks)
  if (allBlocks.length !== previous.blocks.length) return null
  for (let i = 0; i < allBlocks.length; i++) if (!changed.has(i) && allBlocks[i] !== previous.blocks[i]) return null
  if (previous.resolved.some((b, i) => b !== previous.blocks[i])) return null
  const { frame } = previous
  const rows = previous.rows.slice()
  const resolved = previous.resolved.slice()
  const touched = new Set<number>()
  for (const i of changed) {
    const now = allBlocks[i]
    const r = previous.rowOf[i]
    if (!now || r < 0 || resolveBound(now) !== now || isGroup(now) || now.headerFooterArea) return null
    // The same place in the order and the same kind of row: the rows keep their members.
    if (orderKey(now) !== previous.orderKeys[i]) return null
    if (rows[r].dataTable || (now.kind === 'table' && isDataTable(now))) return null
    resolved[i] = now
    touched.add(r)
  }
  for (const r of touched) {
    const members = rows[r].members.map((m) => (changed.has(m.index) ? measured(frame.area, resolved[m.index], m.index) : m))
    rows[r] = { ...rows[r], h: Math.max(...members.map((m) => m.height)), members }
  }
  const flowTouched = [...touched].filter((r) => !rows[r].floating)
  let pages: SectionPages
  let points: FlowPoint[]
  let end: FlowPoint
  if (flowTouched.length === 0) {
    pages = SectionPages.resume(frame.makePage, previous.end, previous.log)
    points = previous.points
    end = previous.end
  } else {
    const from = Math.min(...flowTouched)
    const at = previous.points[from]
    pages = SectionPages.resume(frame.makePage, at, previous.log)
    points = previous.points.slice(0, from)
    end = flowRows(frame, rows, from, pages, at, points, { flow: previous, after: Math.max(...flowTouched) })
  }
  const floats = rows.map((row, r) => (!row.floating ? null : touched.has(r) ? placeFloating(frame, row) : previous.floats[r]))
  const flow: SectionFlow = { frame, blocks: allBlocks, resolved, rows, rowOf: previous.rowOf, orderKeys: previous.orderKeys, points, log: pages.log, end, floatTableFrom: previous.floatTableFrom, floats, pages: [] }
  return finish(flow, pages, previous)
}

const samePoint = (a: FlowPoint, b: FlowPoint): boolean =>
  a.c === b.c && a.p === b.p && a.current === b.current && a.pageCount === b.pageCount && a.clamped === b.clamped && a.filled === b.filled

/**
 * Flows the rows from `from` on, top to bottom, breaking to a new page where a row does not fit,
 * noting where it stood before each. With `before` (an earlier flow of the same rows, of which
 * none changed past row `after`), a row the flow reaches standing where the earlier one stood ends
 * it: the rest is placed as before.
 */
function flowRows(
  frame: Frame,
  rows: Row[],
  from: number,
  pages: SectionPages,
  start: { c: number; p: number },
  points: FlowPoint[],
  before: { flow: SectionFlow; after: number } | null,
): FlowPoint {
  const { area } = frame
  const bottom = bodyBottom(area)
  let { c, p } = start
  for (let r = from; r < rows.length; r++) {
    const here = pages.point(c, p)
    const old = before?.flow
    if (old && r > before.after && !old.floatTableFrom[r] && samePoint(here, old.points[r])) {
      const shift = here.placed - old.points[r].placed
      pages.ensure(old.end.pageCount - 1)
      pages.replay(old.log, old.points[r].placed)
      for (let j = r; j < rows.length; j++) points[j] = { ...old.points[j], placed: old.points[j].placed + shift }
      pages.current = old.end.current
      pages.clamped = old.end.clamped
      return { ...old.end, placed: old.end.placed + shift }
    }
    points[r] = here
    const row = rows[r]
    if (row.floating) continue
    const gap = row.y - p
    if (row.dataTable) {
      const t = row.members[0]
      c = layoutDataTable(t.block, t.width, area, pages, c, gap)
      p = num(t.block.y) + row.h
      continue
    }
    let z = Math.min(row.h, bodyHeight(area))
    let y0 = Math.max(area.top, Math.max(0, c + gap))
    if (y0 + z > bottom + 0.01) {
      if (pages.page.blocks.length > 0) pages.startPage()
      y0 = area.top
      z = Math.min(row.h, bodyHeight(area))
    }
    for (const { block, width, height } of row.members) {
      const hd = Math.min(height, z)
      const offset = Math.max(0, Math.min(Math.max(0, z - hd), num(block.y) - row.y))
      const maxX = isTextBlock(block) ? area.paperW - area.right - 1 : area.paperW - area.right - width
      const x = clamp(num(block.x), area.left, Math.max(area.left, maxX))
      pages.place({ block, x, y: y0 + offset, w: Math.max(1, width), h: hd })
    }
    c = y0 + z
    p = row.y + row.h
  }
  return pages.point(c, p)
}

/** A floating row goes to the page its topmost anchor lies on (null: a cover shows only its first page). */
function placeFloating(frame: Frame, row: Row): FloatPlacement | null {
  const { area } = frame
  const placed = row.members.map(({ block, width, height: hd }) => {
    let anchor = num(block.y)
    if (isRotated(block.rotation)) {
      const a = (rotationOf(block) * Math.PI) / 180
      anchor += (width / 2) * Math.sin(a) + (hd / 2) * (Math.cos(a) - 1)
    }
    return { block, width, hd, anchor }
  })
  const wanted = Math.max(0, Math.floor(Math.min(...placed.map((m) => m.anchor)) / area.paperH))
  if (frame.isCover && wanted > 0) return null
  const k = Math.min(wanted, MAX_SECTION_PAGES - 1)
  const laid = placed.map(({ block, width, hd }) => {
    let y = num(block.y) - k * area.paperH
    // Past the page limit: keep the block on the last page, where it can be found and moved.
    if (k < wanted) y = clamp(y, 0, Math.max(0, area.paperH - hd))
    return { block, x: num(block.x), y, w: Math.max(1, width), h: hd }
  })
  return { wanted, laid }
}

const sameList = (a: readonly LaidOutBlock[], b: readonly LaidOutBlock[]): boolean => a.length === b.length && a.every((lb, i) => lb === b[i])

/** Puts the floating rows on their pages and gives the pages out, those laid out as before as they were. */
function finish(flow: SectionFlow, pages: SectionPages, previous: SectionFlow | null): SectionFlowResult {
  for (const placement of flow.floats) {
    if (!placement) continue
    const k = pages.ensure(placement.wanted)
    pages.pages[k].blocks.push(...placement.laid)
  }
  pages.ensure(flow.frame.minPages - 1)
  flow.pages = pages.pages.map((page, seq) => {
    const was = previous?.pages[seq]
    return was && sameList(was.blocks, page.blocks) ? was : page
  })
  return { pages: flow.frame.isCover ? flow.pages.slice(0, 1) : flow.pages, clamped: pages.clamped, flow }
}

export { MAX_SECTION_PAGES }
