/**
 * A page the view was sent to stays the current page while the view glides there. The smooth scroll
 * passes other pages on its way, and taking each of them as current would let a command given
 * meanwhile ("insert a blank page before the current one") act on a page the user never chose.
 *
 * The hold ends when the scroll arrives (or stops where it can go no further), when it moves away
 * from the goal (the user scrolled), or after `limitMs`, so a glide the view never finishes cannot
 * pin the page for good.
 */
export interface PageGlide {
  /** The view starts gliding to `pageNo`, whose top lies at `top` px. */
  start(pageNo: number, top: number): void
  /** The page to keep as current at this scroll position, or null when the hold has ended. */
  held(scrollTop: number, maxScrollTop: number): number | null
}

export function createPageGlide(now: () => number = () => performance.now(), limitMs = 1500): PageGlide {
  let glide: { pageNo: number; top: number; since: number; distance: number } | null = null
  return {
    start(pageNo, top) {
      glide = { pageNo, top, since: now(), distance: Number.POSITIVE_INFINITY }
    },
    held(scrollTop, maxScrollTop) {
      if (!glide) return null
      const goal = Math.min(Math.max(0, glide.top), Math.max(0, maxScrollTop))
      const distance = Math.abs(scrollTop - goal)
      if (distance <= 1 || distance > glide.distance + 1 || now() - glide.since > limitMs) {
        glide = null
        return null
      }
      glide.distance = Math.min(glide.distance, distance)
      return glide.pageNo
    },
  }
}
