// When the page canvases last painted: the page numbers of the last paint and the time it ended
// (performance.now()). A benchmark of the running app reads it under automation to tell when
// every visible page has been painted; keeping the record costs one object per paint.

export interface DrawRecord {
  /** Paints so far, over every editor of the window. */
  count: number
  /** When the last paint ended, ms on the page's clock. */
  at: number
  /** How long the last paint took, ms. */
  ms: number
  /** The pages it painted. */
  pages: number[]
  /**
   * Pages painted so far while they were on screen: a scroll that finds the pages coming into
   * view painted ahead adds none.
   */
  onScreen: number
}

let record: DrawRecord = { count: 0, at: 0, ms: 0, pages: [], onScreen: 0 }

/** A paint of `pages` has ended; `onScreen` of them were on screen as they were painted. */
export function noteDraw(pages: number[], started: number, ended: number, onScreen = 0): void {
  record = { count: record.count + 1, at: ended, ms: ended - started, pages, onScreen: record.onScreen + onScreen }
}

export const lastDraw = (): DrawRecord => record
