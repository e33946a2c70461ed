// The print provider that renders pages as vector SVG in batches: each page is painted in print
// mode into a recording scene and written as SVG. No page raster is made; between batches the page
// gets a frame to stay responsive and the progress is told.
// Given a print sink, each batch is handed to it as soon as it is rendered and not kept, and each
// distinct picture is handed over once and named by the reference it gives back, so the memory of
// a print stays that of one batch. Without one, the pages come back together, pictures inlined as
// data addresses on every page that shows them.
import type { PageRecord } from '../layout/pagination/pageRecord'
import type { PrintCanvas, PrintProvider, PrintSink } from '../canvas/printProvider'
import type { PrintedPage } from '../editor/io/printDocument'
import { RecordingScene } from '../painter'
import { imageUrlsOf, svgPage, svgPageLayers, type SvgPageDeps } from '../painter/svgPage'

export interface PrintProgress {
  /** `done` of `total` pages are rendered. */
  update(done: number, total: number): void
  close(): void
}

export interface PrintPagesDeps {
  layoutText: SvgPageDeps['layoutText']
  /** The language of the pages' text (the page's own). */
  lang?: string
  /** Waits until the pictures the page shows are ready to paint. */
  preparePictures: (page: PageRecord) => Promise<void>
  /** A picture address as a data address (empty when it cannot be read). */
  inline: (url: string) => Promise<string>
  /** The bytes behind a picture address (null when it cannot be read). */
  pictureBlob: (url: string) => Promise<Blob | null>
  showProgress: (total: number) => PrintProgress
  /** Lets the page breathe between batches. */
  pause: () => Promise<void>
  batchSize?: number
}

export const PRINT_BATCH = 10

export function createPrintPages(deps: PrintPagesDeps): PrintProvider {
  return async (canvas: PrintCanvas, sink?: PrintSink): Promise<PrintedPage[]> => {
    const pages = canvas.metrics.map((m) => m.page)
    if (pages.length === 0) return []
    const batch = Math.max(1, deps.batchSize ?? PRINT_BATCH)
    const progress = deps.showProgress(pages.length)
    // A picture address to its data address, or to the sink's reference: once per print.
    const named = new Map<string, string>()
    const name = async (url: string) => {
      if (named.has(url)) return
      if (!sink) return void named.set(url, await deps.inline(url))
      const blob = await deps.pictureBlob(url)
      named.set(url, blob ? await sink.picture(blob) : '')
    }
    const nameOf = (url: string) => named.get(url) ?? ''
    const out: PrintedPage[] = []
    try {
      for (let start = 0; start < pages.length; start += batch) {
        const part = pages.slice(start, start + batch)
        await Promise.all(part.map((page) => deps.preparePictures(page)))
        const rendered: PrintedPage[] = []
        for (const page of part) {
          const scene = new RecordingScene()
          canvas.paintPrintPage(page, scene)
          for (const url of imageUrlsOf(scene.nodes)) await name(url)
          const width = canvas.mmToPx(page.w)
          const height = canvas.mmToPx(page.h)
          if (sink) {
            rendered.push({ svg: '', width, height, layers: svgPageLayers(scene.nodes, width, height, { layoutText: deps.layoutText, hrefOf: () => '', lang: deps.lang }, nameOf) })
          } else {
            rendered.push({ svg: svgPage(scene.nodes, width, height, { layoutText: deps.layoutText, hrefOf: nameOf, lang: deps.lang }, `p${page.pageNo}-`), width, height })
          }
        }
        if (sink) await sink.add(rendered)
        else out.push(...rendered)
        progress.update(Math.min(start + batch, pages.length), pages.length)
        await deps.pause()
      }
      return out
    } finally {
      progress.close()
    }
  }
}
