// The print provider that renders pages as vector SVG in batches: each page is painted in print
// mode into a recording scene and written as SVG, its pictures inlined as data addresses. No page
// raster is made, so the memory of a print grows with the SVG text, not with the page count times
// a raster; between batches the page gets a frame to stay responsive and the progress is told.
import type { PageRecord } from '../layout/pagination/pageRecord'
import type { PrintCanvas, PrintProvider } from '../canvas/printProvider'
import type { PrintedPage } from '../editor/io/printDocument'
import { RecordingScene } from '../painter'
import { imageUrlsOf, svgPage, type SvgPageDeps } from '../painter/svgPage'

export interface PrintProgress {
  /** `done` of `total` pages are rendered. */
  update(done: number, total: number): void
  close(): void
}

export interface PrintPagesDeps {
  layoutText: SvgPageDeps['layoutText']
  /** Waits until the pictures the page shows are ready to paint. */
  preparePictures: (page: PageRecord) => Promise<void>
  /** A picture address as a data address (empty when it cannot be read). */
  inline: (url: string) => Promise<string>
  showProgress: (total: number) => PrintProgress
  /** Lets the page breathe between batches. */
  pause: () => Promise<void>
  batchSize?: number
}

export const PRINT_BATCH = 10

export function createPrintPages(deps: PrintPagesDeps): PrintProvider {
  return async (canvas: PrintCanvas): Promise<PrintedPage[]> => {
    const pages = canvas.metrics.map((m) => m.page)
    if (pages.length === 0) return []
    const batch = Math.max(1, deps.batchSize ?? PRINT_BATCH)
    const progress = deps.showProgress(pages.length)
    const inlined = new Map<string, string>()
    const out: PrintedPage[] = []
    try {
      for (let start = 0; start < pages.length; start += batch) {
        const part = pages.slice(start, start + batch)
        await Promise.all(part.map((page) => deps.preparePictures(page)))
        for (const page of part) {
          const scene = new RecordingScene()
          canvas.paintPrintPage(page, scene)
          for (const url of imageUrlsOf(scene.nodes)) if (!inlined.has(url)) inlined.set(url, await deps.inline(url))
          const width = canvas.mmToPx(page.w)
          const height = canvas.mmToPx(page.h)
          const svg = svgPage(scene.nodes, width, height, { layoutText: deps.layoutText, hrefOf: (url) => inlined.get(url) ?? '' }, `p${page.pageNo}-`)
          out.push({ svg, width, height })
        }
        progress.update(Math.min(start + batch, pages.length), pages.length)
        await deps.pause()
      }
      return out
    } finally {
      progress.close()
    }
  }
}
