// The page painter and image processing in a real browser: renderings are
// decoded once however many ask, and a mixed page renders on the scene graph
// with its paper, table lines, pictures, shape and drawing preview where the
// layout put them; the page painter keeps painting on the page's own canvas through zoom changes.
// The page's screenshot is kept under the build folder.
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { mkdirSync, writeFileSync } from 'node:fs'
import { join } from 'node:path'
import { buildDir, decodePng } from './helper.mjs'
import { bundleForBrowser, chromiumMissing, openChromium } from './chromiumPage.mjs'

const entry = `
export { paginate } from './layout/pagination'
export { normaliseDocument } from './model/documentNormalise'
export { paintPage, paintBlock, pageContext, documentZOrder, RecordingScene } from './painter'
export { normaliseBlock } from './model/blockNormalise'
export { LeaferScene } from './painter/leaferScene'
export { setEditorServices } from './editor/serviceAdapter'
export * as images from './images'
export * as fields from './fields'
export { Leafer } from 'leafer-ui'
export { createPagePainter } from './canvas/pagePainter'
export { blocksPicture } from './canvas/blockPicture'
`

let browser

before(async () => {
  if (chromiumMissing) return
  browser = await openChromium({ script: await bundleForBrowser(entry), viewport: { width: 1200, height: 850 }, profilePrefix: 'tarnvale-painter-' })
  // Picture assets made in the page: a 40 by 20 picture, red on the left half and blue on the right, and a green one.
  await browser.page.evaluate(async () => {
    const png = (w, h, paint) => {
      const canvas = document.createElement('canvas')
      canvas.width = w
      canvas.height = h
      paint(canvas.getContext('2d'))
      return new Promise((resolve) => canvas.toBlob(resolve, 'image/png'))
    }
    const assets = {
      halves: await png(40, 20, (c) => {
        c.fillStyle = '#ff0000'
        c.fillRect(0, 0, 20, 20)
        c.fillStyle = '#0000ff'
        c.fillRect(20, 0, 20, 20)
      }),
      green: await png(30, 20, (c) => {
        c.fillStyle = '#00ff00'
        c.fillRect(0, 0, 30, 20)
      }),
    }
    // A picture's pixels, read back through a canvas.
    window.pixelsOf = async (url) => {
      const image = new window.Image()
      image.src = url
      await image.decode()
      const canvas = document.createElement('canvas')
      canvas.width = image.naturalWidth
      canvas.height = image.naturalHeight
      const c = canvas.getContext('2d')
      c.drawImage(image, 0, 0)
      return { w: canvas.width, h: canvas.height, at: (x, y) => Array.from(c.getImageData(x, y, 1, 1).data) }
    }
    window.assetLoads = []
    TV.setEditorServices({
      loadAsset: async (md5) => {
        window.assetLoads.push(md5)
        await new Promise((resolve) => setTimeout(resolve, 20))
        if (md5.startsWith('filler')) return new Blob([md5], { type: 'application/octet-stream' })
        return assets[md5] ?? null
      },
    })
    // Count decodes (pictures made) and encodes (PNGs written) of the image module.
    window.counts = { decodes: 0, encodes: 0 }
    const NativeImage = window.Image
    window.Image = class extends NativeImage {
      constructor(...args) {
        super(...args)
        window.counts.decodes++
      }
    }
    const toDataURL = HTMLCanvasElement.prototype.toDataURL
    HTMLCanvasElement.prototype.toDataURL = function (...args) {
      window.counts.encodes++
      return toDataURL.apply(this, args)
    }
  })
})

after(async () => {
  await browser?.close()
})

describe('image processing in the browser', { skip: chromiumMissing }, () => {
  it('a cropped and then filtered PNG comes from one read and one decode for concurrent requests', async () => {
    const seen = await browser.page.evaluate(async () => {
      const { images } = TV
      const { pixelsOf } = window
      const before = { ...window.counts }
      const crop = [0.5, 0, 1, 1]
      const [a, b] = await Promise.all([images.renderedImage('halves', crop, null), images.renderedImage('halves', crop, null)])
      const cropped = { ...window.counts }
      const effect = { grayscale: 1, brightness: 1.5 }
      const [c, d] = await Promise.all([images.renderedImage('halves', crop, effect), images.renderedImage('halves', crop, effect)])
      const filtered = { ...window.counts }
      const croppedPixels = await pixelsOf(a)
      const filteredPixels = await pixelsOf(c)
      const png = await images.croppedImagePng('halves', [0, 0, 0.5, 1])
      const left = png && (await pixelsOf(URL.createObjectURL(png)))
      return {
        same: a === b && c === d,
        dataUrls: [a, c].every((u) => u.startsWith('data:image/png')),
        crop: { decodes: cropped.decodes - before.decodes, encodes: cropped.encodes - before.encodes },
        filter: { decodes: filtered.decodes - cropped.decodes, encodes: filtered.encodes - cropped.encodes },
        loads: window.assetLoads.filter((m) => m === 'halves').length,
        croppedSize: [croppedPixels.w, croppedPixels.h],
        croppedPixel: croppedPixels.at(10, 10),
        filteredPixel: filteredPixels.at(10, 10),
        now: images.renderedImageNow('halves', crop, effect) === c,
        natural: await images.imageNaturalSize('halves'),
        pngType: png?.type,
        leftHalf: left && { size: [left.w, left.h], pixel: left.at(5, 5) },
        noCrop: await images.croppedImagePng('halves', [0, 0, 1, 1]),
        missing: await images.renderedImage('nothing', crop, null),
      }
    })
    assert.ok(seen.same && seen.dataUrls, 'concurrent requests share one PNG data URL')
    assert.deepEqual(seen.crop, { decodes: 1, encodes: 1 })
    // The picture stays decoded; only the filtered PNG is written.
    assert.deepEqual(seen.filter, { decodes: 0, encodes: 1 })
    assert.equal(seen.loads, 1)
    assert.deepEqual(seen.croppedSize, [20, 20])
    assert.deepEqual(seen.croppedPixel, [0, 0, 255, 255])
    const [r, g, b] = seen.filteredPixel
    assert.ok(r === g && g === b && r > 10 && r < 60, `grey from blue: ${seen.filteredPixel}`)
    assert.equal(seen.now, true)
    assert.deepEqual(seen.natural, { w: 40, h: 20 })
    assert.equal(seen.pngType, 'image/png')
    assert.deepEqual(seen.leftHalf, { size: [20, 20], pixel: [255, 0, 0, 255] })
    assert.equal(seen.noCrop, null)
    assert.equal(seen.missing, '')
  })
})

describe('rich text in blocks and cells', { skip: chromiumMissing }, () => {
  it('is laid out in the padded box, clipped when it does not wrap, shrunk when it fits itself', async () => {
    const seen = await browser.page.evaluate(() => {
      const ctx = TV.pageContext(1, { scheduleDraw: () => {} })
      const px = (mm) => (mm * 96) / 25.4
      const paint = (fields) => {
        const block = TV.normaliseBlock({ layout: 'float', x: 10, y: 10, ...fields })
        const scene = new TV.RecordingScene()
        TV.paintBlock(ctx, scene, { laid: { block, x: block.x, y: block.y, w: block.w, h: block.h }, topMm: 0, leftMm: 0 })
        return scene.nodes[0]
      }
      const all = (node, out = []) => {
        out.push(node)
        for (const child of node?.children ?? []) all(child, out)
        return out
      }
      const underlined = paint({ kind: 'text', w: 60, h: 10, text: '下划线', underline: true, padding: 2, spaceBefore: 1, fixedHeight: true })
      const rich = underlined.children[0]
      const bars = all(underlined).filter((n) => n.tag === 'Rect' && n.fill)
      const clipped = paint({ kind: 'text', w: 20, h: 10, text: '很长的一行文字不换行一直写下去', autoWrap: false, padding: 1, fixedHeight: true })
      const box = clipped.children[0]
      const fitted = paint({ kind: 'text', w: 20, h: 6, text: '自动缩小字号以适合文本框的内容', autoFit: true, fontSize: 12, padding: 0.5, fixedHeight: true })
      const sizes = all(fitted).filter((n) => n.tag === 'Text').map((t) => t.fontSize)
      const cell = paint({
        kind: 'table', w: 40, h: 10, rows: [['<b>粗</b>体', '单行不换行的长文字']], colWidths: [20, 20], borderWidth: 0.3,
        cellTextStyles: { '0:1': { autoWrap: false } },
      })
      // Every cell text is cut to its cell; a text that does not wrap is cut to its padded box inside that.
      const cellClips = all(cell).filter((n) => n.tag === 'Box').map((b) => ({ x: b.x, width: b.width }))
      return {
        rich: { tag: rich.tag, x: rich.x, y: rich.y, texts: all(rich).filter((n) => n.tag === 'Text').map((t) => t.text).join('') },
        bars: bars.length,
        box: box && { tag: box.tag, x: box.x, y: box.y, width: box.width, height: box.height },
        pad: { x: px(2), y: px(3), one: px(1), w: px(18), h: px(8) },
        sizes,
        cellClips,
        cellCol: px(20),
        cellW: (px(40) - 2 * px(0.3)) / 2,
        boldCell: all(cell).filter((n) => n.tag === 'Text').map((t) => t.text),
      }
    })
    assert.deepEqual([seen.rich.tag, seen.rich.texts], ['Group', '下划线'])
    assert.ok(Math.abs(seen.rich.x - seen.pad.x) < 1e-6 && Math.abs(seen.rich.y - seen.pad.y) < 1e-6, `rich box at ${seen.rich.x}, ${seen.rich.y}`)
    assert.ok(seen.bars >= 1, 'an underline bar')
    assert.equal(seen.box.tag, 'Box')
    assert.ok(Math.abs(seen.box.x - seen.pad.one) < 1e-6 && Math.abs(seen.box.width - seen.pad.w) < 1e-6 && Math.abs(seen.box.height - seen.pad.h) < 1e-6)
    assert.ok(seen.sizes.length > 0 && seen.sizes.every((s) => s < 16), `shrunk sizes ${seen.sizes}`)
    assert.ok(seen.cellClips.some((c) => Math.abs(c.x - (seen.cellCol + 3)) < 1e-6 && Math.abs(c.width - (seen.cellW - 6)) < 1e-6), JSON.stringify(seen.cellClips))
    assert.ok(seen.cellClips.some((c) => Math.abs(c.x - seen.cellCol) < 1e-6 && Math.abs(c.width - seen.cellW) < 1e-6), 'the cell text is cut to its cell')
    assert.ok(seen.boldCell.join('').includes('粗'))
  })
})

describe('bold runs of rich text on the scene graph', { skip: chromiumMissing }, () => {
  it('paint bold, as their weight from the layout says, like a block set bold as a whole', async () => {
    const ink = await browser.page.evaluate(async () => {
      const ctx = TV.pageContext(1, { scheduleDraw: () => {} })
      const view = document.createElement('div')
      view.style.cssText = 'width:400px;height:60px'
      document.body.appendChild(view)
      const leafer = new TV.Leafer({ view, width: 400, height: 60, fill: '#ffffff', pixelRatio: 1 })
      const scene = new TV.LeaferScene(leafer)
      const inkOf = async (fields) => {
        scene.clear()
        const block = TV.normaliseBlock({ kind: 'text', layout: 'float', x: 0, y: 0, w: 100, h: 14, fontSize: 20, fixedHeight: true, ...fields })
        TV.paintBlock(ctx, scene, { laid: { block, x: 0, y: 0, w: block.w, h: block.h }, topMm: 0, leftMm: 0 })
        await new Promise((resolve) => leafer.waitViewCompleted(resolve))
        leafer.forceRender()
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))
        const data = view.querySelector('canvas').getContext('2d').getImageData(0, 0, 400, 60).data
        let dark = 0
        for (let i = 0; i < data.length; i += 4) if (data[i + 3] > 128 && data[i] + data[i + 1] + data[i + 2] < 300) dark++
        return dark
      }
      const result = {
        plain: await inkOf({ text: '<p>粗体Bold</p>' }),
        rich: await inkOf({ text: '<p><b>粗体Bold</b></p>' }),
        styled: await inkOf({ text: '<p><span style="font-weight:700">粗体Bold</span></p>' }),
        whole: await inkOf({ text: '<p>粗体Bold</p>', bold: true }),
      }
      leafer.destroy()
      view.remove()
      return result
    })
    for (const way of ['rich', 'styled', 'whole']) assert.ok(ink[way] > ink.plain * 1.2, `${way} bold paints heavier than plain: ${JSON.stringify(ink)}`)
  })
})

describe('a mixed page on the scene graph', { skip: chromiumMissing }, () => {
  it('renders paper, header and footer, text, a table with merges and dividers, pictures, a shape and a drawing preview', async () => {
    const result = await browser.page.evaluate(async () => {
      const float = (id, kind, x, y, w, h, extra = {}) => ({ id, kind, layout: 'float', x, y, w, h, ...extra })
      const doc = TV.normaliseDocument({
        title: 'mixed',
        paper: 'A4L',
        pages: [{
          margin: 15,
          header: '第&p页 共&P页',
          footer: '工艺规程',
          blocks: [
            float('title', 'text', 20, 27, 120, 10, { text: '<b>传动轴</b>加工工艺', fixedHeight: true, fontSize: 14 }),
            float('grid', 'table', 20, 40, 120, 30, {
              rows: [['工序', '', '设备'], ['10', '粗车', 'C6140'], ['20', '精车', 'C6140']],
              colWidths: [40, 40, 40], borderWidth: 0.5, merges: [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }],
              dividerStyles: { 'h:0': { style: 'double', color: '#0000ff', width: 0.5 } },
            }),
            float('plain', 'image', 160, 40, 40, 20, { image: { md5: 'halves', name: 'a.png', crop: null } }),
            float('mirrored', 'image', 160, 110, 40, 20, { flipX: 180, image: { md5: 'halves', name: 'a.png', crop: null } }),
            float('turned', 'image', 255, 110, 40, 20, { rotation: 90, image: { md5: 'halves', name: 'a.png', crop: null } }),
            float('cropped', 'image', 210, 40, 20, 20, { image: { md5: 'halves', name: 'a.png', crop: [0.5, 0, 1, 1] } }),
            float('shape', 'shape', 160, 80, 30, 20, { shape: 'ellipse', shapeFill: '#ff00ff', shapeStroke: '' }),
            float('dwg', 'drawing', 210, 80, 30, 20, { drawing: { md5: 'dwgfile', name: 'p.dwg', imageMd5: 'green', window: null, style: 'light', quality: 2 } }),
            float('form', 'text', 20, 80, 100, 10, { text: `检验：${TV.fields.dataChipHtml('self::结论', '')}`, fixedHeight: true }),
            float('note', 'text', 0, 1, 60, 6, { headerFooterArea: 'footer', text: '第{{quon:pageNo:chinese}}页', fixedHeight: true }),
          ],
        }],
      })
      const page = TV.paginate(doc).pages[0]
      const view = document.createElement('div')
      view.id = 'view'
      view.style.cssText = 'width:1200px;height:850px'
      document.body.appendChild(view)
      const leafer = new TV.Leafer({ view, width: 1200, height: 850, fill: '#d0d0d0', pixelRatio: 1 })
      const scene = new TV.LeaferScene(leafer)
      let draws = 0
      let scheduled = false
      let hits = []
      const ctx = TV.pageContext(1, {
        optionHit: (hit) => hits.push(hit),
        fieldMap: [{ ref: 'self::结论', label: '结论', name: '结论', value: '是', options: ['是', '否'] }],
        zOf: TV.documentZOrder(doc),
        scheduleDraw: () => {
          if (scheduled) return
          scheduled = true
          requestAnimationFrame(() => {
            scheduled = false
            draw()
          })
        },
      })
      const draw = () => {
        draws++
        hits = []
        scene.clear()
        TV.paintPage(scene, page, ctx, { shapes: true })
      }
      draw()
      const canvas = view.querySelector('canvas')
      const context = canvas.getContext('2d')
      const px = (mm) => Math.round((mm * 96) / 25.4)
      const at = (xMm, yMm) => Array.from(context.getImageData(px(xMm), px(yMm), 1, 1).data.slice(0, 3))
      const same = (a, b) => a.every((v, i) => Math.abs(v - b[i]) < 8)
      // Wait until every picture has arrived and been painted.
      for (let i = 0; i < 200; i++) {
        await new Promise((resolve) => leafer.waitViewCompleted(resolve))
        await new Promise((resolve) => requestAnimationFrame(resolve))
        if (same(at(170, 50), [255, 0, 0]) && same(at(220, 50), [0, 0, 255]) && same(at(225, 90), [0, 255, 0])) break
        await new Promise((resolve) => setTimeout(resolve, 25))
      }
      const nodes = []
      const walk = (node) => {
        nodes.push(node)
        for (const child of node.children ?? []) walk(child)
      }
      walk(leafer)
      window.mixed = { scene, draw, at, same, plainUrl: nodes.find((node) => node.__rovelImageMd5)?.url }
      const drawingNode = nodes.find((node) => node.__rovelDrawing)
      const plainNode = nodes.find((node) => node.__rovelImageMd5)
      return {
        draws,
        header: page.header,
        hits: hits.map((h) => ({ option: h.option, x: h.x, y: h.y, w: h.w, h: h.h })),
        markers: { drawing: drawingNode?.__rovelDrawing, plain: plainNode?.__rovelImageMd5 },
        pageWidth: px(297),
        pageHeight: px(210),
      }
    })
    assert.ok(result.draws >= 2, 'the page was painted again when its pictures arrived')
    assert.equal(result.header, '第1页 共1页')
    // Option areas of the data field's choices come back in page pixels, inside the block's box.
    const mmToPx = (v) => (v * 96) / 25.4
    assert.deepEqual(result.hits.map((h) => h.option), ['是', '否'])
    for (const hit of result.hits) {
      assert.ok(hit.x > mmToPx(20) && hit.x + hit.w < mmToPx(120), `hit x ${hit.x}`)
      assert.ok(hit.y >= mmToPx(80) && hit.y + hit.h <= mmToPx(90) + 1, `hit y ${hit.y}`)
    }
    assert.deepEqual(result.markers, { drawing: { md5: 'green', window: null, style: 'light' }, plain: 'halves' })

    const png = await browser.page.locator('#view').screenshot()
    mkdirSync(buildDir, { recursive: true })
    const file = join(buildDir, 'painter-mixed-page.png')
    writeFileSync(file, png)
    console.log(`painter screenshot: ${file}`)

    const shot = decodePng(png)
    const mm = (v) => Math.round((v * 96) / 25.4)
    const pixel = (x, y) => shot.pixel(mm(x), mm(y))
    const near = (got, want, label) => assert.ok(got.every((v, i) => Math.abs(v - want[i]) < 10), `${label}: ${got} is not ${want}`)
    const darkNear = (x, y, dx, dy, label) => {
      for (let i = -3; i <= 3; i++) {
        const [r, g, b] = shot.pixel(mm(x) + i * dx, mm(y) + i * dy)
        if (r + g + b < 300) return
      }
      assert.fail(`${label}: no line near (${x}, ${y}) mm`)
    }
    near(pixel(5, 5), [255, 255, 255], 'paper')
    near(shot.pixel(result.pageWidth + 20, 20), [208, 208, 208], 'outside the paper')
    near(pixel(170, 50), [255, 0, 0], 'left half of the plain picture')
    near(pixel(190, 50), [0, 0, 255], 'right half of the plain picture')
    near(pixel(220, 50), [0, 0, 255], 'the cropped picture')
    near(pixel(170, 120), [0, 0, 255], 'a mirrored picture shows its right half on the left')
    near(pixel(190, 120), [255, 0, 0], 'and its left half on the right')
    // Turned 90 degrees clockwise about its top-left corner: the picture hangs down and to the left of it.
    near(pixel(245, 115), [255, 0, 0], 'the turned picture, first half')
    near(pixel(245, 145), [0, 0, 255], 'the turned picture, second half')
    near(pixel(265, 120), [255, 255, 255], 'nothing right of the turning corner')
    near(pixel(175, 90), [255, 0, 255], 'the shape')
    near(pixel(225, 90), [0, 255, 0], 'the drawing preview')
    // Table: the vertical line between columns 2 and 3, the left frame, no line inside the merged header cell.
    darkNear(100, 65, 1, 0, 'inner vertical line')
    darkNear(20, 55, 1, 0, 'left frame')
    near(pixel(60, 41.5), [255, 255, 255], 'inside the merged header cell, above its text')
    let blue = false
    for (let y = mm(48); y <= mm(52) && !blue; y++) {
      const [r, g, b] = shot.pixel(mm(70), y)
      blue = b > 150 && b > r + 60 && b > g + 60
    }
    assert.ok(blue, 'the double blue divider below the first row')
    const darkIn = (x0, y0, x1, y1) => {
      for (let y = mm(y0); y <= mm(y1); y++) for (let x = mm(x0); x <= mm(x1); x++) {
        const [r, g, b] = shot.pixel(x, y)
        if (r + g + b < 450) return true
      }
      return false
    }
    assert.ok(darkIn(15, 16, 60, 24), 'header text')
    assert.ok(darkIn(230, 185, 282, 195), 'footer text at the right')
    assert.ok(darkIn(20, 28, 60, 36), 'the title text')
    assert.deepEqual(browser.errors, [])
  })

  it('a picture still shown keeps its URL when the cache evicts it, and a repaint makes a new one', async () => {
    const seen = await browser.page.evaluate(async () => {
      const { images } = TV
      const { scene, draw, at, same, plainUrl } = window.mixed
      const readable = (url) => fetch(url).then(() => true, () => false)
      for (let i = 0; i < images.ASSET_URL_LIMIT; i++) await images.assetObjectUrl(`filler${i}`)
      const evicted = images.assetObjectUrlNow('halves') === ''
      const stillShown = await readable(plainUrl)
      draw()
      const releasedOnRepaint = !(await readable(plainUrl))
      let back = false
      for (let i = 0; i < 200 && !back; i++) {
        await new Promise((resolve) => setTimeout(resolve, 25))
        back = same(at(170, 50), [255, 0, 0]) && images.assetObjectUrlNow('halves') !== ''
      }
      scene.clear()
      return { plainUrl: !!plainUrl, evicted, stillShown, releasedOnRepaint, back, fresh: images.assetObjectUrlNow('halves') !== plainUrl }
    })
    assert.deepEqual(seen, { plainUrl: true, evicted: true, stillShown: true, releasedOnRepaint: true, back: true, fresh: true })
  })
})

describe('blocks copied as a picture', { skip: chromiumMissing }, () => {
  it('hold a picture that no page has shown yet, which decodes after the first frame', async () => {
    const seen = await browser.page.evaluate(async () => {
      // A crop no other test asks for, so its rendering is a picture the scene graph has never loaded.
      const doc = TV.normaliseDocument({ title: 'copy', paper: 'A4L', pages: [{ blocks: [
        { id: 'pic', kind: 'image', layout: 'float', x: 40, y: 40, w: 30, h: 40, image: { md5: 'green', name: 'g.png', crop: [0, 0, 0.5, 1] } },
      ] }] })
      const picture = await window.pixelsOf(await TV.blocksPicture(TV.paginate(doc).pages, ['pic'], 1, { zOf: TV.documentZOrder(doc) }))
      return { width: picture.w, middle: picture.at(picture.w >> 1, picture.h >> 1).slice(0, 3) }
    })
    // 300 dpi of the block's 30 mm and 2 mm around it.
    assert.ok(Math.abs(seen.width - (34 / 25.4) * 300) < 20, `picture ${seen.width} px wide`)
    assert.deepEqual(seen.middle, [0, 255, 0])
  })
})

describe('the page painter on a canvas of the page', { skip: chromiumMissing }, () => {
  it('keeps painting on the same canvas, in the page, through zoom changes', async () => {
    const steps = await browser.page.evaluate(async () => {
      const doc = TV.normaliseDocument({
        title: 'zoom',
        paper: 'A4',
        pages: [{ blocks: [{ id: 'ink', kind: 'text', layout: 'float', x: 20, y: 30, w: 60, h: 20, text: '工艺', bgColor: '#000000', fixedHeight: true }] }],
      })
      const page = TV.paginate(doc).pages[0]
      const holder = document.createElement('div')
      const view = document.createElement('canvas')
      holder.appendChild(view)
      document.body.appendChild(holder)
      const painter = TV.createPagePainter()
      const frame = () => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)))
      const seen = []
      // Out to 0.6 and back, then the steps a wheel burst and the fits make.
      for (const scale of [1, 0.6, 1, 1.1, 1.2, 0.25, 2]) {
        painter.paint(page, view, scale, { scheduleDraw: () => {}, zOf: TV.documentZOrder(doc) })
        await frame()
        // Pixel ratio 2: the middle of the black block in canvas pixels.
        const k = ((96 / 25.4) * scale) * 2
        const [r, g, b] = view.getContext('2d').getImageData(Math.round(50 * k), Math.round(40 * k), 1, 1).data
        seen.push({ pageW: page.w, scale, inPage: view.parentElement === holder, width: view.width, ink: r + g + b < 60, painted: painter.painted() })
      }
      painter.destroyAll()
      holder.remove()
      return seen
    })
    for (const step of steps) {
      const width = 2 * Math.max(1, Math.round(step.pageW * (96 / 25.4) * step.scale))
      assert.deepEqual(step, { pageW: step.pageW, scale: step.scale, inPage: true, width, ink: true, painted: [1] }, `at zoom ${step.scale}`)
    }
    assert.deepEqual(browser.errors, [])
  })
})
