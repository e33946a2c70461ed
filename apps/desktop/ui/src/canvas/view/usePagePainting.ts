// Painting the visible pages into their canvases (once a frame at most), pages for a print, and
// blocks as a picture. Painting reads the document; it never changes it.
import { type Ref } from 'vue'
import { pageContext, paintPage, readPagePictures } from '../../painter'
import type { PrintedPage } from '../../editor/io/printDocument'
import { useEditorFieldScope } from '../../editor/data/editorFieldScope'
import { blocksPicture } from '../blockPicture'
import { createPagePainter } from '../pagePainter'
import { noteDraw } from '../drawLog'
import { recordStep } from '../../shell/automationTimes'
import { createPaintMemo } from '../paintMemo'
import { changedBlocks } from '../../editor/members/sectionLayouts'
import type { PageRecord } from '../../layout/pagination/pageRecord'
import { SCROLL_PAD } from './useCanvasViewport'
import { createOptionHits } from '../interaction/optionHits'
import type { PrintSink } from '../printProvider'
import type { SessionView } from '../gestures/pageGesture'
import type { CanvasModel } from './useCanvasModel'
import type { CanvasProps } from './docCanvasTypes'

const NO_PRINTER = '当前环境未提供打印能力'

/**
 * Pages painted in one frame before the rest wait for the next: painting a page takes a good part
 * of a frame, and a scroll that brings several new pages into reach must not hold the frame up for
 * all of them (a page new to the view, which renders on the next frame, ends the frame's share at
 * once). Pages on screen are always painted at once, those in reach below and above wait; a print
 * paints every page at once.
 */
const FRAME_BUDGET_MS = 12

/** Where the web view has no idle callback: how long after a paint the next page ahead is painted. */
const AHEAD_WAIT_MS = 120

export interface PaintingInputs {
  scroller: Ref<HTMLElement | null>
  visible: Ref<number[]>
  /** Pages painted ahead of the visible ones while the page is idle, nearest first. */
  ahead: Ref<number[]>
  sessionView: Ref<SessionView>
  /** The block open for typing: its own view shows it, the raster leaves it out. */
  editingId: () => string | null
}

export function usePagePainting(model: CanvasModel, props: CanvasProps, inputs: PaintingInputs) {
  const { metrics, k, zOf, refTextOf } = model
  const { visible } = inputs
  const fieldScope = useEditorFieldScope()
  const painter = createPagePainter()
  const optionHits = createOptionHits()
  const views = new Map<number, HTMLCanvasElement>()
  const inFieldScope = (paint: () => void) => (fieldScope ? fieldScope.run(paint) : paint())

  function bindView(pageNo: number, el: unknown) {
    if (el instanceof HTMLCanvasElement) views.set(pageNo, el)
    else views.delete(pageNo)
  }

  let frame = 0
  function scheduleDraw() {
    if (frame) return
    frame = requestAnimationFrame(() => {
      frame = 0
      draw()
    })
  }

  /** While a print renders, pages paint as for paper: shapes on the rasters, no fill placeholders. */
  let printMode = false

  /** What each page was last painted from: a page whose inputs are all the same is not painted again. */
  const paintedAs = createPaintMemo((before, next) => changedBlocks(before as PageRecord, next as PageRecord))

  /** Paints every visible page again, changed or not (the scenes were borrowed). */
  function repaint() {
    paintedAs.clear()
    scheduleDraw()
  }

  /**
   * Paints one page again (a picture it asked for arrived): in view on the next frame, ahead of the
   * view in its idle turn. The other pages keep their rasters: a document of photos would otherwise
   * render every page in view again for each picture of a page ahead.
   */
  function repaintPage(pageNo: number) {
    paintedAs.forget(pageNo)
    scheduleDraw()
  }

  /** The visible pages, those nearest the middle of the view first, each with whether it is on screen now. */
  function paintOrder(): { i: number; onScreen: boolean }[] {
    const el = inputs.scroller.value
    if (!el) return visible.value.map((i) => ({ i, onScreen: true }))
    const middle = el.scrollTop + el.clientHeight / 2
    const placed = visible.value.map((i) => {
      const m = metrics.value[i]
      const top = m ? SCROLL_PAD + m.topMm * k.value : Infinity
      const bottom = m ? top + m.page.h * k.value : Infinity
      return { i, onScreen: bottom >= el.scrollTop && top <= el.scrollTop + el.clientHeight, distance: Math.abs((top + bottom) / 2 - middle) }
    })
    return placed.sort((a, b) => a.distance - b.distance)
  }

  /** Paints the page at metrics index `i` unless its raster is current; null when it was current or has no canvas, else whether it rendered now. */
  function paintAt(i: number, printing: boolean, skip: Set<string>, mayDefer: () => boolean): boolean | null | 'later' {
    const page = metrics.value[i]?.page
    const view = page ? views.get(page.pageNo) : undefined
    if (!page || !view) return null
    const pageNo = page.pageNo
    const skipped = [...page.blocks, ...page.headerFooterBlocks].filter((lb) => skip.has(lb.block.id)).map((lb) => lb.block.id).join()
    const paintInputs = { page, view, scale: props.scale, skipped, zOf: zOf.value, refs: props.refs, readonly: !!props.readonly, printing, print: printMode }
    if (paintedAs.current(pageNo, paintInputs, fieldScope?.version.value ?? 0)) return null
    if (mayDefer()) return 'later'
    optionHits.reset(pageNo)
    const optionHit = props.readonly ? undefined : (hit: Parameters<typeof optionHits.add>[1]) => optionHits.add(pageNo, hit)
    // On screen the shape layer draws shapes; a print has no layer, so the rasters carry them. Chips,
    // bound blocks and empty function results are painted with the editor's own fields.
    const devicePx = printMode ? undefined : 1 / (window.devicePixelRatio || 1)
    const paint = () => painter.paint(page, view, props.scale, { scheduleDraw: () => repaintPage(pageNo), zOf: zOf.value, refTextOf, fieldMap: (props.dataFields as never) ?? null, optionHit, devicePx }, { skip, shapes: printing, print: printMode })
    const reads = fieldScope?.reads() ?? 0
    const renderedNow = fieldScope ? fieldScope.run(paint) : paint()
    paintedAs.note(pageNo, paintInputs, fieldScope && fieldScope.reads() !== reads ? fieldScope.version.value : null)
    return renderedNow
  }

  function skippedIds(): Set<string> {
    const skip = new Set(inputs.sessionView.value.dragged)
    const editing = inputs.editingId()
    if (editing) skip.add(editing)
    return skip
  }

  function draw(printing = printMode) {
    const started = performance.now()
    const painted: number[] = []
    let paintedOnScreen = 0
    const skip = skippedIds()
    let deferred = false
    for (const { i, onScreen } of printing ? visible.value.map((i) => ({ i, onScreen: true })) : paintOrder()) {
      const mayDefer = () => !printing && !onScreen && painted.length > 0 && (deferred || performance.now() - started > FRAME_BUDGET_MS)
      const result = paintAt(i, printing, skip, mayDefer)
      if (result === null) continue
      if (result === 'later') {
        scheduleDraw()
        break
      }
      // A page new to the view renders on the next frame, whatever this frame has left.
      if (!result) deferred = true
      painted.push(metrics.value[i].page.pageNo)
      if (onScreen && !printing) paintedOnScreen++
    }
    if (painted.length > 0) {
      const ended = performance.now()
      noteDraw(painted, started, ended, paintedOnScreen)
      recordStep('paint:view', started, ended, { pages: painted.length })
    }
    if (!printing) scheduleAhead()
  }

  // Pages ahead of the view are painted one at a time while the page has nothing else to do, so
  // that a scroll finds them painted; each waits for the next idle time. The pictures of all of
  // them are asked for in the first turn, together: each page then finds its pictures' bytes at
  // hand when its turn comes, and its scene has them decoded away from the page's thread while the
  // next pages are painted, instead of each page reading its own in turn.
  let idle: number | null = null
  const whenIdle = (run: () => void): number =>
    typeof requestIdleCallback === 'function' ? requestIdleCallback(run) : window.setTimeout(run, AHEAD_WAIT_MS)
  const cancelIdle = (id: number) => (typeof cancelIdleCallback === 'function' ? cancelIdleCallback(id) : window.clearTimeout(id))

  function scheduleAhead() {
    if (idle !== null || printMode || inputs.ahead.value.length === 0) return
    idle = whenIdle(() => {
      idle = null
      // Pages in view waiting for their frame come first.
      if (frame || printMode) return
      const started = performance.now()
      const skip = skippedIds()
      for (const i of inputs.ahead.value) {
        const page = metrics.value[i]?.page
        if (page) readPagePictures(page)
      }
      for (const i of inputs.ahead.value) {
        const result = paintAt(i, false, skip, () => false)
        if (result === null) continue
        const ended = performance.now()
        noteDraw([metrics.value[i].page.pageNo], started, ended)
        recordStep('paint:ahead', started, ended, { pages: 1 })
        scheduleAhead()
        return
      }
    })
  }

  /** Pages no longer near the viewport give up their paint. */
  function retain(kept: Set<number>) {
    painter.retain(kept)
    optionHits.retain(kept)
    paintedAs.retain(kept)
  }

  function drawAllPages() {
    visible.value = metrics.value.map((_, i) => i)
    draw(true)
  }

  /**
   * The blocks as a PNG data URL (null when no page shows any of them). Normal painting is asked for
   * again afterwards, also when the picture fails.
   */
  async function exportBlocksAsImage(ids: string[]): Promise<string | null> {
    try {
      return await blocksPicture(props.pages, ids, props.scale, { zOf: zOf.value, refTextOf, fieldMap: (props.dataFields as never) ?? null })
    } finally {
      repaint()
    }
  }

  /** Every page as SVG for printing, through the print provider (to `sink` when given); normal painting resumes afterwards. */
  async function renderPrintSvg(sink?: PrintSink): Promise<PrintedPage[]> {
    const provider = props.printSvg
    if (!provider) throw new Error(NO_PRINTER)
    printMode = true
    try {
      const scale = props.scale
      const parts = { zOf: zOf.value, refTextOf, fieldMap: (props.dataFields as never) ?? null }
      return await provider({
        pageApps: () => painter.apps(),
        metrics: metrics.value,
        mmToPx: (mm) => mm * k.value,
        drawAllPages,
        scheduleDraw: repaint,
        paintPrintPage: (page, scene) => inFieldScope(() => paintPage(scene, page, pageContext(scale, { ...parts, scheduleDraw: () => {} }), { shapes: true, print: true })),
      }, sink)
    } finally {
      printMode = false
      repaint()
    }
  }

  function destroy() {
    if (frame) cancelAnimationFrame(frame)
    if (idle !== null) cancelIdle(idle)
    idle = null
    painter.destroyAll()
  }

  return { optionHits, bindView, scheduleDraw, retain, drawAllPages, exportBlocksAsImage, renderPrintSvg, destroy }
}
