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
}

let record: DrawRecord = { count: 0, at: 0, ms: 0, pages: [] }

export function noteDraw(pages: number[], started: number, ended: number): void {
  record = { count: record.count + 1, at: ended, ms: ended - started, pages }
}

export const lastDraw = (): DrawRecord => record
