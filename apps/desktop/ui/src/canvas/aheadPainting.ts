// When the pages ahead of the view are painted. A scroll seldom leaves the page idle, and a page
// first painted as it comes into view holds that frame up; so besides idle time, a frame whose own
// pages left time within its budget paints the next page ahead, and a scroll meets pages painted.

export interface AheadPaintingParts {
  /**
   * Paints the nearest page ahead whose raster is not current; false when every page ahead is
   * current (or none has a canvas yet).
   */
  paintNext: () => boolean
  /** Whether nothing may be painted ahead now (a print renders, pages in view wait for their frame). */
  held: () => boolean
  /** Runs `run` when the page is idle; gives an id for `cancelIdle`. */
  whenIdle: (run: () => void) => number
  cancelIdle: (id: number) => void
  /** What a frame's paints may take before the frame stops (ms). */
  frameBudgetMs: number
}

export interface AheadPainting {
  /**
   * A frame has painted its own pages, taking `spentMs`; `waiting` is whether pages in view still
   * wait for a later frame. With time left and nothing waiting, one page ahead is painted now.
   * Returns whether it was.
   */
  afterFrame(spentMs: number, waiting: boolean): boolean
  /** Paints the pages ahead one at a time in idle time, each in an idle time of its own. */
  schedule(): void
  cancel(): void
}

export function createAheadPainting(parts: AheadPaintingParts): AheadPainting {
  let idle: number | null = null

  function schedule() {
    if (idle !== null || parts.held()) return
    idle = parts.whenIdle(() => {
      idle = null
      if (parts.held()) return
      if (parts.paintNext()) schedule()
    })
  }

  function afterFrame(spentMs: number, waiting: boolean): boolean {
    if (waiting || spentMs >= parts.frameBudgetMs || parts.held()) return false
    return parts.paintNext()
  }

  function cancel() {
    if (idle !== null) parts.cancelIdle(idle)
    idle = null
  }

  return { afterFrame, schedule, cancel }
}
