import { describe, expect, it } from 'vitest'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import type { PrintCanvas } from '../../src/canvas/printProvider'
import { createPrintPages, PRINT_BATCH_LIMITS, PRINT_BATCH_SENTENCES, type PrintPagesDeps } from '../../src/print/printPages'
import type { PrintedPage } from '../../src/editor/io/printDocument'

const pageOf = (pageNo: number, w = 297, h = 210) =>
  ({ pageNo, section: 0, seq: pageNo - 1, w, h, blocks: [], headerFooterBlocks: [] }) as unknown as PageRecord

function canvasOf(pages: PageRecord[], painted: number[] = []): PrintCanvas {
  return {
    pageApps: () => new Map(),
    metrics: pages.map((page, i) => ({ page, topMm: i * 220, leftMm: 0 })),
    mmToPx: (mm) => mm * 2,
    drawAllPages: () => {
      throw new Error('the vector print paints no rasters')
    },
    scheduleDraw: () => {},
    paintPrintPage(page, scene) {
      painted.push(page.pageNo)
      scene.add({ tag: 'Image', x: 0, y: 0, width: 10, height: 10, url: `blob:${page.pageNo % 2}` })
    },
  }
}

function recorder(overrides: Partial<PrintPagesDeps> = {}) {
  const log: string[] = []
  const deps: PrintPagesDeps = {
    layoutText: () => ({ rows: [] }),
    preparePictures: async (page) => void log.push(`prepare ${page.pageNo}`),
    inline: async (url) => {
      log.push(`inline ${url}`)
      return `data:${url}`
    },
    pictureBlob: async (url) => {
      log.push(`read ${url}`)
      return url === 'blob:unreadable' ? null : new Blob([url])
    },
    showProgress: (total) => {
      log.push(`show ${total}`)
      return { update: (done, all) => void log.push(`progress ${done}/${all}`), close: () => void log.push('close') }
    },
    pause: async () => void log.push('pause'),
    batchSize: 2,
    ...overrides,
  }
  return { deps, log }
}

describe('printing pages as vector SVG in batches', () => {
  it('prepares each batch, paints every page once, tells the progress and pauses between batches', async () => {
    const { deps, log } = recorder()
    const painted: number[] = []
    const printed = await createPrintPages(deps)(canvasOf([pageOf(1), pageOf(2), pageOf(3, 297, 420)], painted))
    expect(painted).toEqual([1, 2, 3])
    expect(log).toEqual([
      'show 3', 'prepare 1', 'prepare 2', 'inline blob:1', 'inline blob:0', 'progress 2/3', 'pause',
      'prepare 3', 'progress 3/3', 'pause', 'close',
    ])
    expect(printed.map((p) => [p.width, p.height])).toEqual([[594, 420], [594, 420], [594, 840]])
    expect(printed[1].svg).toContain('href="data:blob:0"')
    expect(printed[2].svg).toContain('href="data:blob:1"')
    expect(printed.some((p) => p.svg.includes('"blob:'))).toBe(false)
  })

  it('hands each batch to a sink as it is rendered, each picture once, and keeps no page', async () => {
    const { deps, log } = recorder({ batchSize: 2 })
    const sink = {
      picture: async (bytes: Blob) => {
        const ref = `ref-${await bytes.text()}`
        log.push(`picture ${ref}`)
        return ref
      },
      add: async (pages: PrintedPage[]) => void log.push(`add ${pages.map((p) => p.layers?.map((l) => l.picture ?? 'svg').join('+')).join(' ')}`),
    }
    const printed = await createPrintPages(deps)(canvasOf([pageOf(1), pageOf(2), pageOf(3)]), sink)
    expect(printed).toEqual([])
    expect(log).toEqual([
      'show 3', 'prepare 1', 'prepare 2',
      'read blob:1', 'picture ref-blob:1', 'read blob:0', 'picture ref-blob:0',
      'add ref-blob:1 ref-blob:0', 'progress 2/3', 'pause',
      'prepare 3', 'add ref-blob:1', 'progress 3/3', 'pause', 'close',
    ])
  })

  it('leaves out a picture whose bytes cannot be read when printing to a sink', async () => {
    const { deps } = recorder()
    const added: PrintedPage[] = []
    const canvas = canvasOf([pageOf(1)])
    canvas.paintPrintPage = (_page, scene) => scene.add({ tag: 'Image', x: 0, y: 0, width: 10, height: 10, url: 'blob:unreadable' })
    await createPrintPages(deps)(canvas, { picture: async () => 'never', add: async (pages) => void added.push(...pages) })
    expect(added[0].layers?.some((l) => l.picture)).toBe(false)
  })

  it('names the language of the text on every page, in the whole SVG and in each layer', async () => {
    const { deps } = recorder({ lang: 'zh-CN' })
    const inline = await createPrintPages(deps)(canvasOf([pageOf(1), pageOf(2)]))
    const layered: PrintedPage[] = []
    await createPrintPages(deps)(canvasOf([pageOf(1)]), { picture: async () => 'ref', add: async (pages) => void layered.push(...pages) })
    const roots = [...inline.map((p) => p.svg), ...layered.flatMap((p) => p.layers!.map((l) => l.svg))].map((svg) => /^<svg[^>]*>/.exec(svg)![0])
    expect(roots.length).toBe(3) // two whole pages, one picture layer
    for (const root of roots) expect(root).toContain('xml:lang="zh-CN"')
  })

  it('gives no page for a document without pages and shows no progress', async () => {
    const { deps, log } = recorder()
    expect(await createPrintPages(deps)(canvasOf([]))).toEqual([])
    expect(log).toEqual([])
  })

  // A batch whose pictures or elements pass the bounds is refused as soon as its scenes are painted:
  // no SVG is written, no picture is read, nothing reaches the host.
  it.each([
    ['layers', (n: number) => (n === 2 ? PRINT_BATCH_LIMITS.layers / 2 : 1)],
    ['elements', (n: number) => (n === 2 ? PRINT_BATCH_LIMITS.elements : 0)],
  ] as const)('refuses a batch of too many %s before its SVG is written', async (limit, count) => {
    const { deps, log } = recorder({ batchSize: 2 })
    const canvas = canvasOf([pageOf(1), pageOf(2), pageOf(3)])
    const rect = { tag: 'Rect', x: 0, y: 0, width: 1, height: 1 } as never
    canvas.paintPrintPage = (page, scene) => {
      const pictures = limit === 'layers' ? count(page.pageNo) : 1
      for (let i = 0; i < pictures; i++) scene.add({ tag: 'Image', x: 0, y: 0, width: 1, height: 1, url: `blob:${page.pageNo}-${i}` })
      // The elements inside one group: the count reaches into it.
      if (limit === 'elements') scene.add({ tag: 'Group', x: 0, y: 0, children: new Array(count(page.pageNo)).fill(rect) } as never)
    }
    const added: PrintedPage[] = []
    const printing = createPrintPages(deps)(canvas, { picture: async () => 'ref', add: async (pages) => void added.push(...pages) })
    await expect(printing).rejects.toThrow(PRINT_BATCH_SENTENCES[limit])
    expect(added).toEqual([])
    expect(log.filter((l) => l.startsWith('read'))).toEqual([])
    expect(log.at(-1)).toBe('close')
  })

  it('prints a batch just within the bounds', async () => {
    const { deps } = recorder({ batchSize: 2 })
    const canvas = canvasOf([pageOf(1), pageOf(2)])
    // 2 × 4999 pictures: 19,998 layers with the two pages' own.
    canvas.paintPrintPage = (page, scene) => {
      for (let i = 0; i < Math.floor((PRINT_BATCH_LIMITS.layers - 2) / 4); i++) scene.add({ tag: 'Image', x: 0, y: 0, width: 1, height: 1, url: 'blob:same' })
    }
    const added: PrintedPage[] = []
    await createPrintPages(deps)(canvas, { picture: async () => 'ref', add: async (pages) => void added.push(...pages) })
    expect(added).toHaveLength(2)
  })

  it('closes the progress when rendering fails', async () => {
    const { deps, log } = recorder({ preparePictures: () => Promise.reject(new Error('读取失败')) })
    await expect(createPrintPages(deps)(canvasOf([pageOf(1)]))).rejects.toThrow('读取失败')
    expect(log).toEqual(['show 1', 'close'])
  })
})
