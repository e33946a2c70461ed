// Paints a generated 200-page document in headless Chromium and reports pages
// per second: once into a recording scene (the painter with the browser's
// rich-text layout), once onto the scene graph including its rendering.
// Run from apps/desktop/ui:  node bench/paint.bench.mjs [rounds]
import { bundleForBrowser, chromiumMissing, openChromium } from '../e2e/chromiumPage.mjs'

const rounds = Number(process.argv[2] ?? 3)
if (chromiumMissing) {
  console.log(`skipped: ${chromiumMissing}`)
  process.exit(0)
}

const entry = `
export { paginate, clearMeasureCaches } from './layout/pagination'
export { clearRichLayoutCache } from './layout/richLayout'
export { normaliseDocument } from './model/documentNormalise'
export { paintPage, pageContext, documentZOrder, RecordingScene } from './painter'
export { LeaferScene } from './painter/leaferScene'
export { setEditorServices } from './editor/serviceAdapter'
export { assetObjectUrl, renderedImage } from './images'
export { Leafer } from 'leafer-ui'
`

const browser = await openChromium({ script: await bundleForBrowser(entry), viewport: { width: 1200, height: 850 }, profilePrefix: 'tarnvale-paint-bench-' })
try {
  const report = await browser.page.evaluate(async (rounds) => {
    const canvas = document.createElement('canvas')
    canvas.width = 64
    canvas.height = 48
    const c = canvas.getContext('2d')
    c.fillStyle = '#36c'
    c.fillRect(0, 0, 64, 48)
    const picture = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'))
    TV.setEditorServices({ loadAsset: async () => picture })

    /** One section of ten pages: rich text, tables with merges, a picture and a shape per page, header and footer. */
    const section = (index) => {
      const blocks = []
      for (let page = 0; page < 10; page++) {
        const top = page * 210
        for (let row = 0; row < 5; row++) {
          blocks.push({
            id: `t${index}-${page}-${row}`, kind: 'text', layout: 'float', x: 20, y: top + 20 + row * 12, w: 120, h: 10, fixedHeight: true,
            text: `<span style="font-weight:bold">工序${page * 5 + row + 1}</span>：粗车外圆至Φ${50 + row}，<span style="color:#c00">Ra3.2</span>`,
          })
        }
        blocks.push({
          id: `g${index}-${page}`, kind: 'table', layout: 'float', x: 20, y: top + 90, w: 240, h: 60, borderWidth: 0.3,
          rows: Array.from({ length: 8 }, (_, r) => ['序号', '工步内容', '设备', '工装'].map((h) => `${h}${r}`)),
          merges: [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }], dividerStyles: { 'h:0': { style: 'double' } },
        })
        blocks.push({ id: `i${index}-${page}`, kind: 'image', layout: 'float', x: 160, y: top + 20, w: 40, h: 30, image: { md5: 'pic', name: 'p', crop: [0.1, 0.1, 0.9, 0.9] } })
        blocks.push({ id: `s${index}-${page}`, kind: 'shape', layout: 'float', x: 220, y: top + 20, w: 30, h: 20, shape: 'star5', shapeFill: '#fc0', rotation: page * 10 })
      }
      blocks.push({ id: `h${index}`, kind: 'text', headerFooterArea: 'header', x: 0, y: -10, w: 80, h: 8, fixedHeight: true, text: '第{{quon:sectionPageNo}}页 共{{quon:sectionPages}}页' })
      return { name: `第${index + 1}节`, margin: 15, header: '&n-&p/&P', footer: '工艺规程', pageNames: Array(10).fill(''), blocks }
    }
    const doc = TV.normaliseDocument({ title: 'bench', paper: 'A4L', pages: Array.from({ length: 20 }, (_, i) => section(i)) })
    const { pages } = TV.paginate(doc)
    await TV.renderedImage('pic', [0.1, 0.1, 0.9, 0.9], null)
    const ctx = TV.pageContext(1, { zOf: TV.documentZOrder(doc), scheduleDraw: () => {} })

    const median = (samples) => [...samples].sort((a, b) => a - b)[Math.floor(samples.length / 2)]
    const time = (work) => {
      const start = performance.now()
      work()
      return performance.now() - start
    }

    const recorded = { cold: [], warm: [] }
    for (let i = 0; i < rounds; i++) {
      TV.clearRichLayoutCache()
      recorded.cold.push(time(() => { for (const page of pages) TV.paintPage(new TV.RecordingScene(), page, ctx, { shapes: true }) }))
      recorded.warm.push(time(() => { for (const page of pages) TV.paintPage(new TV.RecordingScene(), page, ctx, { shapes: true }) }))
    }

    const view = document.createElement('div')
    view.style.cssText = 'width:1123px;height:794px'
    document.body.appendChild(view)
    const leafer = new TV.Leafer({ view, width: 1123, height: 794, fill: '#fff', pixelRatio: 1 })
    const scene = new TV.LeaferScene(leafer)
    const rendered = []
    for (let i = 0; i < rounds; i++) {
      const start = performance.now()
      for (const page of pages) {
        scene.clear()
        TV.paintPage(scene, page, ctx, { shapes: true })
        leafer.forceRender()
      }
      rendered.push(performance.now() - start)
    }
    scene.destroy()
    leafer.destroy()
    return {
      pages: pages.length,
      recordCold: median(recorded.cold),
      recordWarm: median(recorded.warm),
      render: median(rendered),
    }
  }, rounds)
  const rate = (ms) => ((report.pages * 1000) / ms).toFixed(1)
  console.log(`document: ${report.pages} pages, median of ${rounds} rounds`)
  console.log(`recording scene, cold layout cache: ${report.recordCold.toFixed(0)} ms, ${rate(report.recordCold)} pages/s`)
  console.log(`recording scene, warm layout cache: ${report.recordWarm.toFixed(0)} ms, ${rate(report.recordWarm)} pages/s`)
  console.log(`scene graph, painted and rendered:  ${report.render.toFixed(0)} ms, ${rate(report.render)} pages/s`)
  if (browser.errors.length) console.log(`page errors: ${browser.errors.join('; ')}`)
} finally {
  await browser.close()
}
