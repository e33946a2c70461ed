// Opens the thumbnail painting of a generated 300-page document in headless Chromium and reports
// the time from a full repaint request to the first painted thumbnails, with how many tiles got a
// painting surface (only those near the visible part of the list should).
// Run from apps/desktop/ui:  node bench/thumbs.bench.mjs [rounds]
import { bundleForBrowser, chromiumMissing, openChromium } from '../e2e/chromiumPage.mjs'

const rounds = Number(process.argv[2] ?? 5)
if (chromiumMissing) {
  console.log(`skipped: ${chromiumMissing}`)
  process.exit(0)
}

const entry = `
export { paginate } from './layout/pagination'
export { normaliseDocument } from './model/documentNormalise'
export { documentZOrder } from './painter'
export { createPagePainter } from './canvas/pagePainter'
export { createThumbPainter } from './nav/thumbPainter'
export { tileWidth, tileHeight } from './nav/thumbWindow'
`

const browser = await openChromium({ script: await bundleForBrowser(entry), viewport: { width: 1200, height: 850 }, profilePrefix: 'tarnvale-thumbs-bench-' })
try {
  const report = await browser.page.evaluate(async (rounds) => {
    const blocks = []
    for (let page = 0; page < 300; page++) {
      const top = page * 210
      for (let row = 0; row < 4; row++) {
        blocks.push({ id: `t${page}-${row}`, kind: 'text', layout: 'float', x: 20, y: top + 20 + row * 12, w: 160, h: 10, fixedHeight: true, text: `工序${page + 1}.${row + 1}：粗车外圆至Φ${50 + row}` })
      }
      blocks.push({ id: `s${page}`, kind: 'shape', layout: 'float', x: 220, y: top + 30, w: 30, h: 20, shape: 'rect', shapeFill: '#4472c4' })
    }
    const doc = TV.normaliseDocument({ title: 'bench', paper: 'A4L', pages: [{ name: '长节', header: '工艺规程', footer: '第&p页', pageNames: Array(300).fill(''), blocks }] })
    const { pages } = TV.paginate(doc)
    const byNo = new Map(pages.map((p) => [p.pageNo, p]))

    // The pane's list: a 220 px wide, 760 px high scrolled column of tiles.
    const list = document.createElement('div')
    list.style.cssText = 'width:220px;height:760px;overflow-y:auto'
    document.body.appendChild(list)
    const width = TV.tileWidth(list.clientWidth)
    const slots = new Map()
    for (const p of pages) {
      const label = document.createElement('div')
      label.style.height = '22px'
      const slot = document.createElement('div')
      slot.dataset.thumb = String(p.pageNo)
      slot.style.cssText = `width:${width}px;height:${TV.tileHeight(width, p)}px;margin:4px auto`
      list.append(label, slot)
      slots.set(p.pageNo, slot)
    }
    const canvases = new Map()
    const view = {
      viewport: () => ({ scrollTop: list.scrollTop, height: list.clientHeight }),
      tiles: () => {
        const base = list.getBoundingClientRect().top - list.scrollTop
        return [...slots].map(([pageNo, el]) => {
          const r = el.getBoundingClientRect()
          return { pageNo, top: r.top - base, height: r.height }
        })
      },
      canvasOf: (n) => canvases.get(n) ?? null,
      pageOf: (n) => byNo.get(n),
      width: () => width,
      parts: () => ({ zOf: TV.documentZOrder(doc) }),
      show(keep) {
        for (const [n, c] of canvases) if (!keep.has(n)) { c.remove(); canvases.delete(n) }
        for (const n of keep) if (!canvases.has(n)) { const c = document.createElement('canvas'); slots.get(n).append(c); canvases.set(n, c) }
      },
    }
    const median = (samples) => [...samples].sort((a, b) => a - b)[Math.floor(samples.length / 2)]
    const firstPaint = []
    const scrolled = []
    let painted = 0
    for (let i = 0; i < rounds; i++) {
      list.scrollTop = 0
      const painter = TV.createThumbPainter(view, TV.createPagePainter())
      let start = performance.now()
      await painter.repaintAll()
      await new Promise((r) => requestAnimationFrame(() => r()))
      firstPaint.push(performance.now() - start)
      painted = painter.painted().length
      list.scrollTop = list.scrollHeight / 2
      start = performance.now()
      await painter.check()
      scrolled.push(performance.now() - start)
      painter.destroy()
    }
    return { pages: pages.length, firstPaint: median(firstPaint), scrolled: median(scrolled), painted }
  }, rounds)
  console.log(`document: ${report.pages} pages, thumbnail list 760 px high, median of ${rounds} rounds`)
  console.log(`time to first paint of the thumbnails: ${report.firstPaint.toFixed(1)} ms (${report.painted} tiles painted)`)
  console.log(`jump to the middle, tiles painted again: ${report.scrolled.toFixed(1)} ms`)
  if (browser.errors.length) console.log(`page errors: ${browser.errors.join('; ')}`)
} finally {
  await browser.close()
}
