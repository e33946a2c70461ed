// The option boxes the painter drew on each page: rectangles in page pixels that toggle one option
// of a data chip when pressed. A box of a rotated block is kept in the block's unturned frame
// together with the turn, so a press is turned back before it is compared with the box.

export interface OptionHit {
  x: number
  y: number
  w: number
  h: number
  ref: string
  option: string
  /** The block's rotation in degrees (clockwise on screen) about its top-left corner (page pixels). */
  turn?: { x: number; y: number; deg: number }
}

/** A page pixel in the unturned frame of the hit's block. */
function unturned(hit: OptionHit, x: number, y: number): { x: number; y: number } {
  const turn = hit.turn
  if (!turn || !Number.isFinite(turn.deg) || turn.deg % 360 === 0) return { x, y }
  const a = (-turn.deg * Math.PI) / 180
  const dx = x - turn.x
  const dy = y - turn.y
  return { x: turn.x + dx * Math.cos(a) - dy * Math.sin(a), y: turn.y + dx * Math.sin(a) + dy * Math.cos(a) }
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
    /** The hit under a page pixel (turned with its block); the last painted one wins where boxes overlap. */
    at(pageNo: number, x: number, y: number): OptionHit | null {
      const list = byPage.get(pageNo) ?? []
      for (let i = list.length - 1; i >= 0; i--) {
        const h = list[i]
        const p = unturned(h, x, y)
        if (p.x >= h.x && p.x <= h.x + h.w && p.y >= h.y && p.y <= h.y + h.h) return h
      }
      return null
    },
    /** Drops the hits of pages no longer painted. */
    retain(keep: ReadonlySet<number>): void {
      for (const pageNo of [...byPage.keys()]) if (!keep.has(pageNo)) byPage.delete(pageNo)
    },
  }
}
