import type { BlockRecord } from '../../model/types'

/** One row of a data-table slice. */
export interface TableSliceRow {
  /** One text per column. */
  cells: string[]
  /** First grid row it occupies. */
  at: number
  /** Grid rows occupied. */
  span: number
}

/** The piece of a data table shown on one page. */
export interface TableSlice {
  /** Design row heights of the table, mm. */
  gridHeights: number[]
  /** Grid rows taken by the header row. */
  headerSpan: number
  rows: TableSliceRow[]
}

/** A block placed on a page, its box page-local in mm. */
export interface LaidOutBlock {
  /** The model block after bind resolution. */
  block: BlockRecord
  x: number
  y: number
  w: number
  h: number
  tableSlice?: TableSlice
  /** Header and footer blocks: "<section index>:<seq>". */
  pageRef?: string
  /** Header and footer text blocks: the text with page tokens replaced. */
  displayText?: string
  /** Added by the editor for fill places. */
  placeClip?: unknown
}

/** One laid-out page. */
export interface PageRecord {
  section: number
  seq: number
  pageNo: number
  paper: string
  w: number
  h: number
  marginTop: number
  marginRight: number
  marginBottom: number
  marginLeft: number
  headerH: number
  footerH: number
  header: string
  footer: string
  headerFooterBlocks: LaidOutBlock[]
  blocks: LaidOutBlock[]
}

export interface PaginationResult {
  pages: PageRecord[]
  /** Per section, the index in `pages` of its first page. */
  sectionStart: number[]
  /** Problems met while laying out (the document itself is left unchanged). */
  warnings?: string[]
}
