// Drawing excerpts in a real browser, painted by the editor's reader and PNG renderer as the range
// dialog and the stored pictures paint them: dashes as long as the line type and its scales make
// them, every stacked tolerance of a multiline text, a ray running to the picture's edge at any zoom,
// and a drawing of one line of text framed around all its letters. The small drawings are written by
// ezdxf (e2e/fixtures/excerptDrawings.py) for each run.
import { spawnSync } from 'node:child_process'
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs'
import { tmpdir } from 'node:os'
import { dirname, join, resolve } from 'node:path'
import { after, before, describe, it } from 'node:test'
import assert from 'node:assert/strict'
import { fileURLToPath } from 'node:url'
import { decodePng } from './helper.mjs'
import { bundleForBrowser, chromiumMissing, openChromium } from './chromiumPage.mjs'

const here = dirname(fileURLToPath(import.meta.url))
const corpus = resolve(process.env.TARNVALE_CORPUS ?? join(here, '../../../../../shared/corpus'))
const RAY_DRAWING = join(corpus, 'AC1015/lrd__TS1.ref.dxf')

const fixtures = mkdtempSync(join(tmpdir(), 'tarnvale-excerpts-'))
const written = chromiumMissing ? null : spawnSync('/usr/bin/python3', [join(here, 'fixtures/excerptDrawings.py'), fixtures], { encoding: 'utf8' })
const skip = chromiumMissing || (written.status !== 0 && `the fixtures could not be written with ezdxf: ${written.stderr || written.error}`)
const fixture = (name) => readFileSync(join(fixtures, name)).toString('base64')

const entry = `
export { parseDxf } from './drawing/parseDxf'
export { decodeDrawingText } from './drawing/drawingText'
export { renderDrawingPng, pngLayout } from './drawing/renderPng'
export { paintDrawing } from './drawing/paintCanvas'
export { renderDrawingSvg } from './drawing/renderSvg'
export { drawingExtent, fitView, mainExtent } from './drawing/drawingView'
`

let browser

before(async () => {
  if (skip) return
  browser = await openChromium({ script: await bundleForBrowser(entry), profilePrefix: 'tarnvale-excerpts-' })
  await browser.page.evaluate(() => {
    const toBase64 = async (blob) => {
      const data = new Uint8Array(await blob.arrayBuffer())
      let binary = ''
      for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000))
      return btoa(binary)
    }
    window.readDrawing = (base64) => TV.parseDxf(TV.decodeDrawingText(Uint8Array.from(atob(base64), (c) => c.charCodeAt(0))))
    /** The whole drawing's picture as the range dialog's "插入整图" stores it, with the view it was drawn through. */
    window.wholePicture = async (base64, quality) => {
      const drawing = window.readDrawing(base64)
      const png = await TV.renderDrawingPng(drawing, { bounds: null, style: 'monochrome', quality })
      const layout = TV.pngLayout(drawing, null, quality)
      const view = TV.fitView(layout.box, layout.width, layout.height, layout.margin, TV.mainExtent(drawing))
      return { png: await toBase64(png.blob), view, margin: layout.margin }
    }
    /** The drawing as the range dialog paints it on a view of width x height at a zoom about the view's centre. */
    window.dialogPicture = async (base64, width, height, zoom) => {
      const drawing = window.readDrawing(base64)
      const fitted = TV.fitView(TV.drawingExtent(drawing), width, height, 12, TV.mainExtent(drawing))
      const view = { scale: fitted.scale * zoom, tx: fitted.tx * zoom + (width / 2) * (1 - zoom), ty: fitted.ty * zoom + (height / 2) * (1 - zoom) }
      const canvas = document.createElement('canvas')
      canvas.width = width
      canvas.height = height
      TV.paintDrawing(canvas.getContext('2d'), drawing, view, 'monochrome', { width, height })
      return { png: await toBase64(await new Promise((done) => canvas.toBlob(done, 'image/png'))), view }
    }
  })
})

after(async () => {
  await browser?.close()
  rmSync(fixtures, { recursive: true, force: true })
})

const dark = (png, x, y) => x >= 0 && y >= 0 && x < png.width && y < png.height && png.pixel(x, y).reduce((s, v) => s + v, 0) < 600
const toPixel = (view, x, y) => ({ x: x * view.scale + view.tx, y: -y * view.scale + view.ty })

/** The dash and gap lengths (drawing units) along the horizontal line at drawing height `y`, the runs at its ends left out. */
function dashesAlong(png, view, y, fromX, toX) {
  const row = Math.round(toPixel(view, 0, y).y)
  const inked = (x) => dark(png, x, row) || dark(png, x, row - 1) || dark(png, x, row + 1)
  const runs = []
  const start = Math.round(toPixel(view, fromX, y).x)
  const end = Math.round(toPixel(view, toX, y).x)
  for (let x = start; x <= end; x++) {
    const ink = inked(x)
    if (runs.length === 0 || runs[runs.length - 1].ink !== ink) runs.push({ ink, length: 0 })
    runs[runs.length - 1].length++
  }
  const inner = runs.slice(1, -1)
  const median = (values) => values.sort((a, b) => a - b)[Math.floor(values.length / 2)] / view.scale
  return { dash: median(inner.filter((r) => r.ink).map((r) => r.length)), gap: median(inner.filter((r) => !r.ink).map((r) => r.length)), runs: inner.length }
}

describe('drawing excerpts in a browser', { skip }, () => {
  for (const [name, what] of [
    ['own-linetype.dxf', "a line's own line type at its own scale of 2"],
    ['ltscale.dxf', 'a layer line type at a $LTSCALE of 10'],
  ]) {
    it(`paints the dashes of ${what} 20 drawing units long with gaps of 10`, async () => {
      const { png, view } = await browser.page.evaluate((base64) => window.wholePicture(base64, 1), fixture(name))
      const picture = decodePng(Buffer.from(png, 'base64'))
      const { dash, gap, runs } = dashesAlong(picture, view, 0, 0, 400)
      // 400 units over 1240 pixels: a dash of 20 is 62 pixels, far above where short dashes are lengthened.
      assert.ok(runs >= 20, `the line is dashed (${runs} runs)`)
      assert.ok(Math.abs(dash - 20) < 1.5, `dash ${dash.toFixed(2)} units`)
      assert.ok(Math.abs(gap - 10) < 1.5, `gap ${gap.toFixed(2)} units`)
      // The solid line above stays solid.
      assert.equal(dashesAlong(picture, view, 60, 0, 400).runs, 0)
    })
  }

  it('paints both stacked tolerances of a multiline text, each after its value, in the PNG and in the SVG', async () => {
    const painted = await browser.page.evaluate(async (base64) => {
      const texts = []
      const original = CanvasRenderingContext2D.prototype.fillText
      CanvasRenderingContext2D.prototype.fillText = function (text, x, y) {
        const m = this.getTransform()
        texts.push({ text, x: m.a * x + m.c * y + m.e, y: m.b * x + m.d * y + m.f })
        return original.call(this, text, x, y)
      }
      try {
        await window.wholePicture(base64, 2)
      } finally {
        CanvasRenderingContext2D.prototype.fillText = original
      }
      const drawing = window.readDrawing(base64)
      const svg = TV.renderDrawingSvg(drawing, TV.fitView(TV.drawingExtent(drawing), 800, 300, 4), { width: 800, height: 300 })
      const svgTexts = [...new DOMParser().parseFromString(svg, 'image/svg+xml').querySelectorAll('text')].map((t) => t.textContent)
      return { texts, svgTexts }
    }, fixture('stacked-tolerances.dxf'))
    const at = (text) => {
      const found = painted.texts.find((t) => t.text.trim() === text)
      assert.ok(found, `"${text}" is painted (painted: ${painted.texts.map((t) => JSON.stringify(t.text)).join(', ')})`)
      return found
    }
    const [first, upper1, lower1, second, upper2, lower2] = ['Ø20', '+0.1', '-0.2', 'Ø36', '+0.05', '-0.03'].map(at)
    // Each pair stands after its own value, the upper part above the lower.
    assert.ok(first.x < upper1.x && upper1.x < second.x && second.x < upper2.x, 'values and tolerances in their order along the line')
    assert.ok(Math.abs(upper1.x - lower1.x) < 0.5 && Math.abs(upper2.x - lower2.x) < 0.5, 'each pair stacked')
    assert.ok(upper1.y < lower1.y && upper2.y < lower2.y, 'upper parts above lower ones')
    for (const text of ['+0.1', '-0.2', '+0.05', '-0.03']) assert.ok(painted.svgTexts.includes(text), `the SVG holds "${text}"`)
  })

  it('draws the ray of a drawing to the picture\'s edge at two zooms', { skip: existsSync(RAY_DRAWING) ? false : `corpus drawing ${RAY_DRAWING} absent: set TARNVALE_CORPUS` }, async () => {
    const drawing = readFileSync(RAY_DRAWING).toString('base64')
    // The ray starts at (27.095, 3.011) and runs along (0.934, 0.357).
    const origin = { x: 27.09501453408109, y: 3.010647987612003 }
    const direction = { x: 0.9339961059145268, y: 0.3572831847939393 }
    for (const zoom of [1, 0.5]) {
      const { png, view } = await browser.page.evaluate(([base64, z]) => window.dialogPicture(base64, 900, 600, z), [drawing, zoom])
      const picture = decodePng(Buffer.from(png, 'base64'))
      // Where the ray leaves the picture, and a point on it 5 pixels before that.
      const from = toPixel(view, origin.x, origin.y)
      const dx = direction.x
      const dy = -direction.y
      const t = Math.min(dx > 0 ? (picture.width - 1 - from.x) / dx : Infinity, dy < 0 ? -from.y / dy : (picture.height - 1 - from.y) / dy)
      const near = { x: from.x + dx * (t - 5), y: from.y + dy * (t - 5) }
      let inked = false
      for (let ox = -2; ox <= 2; ox++) for (let oy = -2; oy <= 2; oy++) inked ||= dark(picture, Math.round(near.x) + ox, Math.round(near.y) + oy)
      assert.ok(inked, `at zoom ${zoom} the ray is painted 5 pixels before the edge, at (${near.x.toFixed(0)}, ${near.y.toFixed(0)})`)
    }
  })

  const TEXT_DRAWING = join(corpus, 'AC1021/lrd__Text.ref.dxf')
  for (const [name, read, quality] of [
    ['a drawing of one line of text', () => fixture('text-only.dxf'), 1],
    ['a drawing of one line of text', () => fixture('text-only.dxf'), 2],
    ['the corpus drawing of one multiline text', () => readFileSync(TEXT_DRAWING).toString('base64'), 1],
  ]) {
    const absent = name.startsWith('the corpus') && !existsSync(TEXT_DRAWING) && `corpus drawing ${TEXT_DRAWING} absent: set TARNVALE_CORPUS`
    it(`frames ${name} around all its letters (quality ${quality})`, { skip: absent }, async () => {
      const { png, margin } = await browser.page.evaluate(([base64, q]) => window.wholePicture(base64, q), [read(), quality])
      const picture = decodePng(Buffer.from(png, 'base64'))
      let minX = Infinity
      let maxX = -Infinity
      for (let y = 0; y < picture.height; y++)
        for (let x = 0; x < picture.width; x++)
          if (dark(picture, x, y)) {
            minX = Math.min(minX, x)
            maxX = Math.max(maxX, x)
          }
      assert.ok(maxX > minX, 'the letters are painted')
      // The letters end within the margin on both sides: none is cut at the picture's edge, and the
      // frame is no wider than they need.
      assert.ok(minX >= margin / 2 && maxX <= picture.width - 1 - margin / 2, `ink from ${minX} to ${maxX} in a picture ${picture.width} wide with margins of ${margin}`)
      assert.ok(picture.width - 1 - maxX <= 2 * margin, `the frame fits the letters closely (${picture.width - 1 - maxX} pixels right of them)`)
    })
  }
})
