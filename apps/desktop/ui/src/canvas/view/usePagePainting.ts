// Painting the visible pages into their canvases (once a frame at most), pages for a print, and
// blocks as a picture. Painting reads the document; it never changes it.
import { type Ref } from 'vue'
import { pageContext, paintPage } from '../../painter'
import type { PrintedPage } from '../../editor/io/printDocument'
import { useEditorFieldScope } from '../../editor/data/editorFieldScope'
import { blocksPicture } from '../blockPicture'
import { createPagePainter } from '../pagePainter'
import { createOptionHits } from '../interaction/optionHits'
import type { PrintSink } from '../printProvider'
import type { SessionView } from '../gestures/pageGesture'
import type { CanvasModel } from './useCanvasModel'
import type { CanvasProps } from './docCanvasTypes'

const NO_PRINTER = '当前环境未提供打印能力'

export interface PaintingInputs {
  visible: Ref<number[]>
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

  function draw(printing = printMode) {
    const skip = new Set(inputs.sessionView.value.dragged)
    const editing = inputs.editingId()
    if (editing) skip.add(editing)
    for (const i of visible.value) {
      const page = metrics.value[i]?.page
      const view = page ? views.get(page.pageNo) : undefined
      if (!page || !view) continue
      const pageNo = page.pageNo
      optionHits.reset(pageNo)
      const optionHit = props.readonly ? undefined : (hit: Parameters<typeof optionHits.add>[1]) => optionHits.add(pageNo, hit)
      // On screen the shape layer draws shapes; a print has no layer, so the rasters carry them. Chips,
      // bound blocks and empty function results are painted with the editor's own fields.
      inFieldScope(() => painter.paint(page, view, props.scale, { scheduleDraw, zOf: zOf.value, refTextOf, fieldMap: (props.dataFields as never) ?? null, optionHit }, { skip, shapes: printing, print: printMode }))
    }
  }

  /** Pages no longer near the viewport give up their paint. */
  function retain(kept: Set<number>) {
    painter.retain(kept)
    optionHits.retain(kept)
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
      scheduleDraw()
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
        scheduleDraw,
        paintPrintPage: (page, scene) => inFieldScope(() => paintPage(scene, page, pageContext(scale, { ...parts, scheduleDraw: () => {} }), { shapes: true, print: true })),
      }, sink)
    } finally {
      printMode = false
      scheduleDraw()
    }
  }

  function destroy() {
    if (frame) cancelAnimationFrame(frame)
    painter.destroyAll()
  }

  return { optionHits, bindView, scheduleDraw, retain, drawAllPages, exportBlocksAsImage, renderPrintSvg, destroy }
}
