// Drawings and pictures entering a document in the real tarnvale, one app start: the page's context
// menu picks a corpus DWG through the host's native dialog (preset answers), the real plintor
// converts it, a rubber band in the range dialog selects a window and a drawing block sized from its
// PNG appears; a PNG and a JPEG come in through the picture dialog; one is cropped on the canvas and
// gets a shadow from the drawing and image tab, the other is rotated and resized by its handles,
// each step undone and redone; the document is saved, read back with its assets removed from the
// store first, and its blocks and assets are equal. Screenshots are kept under the build folder and
// every block's region is checked for drawn pixels.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { By, Origin, until } from 'selenium-webdriver'
import { acceptThemeChoice, corpusCopy, decodePng, exec, hostCall, makeXdgFolders, saveScreenshot, sleep, startApp, SHOWN_EDITOR, openDocumentAt } from './helper.mjs'
import { bundlePageScript, loadBuildSettings, uiDir } from './pageBundle.mjs'

const IDENTIFIER = 'org.tarnvale.editor'
const DRAWING = 'AC1015/lrd__entities-2d.dwg'
const xdg = makeXdgFolders()
// The dialogs answer a private copy of the drawing, never the corpus file itself.
const { path: drawingFile, missing } = corpusCopy(DRAWING, xdg.root)
const docPath = path.join(xdg.root, '插入.tv')
const pngPath = path.join(xdg.root, '工装照片.png')
const jpegPath = path.join(xdg.root, '现场照片.jpg')

const pageEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { invoke } from './src/host/index.ts'
window.__insertion = { desktopFiles, normaliseDocument, invoke }
`

// The editor of the shown tab, found through the mounted component tree (its canvas gets it as a prop).
const EDITOR = `
${SHOWN_EDITOR}const blocks = () => editor.doc.value.pages.flatMap((s) => s.blocks)
const byId = (id) => blocks().find((b) => b.id === id) ?? null
`
const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const inEditor = (driver, body, ...args) => js(driver, `${EDITOR}; ${body}`, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, `${EDITOR}; ${script}`, ...args)), timeout, script)
const plain = (value) => JSON.parse(JSON.stringify(value))

describe('inserting drawings and pictures in the real app', { skip: missing }, () => {
  let app
  let driver
  let origin
  let contentPage = 1
  const ids = {}

  const screen = (p) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))]
  const xdo = (...args) => exec('xdotool', args, app.env)
  const click = (p, button = '1') => xdo('mousemove', ...screen(p), 'click', button)
  /** A pointer drag from one client point to another in small steps. */
  async function dragBy(from, dx, dy, steps = 8) {
    await xdo('mousemove', ...screen(from), 'mousedown', '1')
    for (let i = 1; i <= steps; i++) await xdo('mousemove', ...screen({ x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps }))
    await sleep(100)
    await xdo('mouseup', '1')
  }
  const mmPx = 96 / 25.4
  /** Client px of a point given in mm on the content page. */
  const onPage = (x, y) =>
    js(driver, `const r = document.querySelector('.paper[data-page="' + arguments[2] + '"]').getBoundingClientRect()
      return { x: r.left + arguments[0] * arguments[3], y: r.top + arguments[1] * arguments[3] }`, x, y, contentPage, mmPx)
  const centreOf = (selector) =>
    js(driver, `const r = document.querySelector(arguments[0])?.getBoundingClientRect(); return r ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : null`, selector)
  const selectOnly = (id) => inEditor(driver, `const f = editor.doc.value.pages.findIndex((s) => s.blocks.some((b) => b.id === arguments[0])); editor.selectBlockById(f, arguments[0])`, id)
  const block = (id) => inEditor(driver, 'return JSON.parse(JSON.stringify(byId(arguments[0])))', id)
  const undo = () => inEditor(driver, 'editor.undo()')
  const redo = () => inEditor(driver, 'editor.redo()')

  /** An asset's bytes read back through the host. */
  const assetBytes = async (md5) => {
    const answer = await hostCall(driver, 'asset_read', { md5 })
    assert.equal(answer.ok, true, JSON.stringify(answer.error ?? ''))
    return Buffer.from(answer.value.$bytes ?? answer.value, answer.value.$bytes ? 'base64' : undefined)
  }
  /** Opens the blank-space context menu on the content page and runs one of its entries. */
  async function blankMenu(entry) {
    // The first press after the window took focus may go to the window itself: try a few times.
    const at = await onPage(60, 80)
    for (let attempt = 0; attempt < 4 && !(await js(driver, 'return !!document.querySelector(".ce-menu")')); attempt++) {
      await xdo('mousemove', ...screen(at))
      await sleep(150)
      await xdo('click', '3')
      await sleep(400)
    }
    await waitFor(driver, 'return document.querySelector(".ce-menu")', 5000)
    const labels = await js(driver, 'return [...document.querySelectorAll(".ce-menu .ce-menu__item")].map((e) => e.dataset.entry + "=" + e.textContent.trim())')
    assert.ok(labels.some((l) => l.startsWith(entry + '=')), labels.join())
    await js(driver, `document.querySelector('.ce-menu [data-entry="' + arguments[0] + '"]').click()`, entry)
  }
  /** The id of the block added since `known`. */
  async function newBlockId(known, kind, timeout = 60000) {
    await waitFor(driver, `return blocks().some((b) => b.kind === arguments[0] && !arguments[1].includes(b.id))`, timeout, kind, known)
    return inEditor(driver, 'return blocks().find((b) => b.kind === arguments[0] && !arguments[1].includes(b.id)).id', kind, known)
  }
  const allIds = () => inEditor(driver, 'return blocks().map((b) => b.id)')

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([docPath, drawingFile, pngPath, jpegPath]) } })
    driver = app.driver
    await driver.wait(() => js(driver, 'return !!document.querySelector(".app-shell")'), 30000)
    // The first-start theme choice is taken as offered.
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(pageEntry, await loadBuildSettings()))
    // The document, and the two pictures drawn by the web view itself and written through the host.
    const written = await js(driver, `
      const road = window.__insertion
      const args = arguments
      return (async () => {
        const canvas = document.createElement('canvas')
        canvas.width = 320
        canvas.height = 200
        const g = canvas.getContext('2d')
        const paint = (a, b) => {
          const grad = g.createLinearGradient(0, 0, 320, 200)
          grad.addColorStop(0, a)
          grad.addColorStop(1, b)
          g.fillStyle = grad
          g.fillRect(0, 0, 320, 200)
          g.fillStyle = '#000'
          g.fillRect(20, 20, 60, 160)
        }
        const bytes = async (type) => new Uint8Array(await (await new Promise((r) => canvas.toBlob(r, type, 0.9))).arrayBuffer())
        paint('#2060c0', '#c02020')
        await road.invoke('write_file_bytes', { path: args[1], data: await bytes('image/png') })
        paint('#20a040', '#e0c000')
        await road.invoke('write_file_bytes', { path: args[2], data: await bytes('image/jpeg') })
        const doc = road.normaliseDocument({ title: '插入', paper: 'A4L', pages: [{ role: 'content', name: '内容', blocks: [
          { id: 'anchor', kind: 'text', layout: 'float', x: 20, y: 20, w: 80, h: 10, text: '<p>工装与现场照片</p>' },
        ] }] })
        await road.desktopFiles.writeDocumentFile(args[0], doc, 'doc', null)
        return null
      })().catch((e) => String(e))`, docPath, pngPath, jpegPath)
    assert.equal(written, null)
    const opened = await openDocumentAt(driver, 'anchor')
    origin = opened.origin
    contentPage = opened.page
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('a corpus DWG picked in the native dialog goes through plintor and the range dialog into a drawing block', { timeout: 240_000 }, async () => {
    const known = await allIds()
    await blankMenu('insert-drawing')
    await driver.wait(until.elementLocated(By.css('canvas.range-picture:not([data-painted="0"])')), 120_000)
    await sleep(500)
    const view = await driver.findElement(By.css('.range-view'))
    const rect = await view.getRect()
    const at = (fx, fy) => ({ x: Math.round(rect.x + rect.width * fx), y: Math.round(rect.y + rect.height * fy), origin: Origin.VIEWPORT })
    await driver.actions().move(at(0.25, 0.2)).press().move(at(0.45, 0.5)).move(at(0.75, 0.8)).release().perform()
    await driver.wait(async () => /^已框选/.test(await js(driver, 'return document.querySelector(".range-size")?.textContent.trim()')), 10000)
    const shot = await driver.takeScreenshot()
    saveScreenshot('insertion-range-dialog.png', shot)
    await driver.findElement(By.css('.range-confirm')).click()
    ids.drawing = await newBlockId(known, 'drawing', 90_000)
    const b = await block(ids.drawing)
    assert.equal(b.drawing.name, path.basename(DRAWING))
    assert.match(b.drawing.md5, /^[0-9a-f]{32}$/)
    assert.match(b.drawing.imageMd5, /^[0-9a-f]{32}$/)
    assert.ok(b.drawing.window[2] > b.drawing.window[0] && b.drawing.window[3] > b.drawing.window[1], 'a window was selected')
    // The block is sized from its PNG: its height over its width is the picture's.
    const png = decodePng(await assetBytes(b.drawing.imageMd5))
    assert.ok(Math.abs(b.h / b.w - png.height / png.width) < 0.01, `block ${b.w} x ${b.h} follows the picture ${png.width} x ${png.height}`)
    assert.ok(b.w <= 150 && b.h <= 180)
    assert.deepEqual(await inEditor(driver, 'return editor.selectedIds.value'), [ids.drawing])
  })

  test('a PNG and a JPEG come in through the picture dialog as image blocks', { timeout: 120_000 }, async () => {
    for (const [key, file] of [['png', pngPath], ['jpeg', jpegPath]]) {
      const known = await allIds()
      await blankMenu('insert-image')
      await driver.wait(until.elementLocated(By.css('.picture-preview')), 20000)
      assert.equal(await js(driver, 'return document.querySelector(".picture-name").textContent.trim()'), path.basename(file))
      await driver.wait(async () => !(await js(driver, 'return document.querySelector(".picture-insert").disabled')), 10000)
      await js(driver, 'document.querySelector(".picture-insert").click()')
      ids[key] = await newBlockId(known, 'image')
      const b = await block(ids[key])
      assert.equal(b.image.name, path.basename(file))
      assert.ok(Math.abs(b.h / b.w - 200 / 320) < 0.01, `${key} block keeps the picture's proportions`)
      assert.deepEqual(await assetBytes(b.image.md5), fs.readFileSync(file), `${key} stored as it was picked`)
      await driver.wait(async () => (await js(driver, 'return document.querySelector(".local-image-dialog")?.offsetParent ?? null')) === null, 5000)
    }
  })

  test('the PNG is cropped on the canvas and gets a shadow from the drawing and image tab; each step undoes', { timeout: 120_000 }, async () => {
    const id = ids.png
    await selectOnly(id)
    await js(driver, 'document.querySelector(".ce-ribbon__tab[data-tab=\\"drawing\\"]").click()')
    await driver.wait(until.elementLocated(By.css('[data-command="crop"]')), 5000)
    const before = await block(id)
    await js(driver, 'document.querySelector("[data-command=\\"crop\\"]").click()')
    await driver.wait(until.elementLocated(By.css('.crop-handle[data-handle="e"]')), 5000)
    await sleep(300)
    await dragBy(await centreOf('.crop-handle[data-handle="e"]'), -before.w * 0.25 * mmPx, 0)
    await waitFor(driver, 'return byId(arguments[0]).image.crop !== null', 5000, id)
    const cropped = await block(id)
    assert.ok(Math.abs(cropped.image.crop[2] - 0.75) < 0.02, `right edge near 0.75: ${cropped.image.crop}`)
    assert.deepEqual(cropped.image.crop.slice(0, 2), [0, 0])
    assert.ok(Math.abs(cropped.w - before.w * 0.75) < 1.5 && cropped.x === before.x && cropped.h === before.h)
    await saveScreenshot('insertion-crop.png', await driver.takeScreenshot())
    await js(driver, 'document.querySelector(".crop-done").click()')
    await waitFor(driver, 'return editor.cropImageId.value === null && !document.querySelector(".crop-handle")', 5000)

    await undo()
    assert.deepEqual((await block(id)).image.crop, null)
    assert.equal((await block(id)).w, before.w)
    await redo()
    assert.deepEqual((await block(id)).image.crop, cropped.image.crop)

    // An undo drops the selection and with it the tab: select again and come back to it.
    await selectOnly(id)
    await js(driver, 'document.querySelector(".ce-ribbon__tab[data-tab=\\"drawing\\"]").click()')
    await driver.wait(until.elementLocated(By.css('[data-command="effect-阴影"]')), 5000)
    await js(driver, 'document.querySelector("[data-command=\\"effect-阴影\\"]").click()')
    await driver.wait(until.elementLocated(By.css('.effect-panel[data-effect="阴影"] .el-switch')), 5000)
    await sleep(300)
    await js(driver, 'document.querySelector(".effect-panel[data-effect=\\"阴影\\"] .el-switch").click()')
    await waitFor(driver, 'return byId(arguments[0]).image.effect?.shadow === true', 5000, id)
    await js(driver, 'document.body.click()')
    await undo()
    assert.notEqual((await block(id)).image.effect?.shadow, true)
    assert.deepEqual((await block(id)).image.crop, cropped.image.crop, 'undoing the effect keeps the crop')
    await redo()
    assert.equal((await block(id)).image.effect.shadow, true)
  })

  test('the JPEG is rotated and resized by its handles on the canvas; each step undoes', { timeout: 120_000 }, async () => {
    const id = ids.jpeg
    await selectOnly(id)
    await js(driver, 'document.querySelector(".ce-ribbon__tab[data-tab=\\"drawing\\"]")?.click()')
    await driver.wait(until.elementLocated(By.css('.resize-handle')), 5000)
    await sleep(300)
    const start = await block(id)
    const handle = await centreOf('.resize-handle')
    await xdo('mousemove', ...screen(handle), 'mousedown', '1')
    for (let i = 1; i <= 8; i++) await xdo('mousemove', ...screen({ x: handle.x + (20 * mmPx * i) / 8, y: handle.y + (10 * mmPx * i) / 8 }))
    await xdo('mouseup', '1')
    await waitFor(driver, 'return byId(arguments[0]).w !== arguments[1]', 5000, id, start.w)
    const resized = await block(id)
    assert.ok(Math.abs(resized.w - (start.w + 20)) < 1 && Math.abs(resized.h - (start.h + 10)) < 1, `resized to ${resized.w} x ${resized.h}`)
    await undo()
    assert.deepEqual([(await block(id)).w, (await block(id)).h], [start.w, start.h])
    await redo()

    await selectOnly(id)
    await driver.wait(until.elementLocated(By.css('.transform-button.rotate')), 5000)
    // The grown block reaches past the visible part of the canvas: bring its button into view.
    await js(driver, 'document.querySelector(".transform-button.rotate").scrollIntoView({ block: "center", inline: "center" })')
    await sleep(300)
    // Dragged a quarter turn back about the block's centre, from its bottom-right corner up to its top-right.
    const from = await centreOf('.transform-button.rotate')
    const centre = await onPage(resized.x + resized.w / 2, resized.y + resized.h / 2)
    // Only the direction from the centre counts: the path keeps close to it, inside the window.
    const r = 120
    const a0 = Math.atan2(from.y - centre.y, from.x - centre.x)
    await xdo('mousemove', ...screen(from), 'mousedown', '1')
    for (let i = 1; i <= 10; i++) {
      const a = a0 - (Math.PI / 2) * (i / 10)
      await xdo('mousemove', ...screen({ x: centre.x + r * Math.cos(a), y: centre.y + r * Math.sin(a) }))
    }
    await xdo('mouseup', '1')
    await waitFor(driver, 'return Math.abs((byId(arguments[0]).rotation || 0) - 270) < 3', 5000, id)
    await saveScreenshot('insertion-rotate.png', await driver.takeScreenshot())
    await undo()
    assert.equal((await block(id)).rotation || 0, 0)
    await redo()
    assert.ok(Math.abs((await block(id)).rotation - 270) < 3)
  })

  test('copied blocks reach the system clipboard as a PNG; a picture copied elsewhere pastes as an image block', { timeout: 60_000 }, async () => {
    await selectOnly(ids.png)
    await inEditor(driver, 'return editor.copyBlock()')
    const copied = await hostCall(driver, 'clipboard:read_image')
    assert.equal(copied.ok, true)
    saveScreenshot('insertion-copied-picture.png', copied.value.$bytes)
    const picture = decodePng(Buffer.from(copied.value.$bytes, 'base64'))
    const png = await block(ids.png)
    // About 300 dpi of the block and 2 mm around it.
    const expectedWidth = ((png.w + 4) / 25.4) * 300
    assert.ok(Math.abs(picture.width - expectedWidth) / expectedWidth < 0.05, `picture ${picture.width} px wide for ${png.w} mm`)
    // The bar covers x 20–80 of the PNG's 320 px; its middle, seen through the block's crop, 2 mm in.
    // (A fixed share of the picture's width lay on the bar's edge, which a crop dragged a little
    // shorter moves past.)
    const crop = png.image.crop ?? [0, 0, 1, 1]
    const barMm = 2 + ((50 / 320 - crop[0]) / (crop[2] - crop[0])) * png.w
    const [r, g, b] = picture.pixel(Math.round((barMm / (png.w + 4)) * picture.width), Math.round(picture.height / 2))
    assert.ok(r + g + b < 300, `the picture shows the dark bar of the block at ${barMm.toFixed(1)} mm`)

    const known = await allIds()
    const written = await hostCall(driver, 'clipboard:write_image', { data: { $bytes: fs.readFileSync(pngPath).toString('base64') } })
    assert.equal(written.ok, true, JSON.stringify(written))
    await inEditor(driver, 'return editor.pasteBlock()')
    ids.pasted = await newBlockId(known, 'image', 10_000)
    const pasted = await block(ids.pasted)
    assert.equal(pasted.image.name, '剪贴板图片')
    assert.ok(Math.abs(pasted.h / pasted.w - 200 / 320) < 0.01)
    assert.equal(decodePng(await assetBytes(pasted.image.md5)).width, 320)
    await undo()
    assert.equal(await inEditor(driver, 'return byId(arguments[0])', ids.pasted), null)
    delete ids.pasted
  })

  test('an armed shape preset is drawn with the pointer as a rubber band into a shape block', { timeout: 30_000 }, async () => {
    const known = await allIds()
    await inEditor(driver, 'editor.selectMany([]); editor.insertShape("ellipse")')
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start", inline: "start" })', contentPage)
    await sleep(300)
    const from = await onPage(20, 120)
    await xdo('mousemove', ...screen(from), 'mousedown', '1')
    for (let i = 1; i <= 6; i++) await xdo('mousemove', ...screen({ x: from.x + (40 * mmPx * i) / 6, y: from.y + (25 * mmPx * i) / 6 }))
    await driver.wait(until.elementLocated(By.css('.shape-band path')), 3000)
    await xdo('mouseup', '1')
    const id = await newBlockId(known, 'shape', 5000)
    const shape = await block(id)
    assert.equal(shape.shape, 'ellipse')
    assert.ok(Math.abs(shape.x - 20) < 0.6 && Math.abs(shape.w - 40) < 0.6 && Math.abs(shape.h - 25) < 0.6, JSON.stringify([shape.x, shape.y, shape.w, shape.h]))
    assert.equal(await js(driver, 'return !!document.querySelector(".shape-drawing-layer")'), false, 'the preset is used up')
    await undo()
    assert.equal(await inEditor(driver, 'return byId(arguments[0])', id), null)
  })

  test('saved and read back, the blocks and assets are equal; every block draws pixels in its region', { timeout: 120_000 }, async () => {
    await inEditor(driver, 'editor.selectMany([])')
    await js(driver, 'document.querySelector("[data-command=\\"quick-save\\"]").click()')
    await waitFor(driver, 'return editor.dirty.value === false', 20000)
    const saved = plain(await inEditor(driver, 'return JSON.parse(JSON.stringify(editor.doc.value))'))
    const mine = saved.pages.flatMap((s) => s.blocks).filter((b) => Object.values(ids).includes(b.id))
    assert.equal(mine.length, 3)
    const keys = mine.flatMap((b) => (b.kind === 'drawing' ? [b.drawing.md5, b.drawing.imageMd5] : [b.image.md5]))
    const store = path.join(xdg.env.XDG_DATA_HOME, IDENTIFIER, 'assets')
    const bytes = Object.fromEntries(keys.map((k) => [k, fs.readFileSync(path.join(store, k))]))
    for (const k of keys) fs.rmSync(path.join(store, k))
    const reopened = await js(driver, 'return window.__insertion.desktopFiles.readDocumentFile(arguments[0]).then((r) => JSON.parse(JSON.stringify(r.doc)))', docPath)
    assert.deepEqual(reopened.pages.flatMap((s) => s.blocks), saved.pages.flatMap((s) => s.blocks))
    for (const k of keys) assert.deepEqual(fs.readFileSync(path.join(store, k)), bytes[k], `asset ${k} comes back from the file`)

    // Every block's region on the page holds drawn pixels (the page is white). The three came in
    // centred over each other: they are laid apart first, each with a region no other one covers.
    const d = mine.find((b) => b.kind === 'drawing')
    const jpeg = mine.find((b) => b.id === ids.jpeg)
    const places = {
      [ids.drawing]: { x: 5, y: 5, w: 100, h: Math.round(100 * (d.h / d.w) * 10) / 10 },
      [ids.png]: { x: 180, y: 5 },
      // Turned 270° about its corner, its centre lies at (x + h / 2, y - w / 2): put it at (150, 140).
      [ids.jpeg]: { x: 150 - jpeg.h / 2, y: 140 + jpeg.w / 2 },
    }
    for (const [id, patch] of Object.entries(places)) {
      await inEditor(driver, 'const f = editor.doc.value.pages.findIndex((s) => s.blocks.some((b) => b.id === arguments[0])); editor.selectBlockById(f, arguments[0]); editor.patchSelected(arguments[1])', id, patch)
    }
    await inEditor(driver, 'editor.selectMany([])')
    const drawingH = places[ids.drawing].h
    const regions = [
      // The drawing's left part (the turned picture reaches x = 98 mm): lines on white, so a small share.
      { kind: 'drawing', x: 6, y: 6, w: 88, h: drawingH - 2, least: 0.002 },
      { kind: 'png', x: 220, y: 40, w: 12, h: 12, least: 0.5 },
      { kind: 'jpeg', x: 144, y: 134, w: 12, h: 12, least: 0.5 },
    ]
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start", inline: "start" })', contentPage)
    await sleep(600)
    const inked = (png, r) => {
      let n = 0
      let all = 0
      for (let y = Math.max(0, Math.floor(r.top)); y < Math.min(png.height, Math.ceil(r.top + r.height)); y++)
        for (let x = Math.max(0, Math.floor(r.left)); x < Math.min(png.width, Math.ceil(r.left + r.width)); x++) {
          all++
          const [red, green, blue] = png.pixel(x, y)
          if (red + green + blue < 690) n++
        }
      return all ? n / all : 0
    }
    let shares = []
    for (let attempt = 0; attempt < 10; attempt++) {
      if (attempt > 0) await sleep(500)
      const base64 = await driver.takeScreenshot()
      const shot = decodePng(Buffer.from(base64, 'base64'))
      const corner = await onPage(0, 0)
      shares = regions.map((r) => [r.kind, inked(shot, { left: corner.x + r.x * mmPx, top: corner.y + r.y * mmPx, width: r.w * mmPx, height: r.h * mmPx }), r.least])
      if (shares.every(([, share, least]) => share > least)) {
        saveScreenshot('insertion-page.png', base64)
        break
      }
    }
    assert.ok(shares.every(([, share, least]) => share > least), `each block's region is drawn: ${JSON.stringify(shares)}`)
  })
})
