import type { PageRecord } from './pageRecord'

/**
 * Most pages one section may get. A block stored far below its page (a `y` of
 * millions of mm) would otherwise create that many pages and make the
 * document impossible to open.
 */
export const MAX_SECTION_PAGES = 2000

/** The pages of one section while it is laid out. */
export class SectionPages {
  readonly pages: PageRecord[] = []
  current = 0
  /** Set when a page beyond the limit was asked for. */
  clamped = false

  constructor(private readonly makePage: (seq: number) => PageRecord) {
    this.pages.push(makePage(0))
  }

  get page(): PageRecord {
    return this.pages[this.current]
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
