// What a document read from a file may hold, judged from its MessagePack bytes before they are decoded,
// normalised or laid out: a small file of a hundred thousand empty sections would otherwise take the
// web process to many gigabytes before anything could be said. The bounds stand far above any real
// process document (hundreds of pages, a few dozen drawings and pictures, tens of thousands of table
// cells) and each refusal names its bound.
import { MsgpackCursor, TruncatedMsgpack } from '../codec/msgpackScan'
import { MAX_SECTION_PAGES } from '../layout/pagination/sectionPages'
import { PAPERS } from '../model/papers'

export const DOCUMENT_LIMITS = {
  sections: 10_000,
  /**
   * Pages of all sections together, at least: those a section names (its page names, ids and
   * attribute values) and those its lowest block reaches on the tallest paper.
   */
  pages: 20_000,
  /** Blocks of all sections together. */
  blocks: 200_000,
  /** Cells of all tables together. */
  cells: 1_000_000,
} as const

export type DocumentLimit = keyof typeof DOCUMENT_LIMITS

export const DOCUMENT_LIMIT_SENTENCES: Record<DocumentLimit, string> = {
  sections: `文档的节数超过上限 ${DOCUMENT_LIMITS.sections} 节，无法打开。`,
  pages: `文档的页数超过上限 ${DOCUMENT_LIMITS.pages} 页，无法打开。`,
  blocks: `文档的内容块数超过上限 ${DOCUMENT_LIMITS.blocks} 个，无法打开。`,
  cells: `文档的表格单元格数超过上限 ${DOCUMENT_LIMITS.cells} 个，无法打开。`,
}

export interface DocumentCounts {
  sections: number
  pages: number
  blocks: number
  cells: number
}

class PastLimit extends Error {
  constructor(readonly limit: DocumentLimit) {
    super(DOCUMENT_LIMIT_SENTENCES[limit])
  }
}

const SECTION_PAGE_LISTS = new Set(['pageNames', 'pageIds', 'pageProps'])
const TALLEST_PAPER = Math.max(...Object.values(PAPERS).map((paper) => paper.height))

/** The fewest pages a block at `y` (mm below its section's start) puts its section on. */
const pagesReached = (y: number) => (Number.isFinite(y) && y > 0 ? Math.min(MAX_SECTION_PAGES, Math.floor(y / TALLEST_PAPER) + 1) : 0)

/**
 * Counts a document record's sections, named pages, blocks and table cells from its bytes, stopping at
 * the first count past `limits` (its name is then `over`). Bytes that are no document record count as
 * empty; bytes cut short count what came before: the decoder names what is wrong with them.
 */
export function countDocument(bytes: Uint8Array, limits: Record<DocumentLimit, number> = DOCUMENT_LIMITS): DocumentCounts & { over: DocumentLimit | null } {
  const counts: DocumentCounts = { sections: 0, pages: 0, blocks: 0, cells: 0 }
  const add = (limit: DocumentLimit, count: number) => {
    counts[limit] += count
    if (counts[limit] > limits[limit]) throw new PastLimit(limit)
  }
  const cursor = new MsgpackCursor(bytes)

  /** Counts a block's cells and gives its `y` (0 when it has none). */
  const block = (): number => {
    const head = cursor.head()
    if (head.kind !== 'map') {
      cursor.passRest(head)
      return 0
    }
    let y = 0
    for (let i = 0; i < head.length; i++) {
      const key = cursor.key()
      if (key === 'y') {
        y = cursor.number() ?? 0
        continue
      }
      if (key !== 'rows') {
        cursor.passValues(1)
        continue
      }
      const rows = cursor.head()
      if (rows.kind !== 'array') {
        cursor.passRest(rows)
        continue
      }
      for (let r = 0; r < rows.length; r++) {
        const row = cursor.head()
        if (row.kind === 'array') add('cells', row.length)
        cursor.passRest(row)
      }
    }
    return y
  }

  const section = () => {
    const head = cursor.head()
    if (head.kind !== 'map') return cursor.passRest(head)
    let pages = 0
    for (let i = 0; i < head.length; i++) {
      const key = cursor.key()
      if (key === 'blocks') {
        const blocks = cursor.head()
        if (blocks.kind !== 'array') {
          cursor.passRest(blocks)
          continue
        }
        add('blocks', blocks.length)
        for (let b = 0; b < blocks.length; b++) pages = Math.max(pages, pagesReached(block()))
      } else if (key !== null && SECTION_PAGE_LISTS.has(key)) {
        const list = cursor.head()
        if (list.kind === 'array') pages = Math.max(pages, list.length)
        cursor.passRest(list)
      } else {
        cursor.passValues(1)
      }
    }
    add('pages', pages)
  }

  try {
    const top = cursor.head()
    if (top.kind !== 'map') return { ...counts, over: null }
    for (let i = 0; i < top.length; i++) {
      if (cursor.key() !== 'pages') {
        cursor.passValues(1)
        continue
      }
      const sections = cursor.head()
      if (sections.kind !== 'array') {
        cursor.passRest(sections)
        continue
      }
      add('sections', sections.length)
      for (let s = 0; s < sections.length; s++) section()
    }
  } catch (error) {
    if (error instanceof PastLimit) return { ...counts, over: error.limit }
    if (!(error instanceof TruncatedMsgpack)) throw error
  }
  return { ...counts, over: null }
}

/** Throws the sentence of the first bound the document's bytes pass. */
export function checkDocumentLimits(bytes: Uint8Array): void {
  const { over } = countDocument(bytes)
  if (over) throw new Error(DOCUMENT_LIMIT_SENTENCES[over])
}
