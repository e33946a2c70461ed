// The option boxes the painter drew on each page: rectangles in page pixels that toggle one option
// of a data chip when pressed.

export interface OptionHit {
  x: number
  y: number
  w: number
  h: number
  ref: string
  option: string
}

export function createOptionHits() {
  const byPage = new Map<number, OptionHit[]>()
  return {
    /** Forgets the hits of a page before it is painted again. */
    reset(pageNo: number): void {
      byPage.set(pageNo, [])
    },
    add(pageNo: number, hit: OptionHit): void {
      if (!hit || typeof hit.ref !== 'string' || !hit.ref || typeof hit.option !== 'string') return
      const list = byPage.get(pageNo)
      if (list) list.push(hit)
      else byPage.set(pageNo, [hit])
    },
    /** The hit under a page pixel; the last painted one wins where boxes overlap. */
    at(pageNo: number, x: number, y: number): OptionHit | null {
      const list = byPage.get(pageNo) ?? []
      for (let i = list.length - 1; i >= 0; i--) {
        const h = list[i]
        if (x >= h.x && x <= h.x + h.w && y >= h.y && y <= h.y + h.h) return h
      }
      return null
    },
    /** Drops the hits of pages no longer painted. */
    retain(keep: ReadonlySet<number>): void {
      for (const pageNo of [...byPage.keys()]) if (!keep.has(pageNo)) byPage.delete(pageNo)
    },
  }
}
