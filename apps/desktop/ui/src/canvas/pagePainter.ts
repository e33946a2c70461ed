// One raster scene per visible page, painted with the page painter, on the canvas the caller keeps
// in the page; scenes of pages that scroll away are destroyed and rebuilt when they return, and a
// zoom change resizes a scene in place.
import { ImageManager, Leafer, RenderEvent, Resource, Run } from 'leafer-ui'
import type { PageRecord } from '../layout/pagination/pageRecord'
import { pageContext, paintPage, type PaintContext, type PaintOptions } from '../painter'
import { LeaferScene } from '../painter/leaferScene'
import { pxPerMm } from './canvasUnits'
import { reportSize, watchLife } from '../shell/lifeProbe'
import { recordStep, recordingTimes } from '../shell/automationTimes'

// The scene graph's own lists, which outlive the scenes made here.
reportSize('scene graph apps', () => Leafer.list.length)
reportSize('scene graph resources', () => Object.keys(Resource.map).length)
reportSize('scene graph recycled pictures', () => ImageManager.recycledList.length)
reportSize('scene graph timing records', () => Object.keys(Run.idMap).length)

/**
 * The scene graph times each layout and render under a new number and, when the run ends, sets its
 * records to undefined without removing them: about 700 a minute of scrolling, for the life of the
 * window. The finished ones are removed; a run still going keeps its records.
 */
function forgetFinishedRuns() {
  const { idMap, nameMap } = Run as unknown as { idMap: Record<string, unknown>; nameMap: Record<string, unknown> }
  for (const id of Object.keys(idMap)) {
    if (idMap[id] !== undefined) continue
    delete idMap[id]
    if (nameMap[id] === undefined) delete nameMap[id]
  }
}

interface PageApp {
  app: Leafer
  scene: LeaferScene
  w: number
  h: number
  view: HTMLCanvasElement
}

/** Under automation, each render of the page's scene (where its pictures are drawn) is recorded. */
function timeRenders(app: Leafer, pageNo: number) {
  let started = 0
  app.on(RenderEvent.START, () => (started = performance.now()))
  app.on(RenderEvent.END, () => {
    if (started) recordStep('paint:scene', started, performance.now(), { page: pageNo })
    started = 0
  })
}

export function createPagePainter() {
  const apps = new Map<number, PageApp>()

  function ensure(pageNo: number, view: HTMLCanvasElement, w: number, h: number): PageApp {
    const found = apps.get(pageNo)
    if (found && found.view === view) {
      // A new size (a zoom change) resizes the app in place. Replacing it would lose the canvas:
      // the scene graph takes its canvas out of the page when it is destroyed, and the new app
      // would then paint on an element nobody sees.
      if (found.w !== w || found.h !== h) {
        found.app.resize({ width: w, height: h, pixelRatio: 2 })
        found.w = w
        found.h = h
      }
      return found
    }
    // Another canvas for the page: the caller has made a new one, so the old app goes.
    if (found) drop(pageNo)
    const app = new Leafer({ view, width: w, height: h, pixelRatio: 2, start: true })
    const entry = { app, scene: new LeaferScene(app), w, h, view }
    apps.set(pageNo, entry)
    watchLife('scene graph app', app)
    if (recordingTimes()) timeRenders(app, pageNo)
    return entry
  }

  function drop(pageNo: number) {
    const entry = apps.get(pageNo)
    if (!entry) return
    entry.scene.destroy()
    entry.app.destroy()
    apps.delete(pageNo)
    // The raster goes now, not when the web view collects the element: a page at pixel ratio 2
    // holds some 14 MB, and after a tab closed the web view was seen keeping 600 MB of such
    // canvases until some later collection. The scene graph takes the canvas out of the page on
    // its destruction, so nobody shows it again.
    entry.view.width = 0
    entry.view.height = 0
    forgetFinishedRuns()
  }

  /** Paints the page on its scene; true when it was also rendered now, false when it renders on the next frame. */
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
    // A scene whose view is ready is rendered now, so the caller can tell what the page cost; a new
    // one renders on the scene graph's own next frame.
    const now = (entry.app as unknown as { viewReady?: boolean }).viewReady === true
    entry.app.forceRender(undefined, now)
    return now
  }

  /** Destroys the scenes of every page not in `keep`. */
  function retain(keep: ReadonlySet<number>) {
    for (const pageNo of [...apps.keys()]) if (!keep.has(pageNo)) drop(pageNo)
  }

  return {
    paint,
    retain,
    destroyAll: () => retain(new Set()),
    painted: () => [...apps.keys()],
    /** The scene-graph app of every painted page, by page number. */
    apps: (): ReadonlyMap<number, Leafer> => new Map([...apps].map(([pageNo, entry]) => [pageNo, entry.app])),
  }
}
