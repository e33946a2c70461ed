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
import type { PaintNode } from '../painter/paintNodes'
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

/**
 * What one batch may hold before its SVG is written: its pages' paint elements, and its layers (each
 * picture splits a page's SVG into the part before it, itself and the part after). A real page has a
 * few thousand elements and a few dozen pictures; a page of a hundred thousand pictures would make
 * gigabytes of text before the host could refuse it.
 */
export const PRINT_BATCH_LIMITS = { elements: 1_000_000, layers: 20_000 } as const

export const PRINT_BATCH_SENTENCES = {
  elements: `打印内容过多：一批页面的图形元素超过 ${PRINT_BATCH_LIMITS.elements} 个，已拒绝。`,
  layers: `打印内容过多：一批页面的图层超过 ${PRINT_BATCH_LIMITS.layers} 个，已拒绝。`,
} as const

/** The paint elements of a page's scene, groups and their contents, and its pictures. */
export function countPrintNodes(nodes: readonly PaintNode[]): { elements: number; pictures: number } {
  let elements = 0
  let pictures = 0
  const pending: (readonly PaintNode[])[] = [nodes]
  for (let list = pending.pop(); list; list = pending.pop()) {
    elements += list.length
    for (const node of list) {
      if (node.tag === 'Image') pictures += 1
      else if (node.tag === 'Group' || node.tag === 'Box') pending.push(node.children as PaintNode[])
    }
  }
  return { elements, pictures }
}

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
        // The batch's scenes are painted and counted before any of its text is written or a picture
        // read, so a refused batch costs its scenes only.
        const held = { elements: 0, layers: 0 }
        const scenes = part.map((page) => {
          const scene = new RecordingScene()
          canvas.paintPrintPage(page, scene)
          const count = countPrintNodes(scene.nodes)
          held.elements += count.elements
          held.layers += 2 * count.pictures + 1
          if (held.elements > PRINT_BATCH_LIMITS.elements) throw new Error(PRINT_BATCH_SENTENCES.elements)
          if (held.layers > PRINT_BATCH_LIMITS.layers) throw new Error(PRINT_BATCH_SENTENCES.layers)
          return scene
        })
        const rendered: PrintedPage[] = []
        for (const [index, page] of part.entries()) {
          const scene = scenes[index]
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
