// Drawings in the real tarnvale: a corpus DWG is stored as an asset and converted by the host with
// the real plintor; the range dialog shows it, a rubber band selects a window, and the PNG asset
// stored in each colour scheme follows the size rule; the viewer draws the same window; a converted
// drawing's ray runs to the picture's edge at any zoom. The dialog's screenshot is kept under the
// build folder. One app start for the whole file.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { fileURLToPath } from 'node:url'
import vue from '@vitejs/plugin-vue'
import { By, Origin, until } from 'selenium-webdriver'
import { build } from 'vite'
import { acceptThemeChoice, decodePng, saveScreenshot, startApp } from './helper.mjs'

const uiDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '..')
const corpus = path.resolve(process.env.TARNVALE_CORPUS ?? path.join(uiDir, '../../../../shared/corpus'))
const DRAWING = 'AC1015/lrd__entities-2d.dwg'
const drawingFile = path.join(corpus, DRAWING)
const missing = fs.existsSync(drawingFile) ? false : `corpus drawing ${drawingFile} absent: set TARNVALE_CORPUS`

/** The page script and its styles, built from the sources with the project's Vue plugin. */
async function bundlePage() {
  const result = await build({
    configFile: false,
    root: uiDir,
    logLevel: 'silent',
    plugins: [vue()],
    define: { 'process.env.NODE_ENV': '"production"' },
    build: {
      write: false,
      minify: false,
      cssCodeSplit: false,
      lib: { entry: path.join(uiDir, 'e2e/drawingsPage.ts'), formats: ['iife'], name: 'TarnvaleDrawingsPage', fileName: () => 'page.js' },
    },
  })
  const output = (Array.isArray(result) ? result[0] : result).output
  return {
    script: output.find((o) => o.type === 'chunk').code,
    css: output.filter((o) => o.type === 'asset' && o.fileName.endsWith('.css')).map((o) => String(o.source)).join('\n'),
  }
}

/** The Part's size rule: the longer side 1240 x quality (at most 16384) plus margins, at least 48. */
function expectedSize([minX, minY, maxX, maxY], quality, margin) {
  const wd = Math.max(maxX - minX, 0.000001)
  const ht = Math.max(maxY - minY, 0.000001)
  const longer = Math.max(wd, ht)
  const p = Math.min((1240 / longer) * quality, 16384 / longer)
  return [Math.max(48, Math.ceil(wd * p) + 2 * margin), Math.max(48, Math.ceil(ht * p) + 2 * margin)]
}

const isBackground = ([r, g, b], bg) => Math.abs(r - bg[0]) + Math.abs(g - bg[1]) + Math.abs(b - bg[2]) < 60

/** Share of pixels inside a rectangle of a decoded PNG that differ from the background colour. */
function drawnShare(png, { x, y, width, height }, bg) {
  let drawn = 0
  for (let j = Math.max(0, y); j < Math.min(png.height, y + height); j++)
    for (let i = Math.max(0, x); i < Math.min(png.width, x + width); i++) if (!isBackground(png.pixel(i, j), bg)) drawn++
  return drawn / (width * height)
}

/** Which cells of a grid over a rectangle hold drawn pixels. */
function occupancy(png, rect, bg, columns, rows) {
  const cells = []
  for (let r = 0; r < rows; r++)
    for (let c = 0; c < columns; c++) {
      const cell = {
        x: Math.floor(rect.x + (c * rect.width) / columns),
        y: Math.floor(rect.y + (r * rect.height) / rows),
        width: Math.max(1, Math.floor(rect.width / columns)),
        height: Math.max(1, Math.floor(rect.height / rows)),
      }
      cells.push(drawnShare(png, cell, bg) > 0.002)
    }
  return cells
}

/** The most frequent colour of a decoded PNG (sampled): its background. */
function dominantColour(png) {
  const counts = new Map()
  const step = Math.max(1, Math.floor(Math.min(png.width, png.height) / 100))
  for (let y = 0; y < png.height; y += step)
    for (let x = 0; x < png.width; x += step) {
      const key = png.pixel(x, y).join(',')
      counts.set(key, (counts.get(key) ?? 0) + 1)
    }
  return [...counts.entries()].sort((a, b) => b[1] - a[1])[0][0].split(',').map(Number)
}

describe('drawings in the real app', { skip: missing }, () => {
  let app
  let driver
  let md5
  let selection
  const inPage = (body, ...args) => driver.executeScript(`const d = window.__drawings; const args = arguments; return (async () => { ${body} })()`, ...args)
  const confirmed = () => driver.executeScript('return window.__range.confirmed')
  const storedPng = async (key) => decodePng(Buffer.from(await inPage('return d.read(args[0])', key), 'base64'))

  before(async () => {
    const [page, started] = await Promise.all([bundlePage(), startApp()])
    app = started
    driver = app.driver
    // A first start offers its theme chooser over everything: take the light theme out of the way.
    await acceptThemeChoice(driver, '浅色')
    await driver.executeScript(page.script)
    await driver.executeScript('const s = document.createElement("style"); s.textContent = arguments[0]; document.head.appendChild(s)', page.css)
    md5 = await inPage('return d.store(args[0])', fs.readFileSync(drawingFile).toString('base64'))
    assert.match(md5, /^[0-9a-f]{32}$/)
  })
  after(async () => {
    await app?.close()
  })

  async function openDialog(props) {
    await inPage('d.closeAll(); await d.openDialog(args[0])', props)
    await driver.wait(until.elementLocated(By.css('canvas.range-picture:not([data-painted="0"])')), 90_000)
    // Let the opening animation finish before measuring or pressing.
    await driver.sleep(400)
    return driver.findElement(By.css('.range-view'))
  }

  const text = async (css) => String(await driver.executeScript('return document.querySelector(arguments[0])?.textContent ?? ""', css)).trim()

  async function drag(view, from, to) {
    const rect = await view.getRect()
    const at = ([fx, fy]) => ({ x: Math.round(rect.x + fx), y: Math.round(rect.y + fy), origin: Origin.VIEWPORT })
    await driver.actions().move(at(from)).press().move(at([(from[0] + to[0]) / 2, (from[1] + to[1]) / 2])).move(at(to)).release().perform()
  }

  test('the range dialog shows the converted DWG and keeps a screenshot with drawn pixels', { timeout: 180_000 }, async () => {
    const view = await openDialog({ md5, name: path.basename(DRAWING) })
    assert.equal(await text('.range-hint'), '按住鼠标左键拖出一个矩形')
    assert.equal(await text('.range-size'), '未框选')
    const rect = await view.getRect()
    const area = { x: Math.round(rect.x) + 2, y: Math.round(rect.y) + 2, width: Math.round(rect.width) - 4, height: Math.round(rect.height) - 4 }
    // On a busy machine the window may still show an earlier frame (the opening fade): take
    // screenshots until the painted picture has arrived, for a while.
    let shot = ''
    let share = 0
    for (let attempt = 0; attempt < 20 && share <= 0.001; attempt++) {
      if (attempt > 0) await driver.sleep(500)
      await driver.executeScript('return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))')
      shot = await driver.takeScreenshot()
      share = drawnShare(decodePng(Buffer.from(shot, 'base64')), area, [255, 255, 255])
    }
    saveScreenshot('drawings-range-dialog.png', shot)
    assert.ok(share > 0.001, `drawing area holds drawn pixels (share ${share})`)
  })

  test('a wheel zoom moves the painted picture at once and paints it afresh at the new scale; zooming back returns it', { timeout: 120_000 }, async () => {
    const picture = () => driver.executeScript('const c = document.querySelector("canvas.range-picture"); return { painted: Number(c.dataset.painted), transform: c.style.transform }')
    // Two wheel steps over the view's centre; the picture's transform as the page shows it right after them.
    const wheel = (deltaY) => driver.executeScript(`const v = document.querySelector('.range-view'); const r = v.getBoundingClientRect()
      for (let i = 0; i < 2; i++) v.dispatchEvent(new WheelEvent('wheel', { deltaY: arguments[0], clientX: r.left + r.width / 2, clientY: r.top + r.height / 2, bubbles: true, cancelable: true }))
      return new Promise((done) => queueMicrotask(() => queueMicrotask(() => done(document.querySelector('canvas.range-picture').style.transform))))`, deltaY)
    const settled = async (after) => {
      let now = null
      await driver.wait(async () => {
        now = await picture()
        return now.painted > after && /^translate\(0px(, 0px)?\) scale\(1\)$/.test(now.transform)
      }, 20_000).catch(() => assert.fail(`the picture is painted afresh once the zoom rests (painted ${now?.painted} after ${after}, ${now?.transform})`))
      return now
    }
    const start = await picture()
    // At once the picture painted before is only scaled, by two steps of 1.15.
    assert.match(await wheel(-100), /scale\(1\.322/)
    const zoomed = await settled(start.painted)
    await wheel(100)
    await settled(zoomed.painted)
  })

  test('a rubber band of 3 px is refused; a larger one selects a window stored as a PNG in light', { timeout: 180_000 }, async () => {
    const view = await driver.findElement(By.css('.range-view'))
    const rect = await view.getRect()
    await drag(view, [rect.width * 0.3, rect.height * 0.5], [rect.width * 0.6, rect.height * 0.5 + 3])
    assert.equal(await text('.range-hint'), '拖出的范围太小，请按住左键拖出一个矩形')
    assert.equal(await text('.range-size'), '未框选')
    await drag(view, [rect.width * 0.3, rect.height * 0.25], [rect.width * 0.7, rect.height * 0.75])
    assert.equal(await text('.range-hint'), '可重新拖选调整范围，确认后插入')
    assert.match(await text('.range-size'), /^已框选 \d+\.\d × \d+\.\d（图纸单位）$/)
    await driver.findElement(By.css('.range-confirm')).click()
    await driver.wait(async () => (await confirmed()).length === 1, 60_000)
    ;[selection] = await confirmed()
    assert.equal(selection.style, 'light')
    assert.equal(selection.quality, 2)
    assert.equal(selection.window.length, 4)
    assert.ok(selection.window[2] > selection.window[0] && selection.window[3] > selection.window[1])
    const png = await storedPng(selection.imageMd5)
    assert.deepEqual([png.width, png.height], expectedSize(selection.window, 2, 0))
    assert.equal(selection.ratio, png.height / png.width)
    assert.deepEqual(dominantColour(png), [255, 255, 255])
    assert.equal(await driver.executeScript('return window.__range.open.value'), false)
  })

  test('the dark and monochrome schemes store the same window at the same size; the whole drawing gets margins', { timeout: 240_000 }, async () => {
    for (const [style, background] of [
      ['dark', [0x1e, 0x1e, 0x1e]],
      ['monochrome', [255, 255, 255]],
    ]) {
      await openDialog({ md5, name: path.basename(DRAWING), window: selection.window, style, quality: 2 })
      assert.equal(await text('.range-hint'), '拖动选框重选，或直接确认')
      await driver.findElement(By.css('.range-confirm')).click()
      await driver.wait(async () => (await confirmed()).length === 1, 60_000)
      const [chosen] = await confirmed()
      assert.equal(chosen.style, style)
      assert.deepEqual(chosen.window, selection.window)
      const png = await storedPng(chosen.imageMd5)
      assert.deepEqual([png.width, png.height], expectedSize(selection.window, 2, 0))
      assert.deepEqual(dominantColour(png), background)
      if (style === 'monochrome') {
        let coloured = 0
        for (let y = 0; y < png.height; y += 3) for (let x = 0; x < png.width; x += 3) {
          const [r, g, b] = png.pixel(x, y)
          if (Math.max(r, g, b) - Math.min(r, g, b) > 8) coloured++
        }
        assert.equal(coloured, 0, 'monochrome draws black on white only')
      }
    }
    await openDialog({ md5, name: path.basename(DRAWING), quality: 1 })
    await driver.findElement(By.css('.range-whole')).click()
    await driver.wait(async () => (await confirmed()).length === 1, 60_000)
    const [whole] = await confirmed()
    assert.equal(whole.window, null)
    const extent = await inPage('return d.extent(args[0])', md5)
    const png = await storedPng(whole.imageMd5)
    assert.deepEqual([png.width, png.height], expectedSize([extent.minX, extent.minY, extent.maxX, extent.maxY], 1, 24))
  })

  test('the viewer draws the same window as the stored picture', { timeout: 120_000 }, async () => {
    const width = 640
    const height = Math.round(width * selection.ratio)
    await inPage('d.closeAll()')
    assert.deepEqual(await inPage('return d.unmountErrors'), [])
    await inPage('d.openViewer(args[0], args[1], args[2])', { md5, window: selection.window }, width, height)
    await driver.wait(until.elementLocated(By.css('#viewer-host svg path')), 60_000)
    const png = await storedPng(selection.imageMd5)
    const columns = 12
    const rows = Math.max(4, Math.round(12 * selection.ratio))
    const stored = occupancy(png, { x: 0, y: 0, width: png.width, height: png.height }, [255, 255, 255], columns, rows)
    assert.ok(stored.some(Boolean), 'the stored picture has drawn cells')
    // As for the dialog: a busy machine may show an earlier frame for a moment.
    let agree = 0
    for (let attempt = 0; attempt < 10 && agree < 0.85; attempt++) {
      if (attempt > 0) await driver.sleep(500)
      await driver.executeScript('return new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done(true))))')
      const shot = decodePng(Buffer.from(await driver.takeScreenshot(), 'base64'))
      const ours = occupancy(shot, { x: 0, y: 0, width, height }, [255, 255, 255], columns, rows)
      agree = ours.filter((cell, i) => cell === stored[i]).length / ours.length
    }
    assert.ok(agree >= 0.85, `viewer and picture agree on ${Math.round(agree * 100)} % of the cells`)
  })

  const RAY_DRAWING = path.join(corpus, 'AC1015/lrd__TS1.dwg')
  test('a converted drawing\'s ray runs to the edge of the range dialog\'s picture, also zoomed out', { timeout: 180_000, skip: fs.existsSync(RAY_DRAWING) ? false : `${RAY_DRAWING} absent` }, async () => {
    const key = await inPage('return d.store(args[0])', fs.readFileSync(RAY_DRAWING).toString('base64'))
    await openDialog({ md5: key, name: path.basename(RAY_DRAWING), style: 'monochrome' })
    // Dark pixels of the painted picture within 4 pixels of its border: the drawing itself keeps a
    // margin of 12 pixels at the fitted zoom and more when zoomed out, so only a line without end reaches there.
    const borderInk = () => driver.executeScript(`const c = document.querySelector('canvas.range-picture')
      const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data
      let n = 0
      for (let y = 0; y < c.height; y++) for (let x = 0; x < c.width; x++) {
        if (x >= 4 && y >= 4 && x < c.width - 4 && y < c.height - 4) continue
        const i = 4 * (y * c.width + x)
        if (data[i] + data[i + 1] + data[i + 2] < 600) n++
      }
      return n`)
    assert.ok((await borderInk()) > 0, 'the ray reaches the edge at the fitted zoom')
    const painted = () => driver.executeScript('return Number(document.querySelector("canvas.range-picture").dataset.painted)')
    const before = await painted()
    // Two wheel steps out over the view's centre; the picture is painted afresh once the zoom rests.
    await driver.executeScript(`const v = document.querySelector('.range-view'); const r = v.getBoundingClientRect()
      for (let i = 0; i < 2; i++) v.dispatchEvent(new WheelEvent('wheel', { deltaY: 100, clientX: r.left + r.width / 2, clientY: r.top + r.height / 2, bubbles: true, cancelable: true }))`)
    await driver.wait(async () => (await painted()) > before && /scale\(1\)$/.test(await driver.executeScript('return document.querySelector("canvas.range-picture").style.transform')), 20_000)
    assert.ok((await borderInk()) > 0, 'the ray reaches the edge zoomed out')
  })

  test('a drawing that cannot be shown says why in the range dialog, and no longer that it is being parsed', { timeout: 180_000 }, async () => {
    const solids = ['0', 'SECTION', '2', 'ENTITIES', '0', '3DSOLID', '8', '0', '1', 'modeler data', '0', 'PLANESURFACE', '8', '0', '0', 'ENDSEC', '0', 'EOF', ''].join('\n')
    // The corpus drawing cut short: the real converter refuses it.
    const truncated = fs.readFileSync(drawingFile).subarray(0, 6000)
    for (const [name, bytes, message] of [
      ['solids.dxf', Buffer.from(solids), /^图纸中只有三维实体、曲面，编辑器不绘制这些内容（三维实体、面域和曲面需要三维建模才能显示）$/],
      ['truncated.dwg', truncated, /^DWG 转换失败：\S/],
    ]) {
      const key = await inPage('return d.store(args[0])', bytes.toString('base64'))
      await inPage('d.closeAll(); await d.openDialog(args[0])', { md5: key, name })
      await driver.wait(until.elementLocated(By.css('.range-error')), 60_000)
      await driver.wait(async () => (await text('.range-error')) !== '', 60_000)
      assert.match(await text('.range-error'), message, name)
      assert.equal(await text('.range-hint'), '', name)
      assert.equal(await driver.findElement(By.css('.range-whole')).isEnabled(), false, name)
    }
  })
})
