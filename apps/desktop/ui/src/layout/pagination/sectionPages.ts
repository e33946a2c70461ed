import type { LaidOutBlock, PageRecord } from './pageRecord'

/**
 * Most pages one section may get. A block stored far below its page (a `y` of
 * millions of mm) would otherwise create that many pages and make the
 * document impossible to open.
 */
export const MAX_SECTION_PAGES = 2000

/** A block placed by the flow, in the order the flow placed it. */
export interface FlowPlacement {
  seq: number
  laid: LaidOutBlock
}

/** Where the flow stands between two rows: enough to go on from there without the rows before. */
export interface FlowPoint {
  /** The flow cursor and the bottom of the last row in stored coordinates, mm. */
  c: number
  p: number
  current: number
  pageCount: number
  clamped: boolean
  /** The current page holds a block already. */
  filled: boolean
  /** Placements made so far. */
  placed: number
}

/** The pages of one section while it is laid out. */
export class SectionPages {
  readonly pages: PageRecord[] = []
  current = 0
  /** Set when a page beyond the limit was asked for. */
  clamped = false
  /** Every block the flow placed, in order. */
  readonly log: FlowPlacement[] = []

  constructor(private readonly makePage: (seq: number) => PageRecord) {
    this.pages.push(makePage(0))
  }

  /**
   * The pages as they stood at `point` of an earlier flow whose placements were `log`: the
   * blocks placed before it are put back on their pages, not laid out again.
   */
  static resume(makePage: (seq: number) => PageRecord, point: FlowPoint, log: readonly FlowPlacement[]): SectionPages {
    const pages = new SectionPages(makePage)
    pages.ensure(point.pageCount - 1)
    pages.replay(log, 0, point.placed)
    pages.current = point.current
    pages.clamped = point.clamped
    return pages
  }

  get page(): PageRecord {
    return this.pages[this.current]
  }

  /** Where the flow stands now, with its cursor `c` and last row bottom `p`. */
  point(c: number, p: number): FlowPoint {
    return { c, p, current: this.current, pageCount: this.pages.length, clamped: this.clamped, filled: this.page.blocks.length > 0, placed: this.log.length }
  }

  /** Places a block of the flow on the current page. */
  place(laid: LaidOutBlock): void {
    this.put(this.current, laid)
  }

  /** Puts the placements `log[from..to)` of an earlier flow back on their pages (which must exist). */
  replay(log: readonly FlowPlacement[], from: number, to = log.length): void {
    for (let i = from; i < to; i++) this.put(log[i].seq, log[i].laid)
  }

  private put(seq: number, laid: LaidOutBlock): void {
    this.pages[seq].blocks.push(laid)
    this.log.push({ seq, laid })
  }

  /** Appends a page after the last one and makes it current (the last page when at the limit). */
  startPage(): PageRecord {
    if (this.pages.length >= MAX_SECTION_PAGES) {
      this.clamped = true
      this.current = this.pages.length - 1
    } else {
      this.pages.push(this.makePage(this.pages.length))
      this.current = this.pages.length - 1
    }
    return this.page
  }

  /** Creates pages up to index k (clamped to the limit) and returns the index reached. */
  ensure(k: number): number {
    const target = Math.min(k, MAX_SECTION_PAGES - 1)
    if (target < k) this.clamped = true
    while (this.pages.length <= target) this.pages.push(this.makePage(this.pages.length))
    return target
  }
}
