// The painting surfaces of the thumbnail pane. Scroll checks run once per animation frame; a
// change of the pages or of the tile width repaints everything 150 ms after the last change.
import type { PageRecord } from '../layout/pagination/pageRecord'
import type { createPagePainter } from '../canvas/pagePainter'
import type { PaintContext } from '../painter'
import { tilesToPaint, type TileRect } from './thumbWindow'

const PX_PER_MM = 96 / 25.4
export const REPAINT_DELAY = 150

export interface ThumbView {
  /** The scroll position and visible height of the list. */
  viewport(): { scrollTop: number; height: number } | null
  /** The tiles with their places in the list. */
  tiles(): TileRect[]
  canvasOf(pageNo: number): HTMLCanvasElement | null
  pageOf(pageNo: number): PageRecord | undefined
  width(): number
  /** Painter parts besides the redraw request (z order, reference texts, data fields). */
  parts(): Partial<PaintContext>
  /** Makes the surfaces of these pages exist (a view may create them after the next render). */
  show?(pageNos: ReadonlySet<number>): Promise<void> | void
}

/** What the pane needs of the page painter. */
type PagePainter = ReturnType<typeof createPagePainter>
/** The page painter's surfaces as the thumbnails use them (whether a paint rendered at once does not matter here). */
export type ThumbSurfaces = Pick<PagePainter, 'retain' | 'destroyAll' | 'painted'> & { paint(...args: Parameters<PagePainter['paint']>): unknown }

export interface ThumbScheduler {
  frame(run: () => void): unknown
  later(run: () => void, ms: number): unknown
  cancelLater(handle: unknown): void
}

const browserScheduler: ThumbScheduler = {
  frame: (run) => (typeof requestAnimationFrame === 'function' ? requestAnimationFrame(run) : setTimeout(run, 16)),
  later: (run, ms) => setTimeout(run, ms),
  cancelLater: (handle) => clearTimeout(handle as ReturnType<typeof setTimeout>),
}

export function createThumbPainter(view: ThumbView, painter: ThumbSurfaces, scheduler: ThumbScheduler = browserScheduler) {
  const shown = new Set<number>()
  let framePending = false
  let repaint: unknown = null
  let stopped = false

  function paintOne(pageNo: number) {
    const page = view.pageOf(pageNo)
    const canvas = view.canvasOf(pageNo)
    if (!page || !canvas) return
    const scale = view.width() / (Math.max(1, page.w) * PX_PER_MM)
    // Thumbnails have no shape layer over them: the painter draws the shapes itself.
    painter.paint(page, canvas, scale, { ...view.parts(), scheduleDraw: () => changed() }, { minBandWidth: 4, shapes: true })
    shown.add(pageNo)
  }

  /** Paints the tiles near the view that have no surface yet and drops the ones far away. */
  async function check() {
    if (stopped) return
    const vp = view.viewport()
    if (!vp) return
    const keep = tilesToPaint(view.tiles(), vp)
    painter.retain(keep)
    for (const pageNo of [...shown]) if (!keep.has(pageNo)) shown.delete(pageNo)
    const ready = view.show?.(keep)
    if (ready) await ready
    if (stopped) return
    for (const pageNo of keep) if (!shown.has(pageNo)) paintOne(pageNo)
  }

  function scrolled() {
    if (framePending || stopped) return
    framePending = true
    scheduler.frame(() => {
      framePending = false
      void check()
    })
  }

  /** Pages or tile width changed: every surface is thrown away and the visible ones painted again. */
  function changed() {
    if (stopped) return
    if (repaint !== null) scheduler.cancelLater(repaint)
    repaint = scheduler.later(() => {
      repaint = null
      repaintAll()
    }, REPAINT_DELAY)
  }

  // The scene graph takes its canvas with it when destroyed: the view first lets the old
  // surfaces go, then makes fresh ones for the tiles in view.
  async function repaintAll(): Promise<void> {
    painter.destroyAll()
    shown.clear()
    const cleared = view.show?.(new Set())
    if (cleared) await cleared
    return check()
  }

  return {
    scrolled,
    changed,
    repaintAll,
    check,
    /** Page numbers that hold a painting surface. */
    painted: () => painter.painted(),
    destroy() {
      stopped = true
      if (repaint !== null) scheduler.cancelLater(repaint)
      painter.destroyAll()
      shown.clear()
    },
  }
}
