import type { BlockRecord, DocumentRecord, SectionRecord } from '../../model/types'
import { footerBandHeight, headerBandHeight, sectionMargins } from '../../model/geometry'
import { paperSize, sectionPaper } from '../../model/papers'
import { isRotated, isTextBlock } from './blockText'
import { blockHeight } from './blockMetrics'
import { resolveBound } from './content'
import { isDataTable } from './dataRows'
import { bodyBottom, bodyHeight, clamp, layoutDataTable, type BodyArea } from './dataTableLayout'
import type { LaidOutBlock, PageRecord } from './pageRecord'
import { MAX_SECTION_PAGES, SectionPages } from './sectionPages'
import { autoTextWidth } from './textMeasure'

/** Blocks whose `y` lie within this distance share a row. */
export const ROW_TOLERANCE = 2

interface Row {
  y: number
  h: number
  floating: boolean
  dataTable: boolean
  members: { block: BlockRecord; width: number }[]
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
  const allBlocks = list(section.blocks)
  const pageNames = list(section.pageNames)
  const pageProps = list(section.pageProps)
  if (section.empty === true) return []
  const isCover = section.role === 'cover'
  if (!isCover && pageNames.length === 0 && pageProps.length === 0 && !allBlocks.some((b) => !b.headerFooterArea)) return []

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
  const blocks = allBlocks.map((b) => resolveBound(b))

  const headerBlocks = blocks.filter((b) => !isGroup(b) && b.headerFooterArea === 'header')
  const footerBlocks = blocks.filter((b) => !isGroup(b) && b.headerFooterArea === 'footer')
  const H = headerBandHeight(section) || (headerBlocks.length > 0 ? Math.max(10, num(section.headerHeight)) : 0)
  const F = footerBandHeight(section) || (footerBlocks.length > 0 ? Math.max(10, num(section.footerHeight)) : 0)

  const placeBand = (b: BlockRecord, seq: number): LaidOutBlock => {
    const room = Math.max(1, area.paperW - area.left - area.right - num(b.x))
    const width = isTextBlock(b) ? (b.w > 0 ? Math.min(b.w, room) : autoTextWidth(b, room)) : boxWidth(b)
    const y = b.headerFooterArea === 'header' ? area.top + num(b.y) : area.paperH - area.bottom + num(b.y)
    return { block: b, x: area.left + num(b.x), y, w: width, h: blockHeight(b, width), pageRef: `${sectionIndex}:${seq}` }
  }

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
      headerFooterBlocks: plain
        ? []
        : [...(H > 0 ? headerBlocks : []), ...(F > 0 ? footerBlocks : [])].map((b) => placeBand(b, seq)),
      blocks: [],
    }
  }

  const pages = new SectionPages(makePage)
  const dataTables = new Set(blocks.filter((b) => b.kind === 'table' && isDataTable(b)))

  const layoutWidth = (b: BlockRecord): number => {
    if (!isTextBlock(b)) return boxWidth(b)
    if (b.layout === 'float') {
      if (isRotated(b.rotation)) return b.w > 0 ? b.w : autoTextWidth(b)
      return b.w > 0 ? b.w : autoTextWidth(b, Math.max(1, area.paperW - Math.max(0, num(b.x))))
    }
    const x = clamp(num(b.x), area.left, Math.max(area.left, area.paperW - area.right - 1))
    const room = Math.max(1, area.paperW - area.right - x)
    return b.w > 0 ? Math.min(b.w, room) : autoTextWidth(b, room)
  }

  // Rows: body blocks by y (then x). A data table keeps a row of its own, so it
  // can always be spread over pages.
  const body = blocks
    .filter((b) => !isGroup(b) && !b.headerFooterArea)
    .map((b, i) => ({ b, i }))
    .sort((p, q) => num(p.b.y) - num(q.b.y) || num(p.b.x) - num(q.b.x) || p.i - q.i)
    .map((p) => p.b)
  const rows: Row[] = []
  for (const b of body) {
    const dataTable = dataTables.has(b)
    const floating = b.layout === 'float' && !dataTable
    const width = layoutWidth(b)
    const height = blockHeight(b, width)
    const last = rows[rows.length - 1]
    if (!dataTable && last && !last.dataTable && Math.abs(num(b.y) - last.y) <= ROW_TOLERANCE && last.floating === floating) {
      last.h = Math.max(last.h, height)
      last.members.push({ block: b, width })
    } else {
      rows.push({ y: num(b.y), h: height, floating, dataTable, members: [{ block: b, width }] })
    }
  }

  // Flow rows, top to bottom, breaking to a new page where a row does not fit.
  let c = area.top
  let p = area.top
  const bottom = bodyBottom(area)
  for (const row of rows) {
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
    for (const { block, width } of row.members) {
      const hd = Math.min(blockHeight(block, width), z)
      const offset = Math.max(0, Math.min(Math.max(0, z - hd), num(block.y) - row.y))
      const maxX = isTextBlock(block) ? area.paperW - area.right - 1 : area.paperW - area.right - width
      const x = clamp(num(block.x), area.left, Math.max(area.left, maxX))
      pages.page.blocks.push({ block, x, y: y0 + offset, w: Math.max(1, width), h: hd })
    }
    c = y0 + z
    p = row.y + row.h
  }

  // Floating rows go to the page their topmost anchor lies on.
  for (const row of rows) {
    if (!row.floating) continue
    const placed = row.members.map(({ block, width }) => {
      const hd = blockHeight(block, width)
      let anchor = num(block.y)
      if (isRotated(block.rotation)) {
        const a = (rotationOf(block) * Math.PI) / 180
        anchor += (width / 2) * Math.sin(a) + (hd / 2) * (Math.cos(a) - 1)
      }
      return { block, width, hd, anchor }
    })
    const wanted = Math.max(0, Math.floor(Math.min(...placed.map((m) => m.anchor)) / area.paperH))
    if (isCover && wanted > 0) continue
    const k = pages.ensure(wanted)
    for (const { block, width, hd } of placed) {
      let y = num(block.y) - k * area.paperH
      // Past the page limit: keep the block on the last page, where it can be found and moved.
      if (k < wanted) y = clamp(y, 0, Math.max(0, area.paperH - hd))
      pages.pages[k].blocks.push({ block, x: num(block.x), y, w: Math.max(1, width), h: hd })
    }
  }

  pages.ensure(Math.max(pageNames.length, pageProps.length) - 1)
  if (pages.clamped) notes.onClamp?.(sectionIndex)
  return isCover ? pages.pages.slice(0, 1) : pages.pages
}

export { MAX_SECTION_PAGES }
