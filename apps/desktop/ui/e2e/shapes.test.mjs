// Shapes on the page in the real tarnvale, one app start: a preset armed through the editor's
// insertShape command is drawn with the pointer and shows in the shape layer; its adjustment
// handle is dragged; a node of a free path is dragged; two rectangles are united into one free
// path, once through the editor and once through the context menu; each step undoes. The
// document is saved and read back equal, and a screenshot of the page
// with several shapes is compared with the page painter's own rendering of that page.
import assert from 'node:assert/strict'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { acceptThemeChoice, decodePng, exec, makeXdgFolders, saveScreenshot, sleep, startApp, SHOWN_EDITOR, openDocumentAt } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const docPath = path.join(xdg.root, '形状.tv')

const pageEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { createPagePainter } from './src/canvas/pagePainter.ts'
import { documentZOrder } from './src/painter/index.ts'
window.__shapes = { desktopFiles, normaliseDocument, createPagePainter, documentZOrder }
`

const EDITOR = `
${SHOWN_EDITOR}const blocks = () => editor.doc.value.pages.flatMap((s) => s.blocks)
const byId = (id) => blocks().find((b) => b.id === id) ?? null
`
const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const inEditor = (driver, body, ...args) => js(driver, `${EDITOR}; ${body}`, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, `${EDITOR}; ${script}`, ...args)), timeout, script)
const plain = (value) => JSON.parse(JSON.stringify(value))
const mmPx = 96 / 25.4

// Shapes stored in the document from the start: a gradient star, a turned ellipse, a mirrored
// triangle and a straight line, beside the ones drawn in the test.
const STORED = [
  { id: 'anchor', kind: 'text', layout: 'float', x: 20, y: 15, w: 80, h: 10, text: '<p>形状</p>' },
  { id: 'star', kind: 'shape', shape: 'star5', layout: 'float', x: 200, y: 30, w: 40, h: 40, shapeFill: '#ffd04b', shapeStroke: '#b88a00', shapeStrokeWidth: 0.5,
    shapeGradient: { type: 'linear', angle: 0, stops: [{ offset: 0, color: '#ffd04b' }, { offset: 1, color: '#e05a00' }] } },
  { id: 'oval', kind: 'shape', shape: 'ellipse', layout: 'float', x: 200, y: 100, w: 50, h: 25, rotation: 20, shapeFill: '#c8f0d0', shapeStroke: '#208040', shapeStrokeWidth: 0.6 },
  { id: 'tri', kind: 'shape', shape: 'rightTriangle', layout: 'float', x: 240, y: 150, w: 30, h: 30, flipX: 180, shapeFill: '#f0c8d8', shapeStroke: '#a02050', shapeStrokeWidth: 0.6 },
  { id: 'bar', kind: 'shape', shape: 'lineArrowEnd', layout: 'float', x: 120, y: 170, w: 60, h: 6, lineHorizontal: true, shapeStroke: '#333333', shapeStrokeWidth: 0.8 },
]

describe('shapes on the page in the real app', () => {
  let app
  let driver
  let origin
  let contentPage = 1
  const ids = {}

  const screen = (p) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))]
  const xdo = (...args) => exec('xdotool', args, app.env)
  async function dragBy(from, dx, dy, steps = 8) {
    await xdo('mousemove', ...screen(from), 'mousedown', '1')
    for (let i = 1; i <= steps; i++) await xdo('mousemove', ...screen({ x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps }))
    await sleep(100)
    await xdo('mouseup', '1')
  }
  const onPage = (x, y) =>
    js(driver, `const r = document.querySelector('.paper[data-page="' + arguments[2] + '"]').getBoundingClientRect()
      return { x: r.left + arguments[0] * arguments[3], y: r.top + arguments[1] * arguments[3] }`, x, y, contentPage, mmPx)
  const centreOf = (selector) =>
    js(driver, `const r = document.querySelector(arguments[0])?.getBoundingClientRect(); return r ? { x: r.left + r.width / 2, y: r.top + r.height / 2 } : null`, selector)
  const block = (id) => inEditor(driver, 'return JSON.parse(JSON.stringify(byId(arguments[0])))', id)
  const undo = () => inEditor(driver, 'editor.undo()')
  const redo = () => inEditor(driver, 'editor.redo()')
  const selectOnly = (id) => inEditor(driver, `const f = editor.doc.value.pages.findIndex((s) => s.blocks.some((b) => b.id === arguments[0])); editor.selectBlockById(f, arguments[0])`, id)
  const allIds = () => inEditor(driver, 'return blocks().map((b) => b.id)')
  async function newShapeId(known) {
    await waitFor(driver, 'return blocks().some((b) => b.kind === "shape" && !arguments[0].includes(b.id))', 10000, known)
    return inEditor(driver, 'return blocks().find((b) => b.kind === "shape" && !arguments[0].includes(b.id)).id', known)
  }
  /** Arms a preset through the editor and drags it out on the content page (mm). */
  async function drawShape(preset, x, y, w, h) {
    const known = await allIds()
    await inEditor(driver, 'editor.selectMany([]); editor.insertShape(arguments[0])', preset)
    await sleep(200)
    await dragBy(await onPage(x, y), w * mmPx, h * mmPx, 6)
    return newShapeId(known)
  }

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([docPath]) } })
    driver = app.driver
    await driver.wait(() => js(driver, 'return !!document.querySelector(".app-shell")'), 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(pageEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const road = window.__shapes
      const doc = road.normaliseDocument({ title: '形状', paper: 'A4L', pages: [{ role: 'content', name: '内容', blocks: arguments[1] }] })
      return road.desktopFiles.writeDocumentFile(arguments[0], doc, 'doc', null).then(() => null, (e) => String(e))`, docPath, STORED)
    assert.equal(written, null)
    const opened = await openDocumentAt(driver, 'anchor', { inline: true })
    origin = opened.origin
    contentPage = opened.page
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('stored shapes show in the shape layer, labelled for assistive technology', { timeout: 30_000 }, async () => {
    await waitFor(driver, 'return document.querySelectorAll(".quon-shape-layer .quon-shape-item").length >= 4', 10000)
    const shown = await js(driver, 'return [...document.querySelectorAll(".quon-shape-item")].map((e) => e.dataset.block + ":" + (e.querySelector("svg")?.dataset.shape ?? ""))')
    for (const s of ['star:star5', 'oval:ellipse', 'tri:rightTriangle', 'bar:lineArrowEnd']) assert.ok(shown.includes(s), shown.join())
    assert.equal(await js(driver, 'return document.querySelector(".quon-shape-layer").getAttribute("aria-label")'), '形状图元')
    assert.equal(await js(driver, 'return document.querySelector("#quon-gradient-star") !== null'), true)
  })

  test('a preset drawn with the pointer shows in the layer; its adjustment handle changes its corner radius; undo', { timeout: 60_000 }, async () => {
    ids.round = await drawShape('roundRect', 30, 40, 40, 24)
    const drawn = await block(ids.round)
    assert.equal(drawn.shape, 'roundRect')
    assert.ok(Math.abs(drawn.w - 40) < 0.6 && Math.abs(drawn.h - 24) < 0.6, JSON.stringify(drawn))
    await waitFor(driver, 'return document.querySelector(\'.quon-shape-item[data-block="\' + arguments[0] + \'"] svg.quon-shape-svg path\')', 5000, ids.round)
    await waitFor(driver, 'return document.querySelector(".quon-shape-handle.adjust")', 5000)
    const handles = await js(driver, 'return [...document.querySelectorAll(".quon-shape-handle")].map((e) => e.dataset.handle)')
    assert.deepEqual(handles, ['tl', 'tr', 'bl', 'br', 'adjust'])
    // The radius handle sits min(w, h) × 0.2 in from the left: 4 mm to the right makes it (4.8 + 4) / 24.
    await dragBy(await centreOf('.quon-shape-handle.adjust'), 4 * mmPx, 0)
    await waitFor(driver, 'return typeof byId(arguments[0]).shapeAdjustment === "number"', 5000, ids.round)
    const adjusted = await block(ids.round)
    const expected = (Math.min(drawn.w, drawn.h) * 0.2 + 4) / Math.min(drawn.w, drawn.h)
    assert.ok(Math.abs(adjusted.shapeAdjustment - expected) < 0.03, `adjustment ${adjusted.shapeAdjustment}, expected about ${expected}`)
    assert.deepEqual([adjusted.x, adjusted.y, adjusted.w, adjusted.h], [drawn.x, drawn.y, drawn.w, drawn.h], 'the box stays')
    await undo()
    assert.equal((await block(ids.round)).shapeAdjustment, drawn.shapeAdjustment)
    await redo()
    assert.equal((await block(ids.round)).shapeAdjustment, adjusted.shapeAdjustment)
    // A corner drag resizes with the opposite corner fixed.
    await selectOnly(ids.round)
    await waitFor(driver, 'return document.querySelector(\'.quon-shape-handle[data-handle="br"]\')', 5000)
    await dragBy(await centreOf('.quon-shape-handle[data-handle="br"]'), 10 * mmPx, 6 * mmPx)
    await waitFor(driver, 'return byId(arguments[0]).w !== arguments[1]', 5000, ids.round, drawn.w)
    const grown = await block(ids.round)
    assert.ok(Math.abs(grown.w - (drawn.w + 10)) < 1.6 && Math.abs(grown.h - (drawn.h + 6)) < 1.6, JSON.stringify(grown))
    assert.deepEqual([grown.x, grown.y], [drawn.x, drawn.y])
  })

  test('a node of a free path is dragged in place; undo puts it back', { timeout: 60_000 }, async () => {
    ids.path = await drawShape('customPath', 100, 40, 40, 30)
    const drawn = await block(ids.path)
    assert.deepEqual(drawn.shapePath.nodes.map((n) => [n.x, n.y]), [[0.12, 0.12], [0.88, 0.12], [0.88, 0.88], [0.12, 0.88]])
    const node = `.quon-shape-item[data-block="${ids.path}"] .quon-path-node[data-index="2"]`
    await waitFor(driver, 'return document.querySelectorAll(\'.quon-shape-item[data-block="\' + arguments[0] + \'"] .quon-path-node\').length === 4', 5000, ids.path)
    assert.equal(await js(driver, `return document.querySelectorAll('.quon-shape-item[data-block="${ids.path}"] .quon-path-midpoint').length`), 4)
    await dragBy(await centreOf(node), 3 * mmPx, -6 * mmPx)
    await waitFor(driver, 'return byId(arguments[0]).shapePath.nodes[2].x !== 0.88', 5000, ids.path)
    const moved = (await block(ids.path)).shapePath.nodes[2]
    assert.ok(Math.abs(moved.x - (0.88 + 3 / drawn.w)) < 0.02 && Math.abs(moved.y - (0.88 - 6 / drawn.h)) < 0.02, JSON.stringify(moved))
    await undo()
    assert.deepEqual((await block(ids.path)).shapePath.nodes[2], { x: 0.88, y: 0.88 })
    await redo()
    assert.deepEqual((await block(ids.path)).shapePath.nodes[2], moved)
  })

  test('two overlapping rectangles unite into one free path; undo brings both back', { timeout: 60_000 }, async () => {
    const a = await drawShape('rect', 30, 100, 30, 20)
    const b = await drawShape('rect', 50, 110, 30, 20)
    const before = await allIds()
    await inEditor(driver, 'editor.selectMany([{ section: 0, block: arguments[0] }, { section: 0, block: arguments[1] }].map((p) => ({ ...p, section: editor.doc.value.pages.findIndex((s) => s.blocks.some((x) => x.id === p.block)) })))', a, b)
    assert.equal(await inEditor(driver, 'return editor.canMergeShapes.value'), true)
    assert.equal(await inEditor(driver, 'return editor.mergeSelectedShapes("union")'), true)
    const after = await allIds()
    assert.ok(!after.includes(a) && !after.includes(b))
    ids.union = after.find((id) => !before.includes(id))
    const merged = await block(ids.union)
    assert.equal(merged.shape, 'customPath')
    assert.equal(merged.shapePath.contours.length, 1)
    // An L-like outline of 8 straight corners spanning both rectangles.
    assert.equal(merged.shapePath.contours[0].length, 8)
    assert.ok(merged.shapePath.contours[0].every((n) => !n.curve))
    await waitFor(driver, 'return document.querySelector(\'.quon-shape-item[data-block="\' + arguments[0] + \'"] svg.quon-custom-path\')', 5000, ids.union)
    await undo()
    const restored = await allIds()
    assert.ok(restored.includes(a) && restored.includes(b) && !restored.includes(ids.union))
    await redo()
    assert.ok((await allIds()).includes(ids.union))
  })

  test('two shapes united through the context menu on the selection; undo brings both back', { timeout: 60_000 }, async () => {
    const c = await drawShape('rect', 30, 140, 25, 15)
    const d = await drawShape('rect', 45, 148, 25, 15)
    await inEditor(driver, 'const f = editor.doc.value.pages.findIndex((s) => s.blocks.some((x) => x.id === arguments[0])); editor.selectMany([{ section: f, block: arguments[0] }, { section: f, block: arguments[1] }])', c, d)
    const [boxC, boxD] = [await block(c), await block(d)]
    const before = await allIds()
    // A right-click inside the upper shape only, which is part of the selection.
    await xdo('mousemove', ...screen(await onPage(65, 160)), 'click', '3')
    await waitFor(driver, 'return document.querySelector(\'.ce-menu__item[data-entry="path"]\')', 5000)
    await xdo('mousemove', ...screen(await centreOf('.ce-menu__item[data-entry="path"]')))
    await waitFor(driver, 'return document.querySelector(\'.ce-menu__sub .ce-menu__item[data-entry="path:union"]\')', 5000)
    const offered = await js(driver, 'return [...document.querySelectorAll(".ce-menu__sub .ce-menu__item")].map((e) => e.textContent.trim() + (e.title ? "/" + e.title : ""))')
    assert.deepEqual(offered, ['联接', '交集', '打孔/上层裁切下层'])
    await xdo('mousemove', ...screen(await centreOf('.ce-menu__sub .ce-menu__item[data-entry="path:union"]')), 'click', '1')
    await waitFor(driver, 'return !byId(arguments[0]) && !byId(arguments[1])', 5000, c, d)
    assert.equal(await js(driver, 'return document.querySelector(".ce-menu")'), null, 'the menu closes after its entry ran')
    const union = (await allIds()).find((id) => !before.includes(id))
    const merged = await block(union)
    assert.equal(merged.shape, 'customPath')
    // The union spans both boxes.
    const span = [boxC.x, boxC.y, boxD.x + boxD.w - boxC.x, boxD.y + boxD.h - boxC.y]
    const got = [merged.x, merged.y, merged.w, merged.h]
    assert.ok(got.every((v, i) => Math.abs(v - span[i]) < 0.3), `${JSON.stringify(got)} spans ${JSON.stringify(span)}`)
    assert.equal(merged.shapePath.contours.length, 1)
    assert.deepEqual(await inEditor(driver, 'return editor.selectedIds.value'), [union])
    await undo()
    const restored = await allIds()
    assert.ok(restored.includes(c) && restored.includes(d) && !restored.includes(union))
  })

  test('saved and read back equal; the screenshot of the page matches the painter\'s rendering of it', { timeout: 120_000 }, async () => {
    await inEditor(driver, 'editor.selectMany([])')
    // The pointer leaves the pages, so that no hover frame is drawn over a shape.
    await xdo('mousemove', ...screen({ x: 4, y: 4 }))
    await js(driver, 'document.querySelector("[data-command=\\"quick-save\\"]").click()')
    await waitFor(driver, 'return editor.dirty.value === false', 20000)
    const saved = plain(await inEditor(driver, 'return JSON.parse(JSON.stringify(editor.doc.value))'))
    const reopened = await js(driver, 'return window.__shapes.desktopFiles.readDocumentFile(arguments[0]).then((r) => JSON.parse(JSON.stringify(r.doc)))', docPath)
    assert.deepEqual(reopened.pages.flatMap((s) => s.blocks), saved.pages.flatMap((s) => s.blocks))
    const shapes = saved.pages.flatMap((s) => s.blocks).filter((b) => b.kind === 'shape')
    assert.ok(shapes.length >= 7, `shapes on the page: ${shapes.length}`)

    // The whole page in view: zoomed out until it fits beside the panes.
    await inEditor(driver, 'editor.scale.value = 0.6')
    await sleep(400)
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start", inline: "start" })', contentPage)
    await sleep(800)
    const visible = await js(driver, 'const r = document.querySelector(".canvas-scroller").getBoundingClientRect(); return { left: r.left, top: r.top, right: r.right - 14, bottom: r.bottom - 14 }')
    // The painter's rendering of the same laid-out page with shapes on, at the canvas's zoom.
    const rendering = await inEditor(driver, `
      const page = editor.pages.value.find((p) => p.pageNo === arguments[0])
      const scale = editor.scale.value
      const road = window.__shapes
      const view = document.createElement('canvas')
      view.style.cssText = 'position:fixed;left:-5000px;top:0'
      document.body.appendChild(view)
      const painter = road.createPagePainter()
      painter.paint(page, view, scale, { scheduleDraw() {}, zOf: road.documentZOrder(editor.doc.value) }, { shapes: true })
      return new Promise((resolve) => setTimeout(() => {
        painter.paint(page, view, scale, { scheduleDraw() {}, zOf: road.documentZOrder(editor.doc.value) }, { shapes: true })
        const w = Math.round(page.w * 96 / 25.4 * scale)
        const h = Math.round(page.h * 96 / 25.4 * scale)
        const out = document.createElement('canvas')
        out.width = w
        out.height = h
        out.getContext('2d').drawImage(view, 0, 0, w, h)
        const data = out.toDataURL('image/png')
        painter.destroyAll()
        view.remove()
        resolve({ data, scale, boxes: page.blocks.filter((b) => b.block.kind === 'shape').map((b) => ({ id: b.block.id, x: b.x, y: b.y, w: b.w, h: b.h })) })
      }, 300))`, contentPage)
    const painted = decodePng(Buffer.from(rendering.data.split(',')[1], 'base64'))
    const k = mmPx * rendering.scale
    const ink = ([r, g, b]) => Math.max(255 - r, 255 - g, 255 - b) > 12
    const near = (png, x0, y0, dx, dy, radius) => {
      for (let y = y0 - radius; y <= y0 + radius; y++)
        for (let x = x0 - radius; x <= x0 + radius; x++) {
          const px = x + dx
          const py = y + dy
          if (px >= 0 && py >= 0 && px < png.width && py < png.height && ink(png.pixel(px, py))) return true
        }
      return false
    }
    let result = null
    for (let attempt = 0; attempt < 6; attempt++) {
      if (attempt > 0) await sleep(500)
      const base64 = await driver.takeScreenshot()
      const shot = decodePng(Buffer.from(base64, 'base64'))
      const corner = await onPage(0, 0)
      const ox = Math.round(corner.x)
      const oy = Math.round(corner.y)
      // Inside each shape's box (a turned one by its bounding circle), pixels inked in one image
      // must have ink within 2 px in the other.
      let inkedShot = 0
      let inkedPaint = 0
      let missingInPaint = 0
      let missingInShot = 0
      for (const b of rendering.boxes) {
        const r = Math.hypot(b.w, b.h) * k
        const cx = (b.x + b.w / 2) * k
        const cy = (b.y + b.h / 2) * k
        for (let y = Math.max(0, Math.floor(cy - r / 2 - 4)); y < Math.min(painted.height, Math.ceil(cy + r / 2 + 4)); y++)
          for (let x = Math.max(0, Math.floor(cx - r / 2 - 4)); x < Math.min(painted.width, Math.ceil(cx + r / 2 + 4)); x++) {
            const sx = ox + x
            const sy = oy + y
            if (sx < visible.left || sy < visible.top || sx >= Math.min(shot.width, visible.right) || sy >= Math.min(shot.height, visible.bottom)) continue
            if (ink(shot.pixel(sx, sy))) {
              inkedShot++
              if (!near(painted, x, y, 0, 0, 2)) missingInPaint++
            }
            if (ink(painted.pixel(x, y))) {
              inkedPaint++
              if (!near(shot, x, y, ox, oy, 2)) missingInShot++
            }
          }
      }
      result = { inkedShot, inkedPaint, missingInPaint, missingInShot }
      // Both kept, so that a difference can be looked at.
      saveScreenshot('shapes-page.png', base64)
      saveScreenshot('shapes-page-painter.png', rendering.data.split(',')[1])
      if (inkedShot > 2000 && missingInPaint / inkedShot < 0.03 && missingInShot / inkedPaint < 0.03) break
    }
    assert.ok(result.inkedShot > 2000, `the shapes draw on screen: ${JSON.stringify(result)}`)
    assert.ok(result.missingInPaint / result.inkedShot < 0.03 && result.missingInShot / result.inkedPaint < 0.03, `screen and painter agree: ${JSON.stringify(result)}`)
  })
})
