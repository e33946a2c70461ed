// What the page canvas hands a print provider: its page rasters and where they sit, the unit
// conversion, its painting controls, and a way to paint any page in print mode into a scene of
// the provider's own (a provider that must not hold every page's raster at once uses that).
import type { PageRecord } from '../layout/pagination/pageRecord'
import type { PrintedPage } from '../editor/io/printDocument'
import type { PaintTarget } from '../painter'
import type { PageMetric } from './pageArrangement'

export interface PrintCanvas {
  /** The page rasters that exist now, by page number. */
  pageApps: () => ReadonlyMap<number, unknown>
  /** Every page and its place in the document area. */
  metrics: readonly PageMetric<PageRecord>[]
  /** Millimetres to screen pixels at the canvas's zoom. */
  mmToPx: (mm: number) => number
  /** Marks every page visible and paints them all now (in print mode). */
  drawAllPages: () => void
  scheduleDraw: () => void
  /** Paints one page in print mode (shapes included, no fill placeholders) into `scene`. */
  paintPrintPage: (page: PageRecord, scene: PaintTarget) => void
}

/** Where a print's pages go as they are rendered, instead of coming back together. */
export interface PrintSink {
  /** Takes a picture's bytes once for the print; gives the reference its pages name it by. */
  picture(bytes: Blob): Promise<string>
  /** Takes the next batch of pages, in order. */
  add(pages: PrintedPage[]): Promise<void>
}

/**
 * Renders the canvas's pages for printing, each as SVG with its size in pixels at the canvas's zoom.
 * Given a sink, a provider that can hands the pages to it as it renders them and gives back none.
 */
export type PrintProvider = (canvas: PrintCanvas, sink?: PrintSink) => Promise<PrintedPage[]> | PrintedPage[]
