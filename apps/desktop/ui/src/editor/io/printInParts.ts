// A print through a print job: the canvas hands its pages to the job batch by batch as it renders
// them, so neither the page nor the host holds the whole print; the job runs once every page is in,
// and is dropped on every other end (no page, a failure while rendering).
import type { PrintJob, PrintJobPage } from '../serviceAdapter'
import { sizeOf, type PrintedPage } from './printDocument'
import type { PrintSink } from '../../canvas/printProvider'

/**
 * Renders every page as SVG for printing, sized in pixels at the canvas's zoom (the canvas supplies
 * it); given a sink, it may hand the pages to it as it goes and give back none.
 */
export type PrintRenderer = (sink?: PrintSink) => Promise<PrintedPage[]> | PrintedPage[]

function jobPageOf(page: PrintedPage, zoom: number): PrintJobPage {
  const { w, h } = sizeOf(page, zoom)
  return { width_mm: w, height_mm: h, width: page.width, height: page.height, layers: page.layers ?? [{ svg: page.svg }] }
}

/** What the job answered, or 'empty' when there was no page to print. */
export async function printInParts(render: PrintRenderer, job: PrintJob, zoom: number): Promise<boolean | void | 'empty'> {
  let count = 0
  let ran = false
  const add = async (pages: PrintedPage[]) => {
    count += pages.length
    await job.add(pages.map((page) => jobPageOf(page, zoom)))
  }
  try {
    // A renderer that cannot hand pages over as it goes gives them back together.
    const returned = await render({ picture: (bytes) => job.picture(bytes), add })
    if (Array.isArray(returned) && returned.length > 0) await add(returned)
    if (count === 0) return 'empty'
    ran = true
    return await job.run()
  } finally {
    if (!ran) await job.discard().catch(() => {})
  }
}
