// One raster scene per visible page, painted with the page painter; scenes of pages that scroll
// away are destroyed and rebuilt when they return.
import { Leafer } from 'leafer-ui'
import type { PageRecord } from '../layout/pagination/pageRecord'
import { pageContext, paintPage, type PaintContext, type PaintOptions } from '../painter'
import { LeaferScene } from '../painter/leaferScene'
import { pxPerMm } from './canvasUnits'

interface PageApp {
  app: Leafer
  scene: LeaferScene
  w: number
  h: number
  view: HTMLCanvasElement
}

export function createPagePainter() {
  const apps = new Map<number, PageApp>()

  function ensure(pageNo: number, view: HTMLCanvasElement, w: number, h: number): PageApp {
    const found = apps.get(pageNo)
    if (found && found.w === w && found.h === h && found.view === view) return found
    if (found) drop(pageNo)
    const app = new Leafer({ view, width: w, height: h, pixelRatio: 2, start: true })
    const entry = { app, scene: new LeaferScene(app), w, h, view }
    apps.set(pageNo, entry)
    return entry
  }

  function drop(pageNo: number) {
    const entry = apps.get(pageNo)
    if (!entry) return
    entry.scene.destroy()
    entry.app.destroy()
    apps.delete(pageNo)
  }

  function paint(
    page: PageRecord,
    view: HTMLCanvasElement,
    scale: number,
    parts: Partial<PaintContext> & Pick<PaintContext, 'scheduleDraw'>,
    options: PaintOptions = {},
  ) {
    const k = pxPerMm(scale)
    const entry = ensure(page.pageNo, view, Math.max(1, Math.round(page.w * k)), Math.max(1, Math.round(page.h * k)))
    entry.scene.clear()
    paintPage(entry.scene, page, pageContext(scale, parts), options)
    entry.app.forceRender()
  }

  /** Destroys the scenes of every page not in `keep`. */
  function retain(keep: ReadonlySet<number>) {
    for (const pageNo of [...apps.keys()]) if (!keep.has(pageNo)) drop(pageNo)
  }

  return { paint, retain, destroyAll: () => retain(new Set()), painted: () => [...apps.keys()] }
}
