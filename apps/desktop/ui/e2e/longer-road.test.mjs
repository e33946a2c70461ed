// A longer road through the real tarnvale, where small faults add up. A fixture document holds a
// drawing with a shape over it; blocks come in locked, as a shape is again once it is left. A single
// click on the locked shape reaches the open drawing under it (a locked block is the page's
// background); a double-click opens the shape and Ctrl+C copies it; "新增节" brings the new section into view and
// Ctrl+V pastes the copy there; the thumbnail of that page shows the shape. The vertical ruler shows
// three-digit labels whole, no numeric input of the ribbon or the property pane carries spin arrows,
// text typed into an auto-width block near the paper's right edge wraps there instead of running off
// the paper, and no text of the property and data panes is cut, at 1440 × 900 and at 1280 × 800.
// One app start.
import assert from 'node:assert/strict'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { acceptThemeChoice, clickText, exec, hostCall, inkedPixels, makeXdgFolders, openDocumentAt, screenshotPng, SHOWN_EDITOR, sleep, startApp, xWindowOfLabel } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const fixturePath = path.join(xdg.root, '长路.tv')

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
window.__roadFixture = { desktopFiles, normaliseDocument }
`

// Where the fixture's blocks lie on their page, mm (A4 landscape, 15 mm margins).
const DRAWING = { x: 30, y: 40, w: 110, h: 70 }
const SHAPE = { x: 60, y: 55, w: 50, h: 30 }
const SHAPE_FILL = '#1d4f91'

const EDITOR = `${SHOWN_EDITOR}`
const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) => driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script)
const inEditor = (driver, body, ...args) => js(driver, `${EDITOR}; ${body}`, ...args)
const rectScript = (expr) => `const e = ${expr}; if (!e) return null; const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }`

// Every text of the pane that does not fit: a text wider than the box that shows it (an element
// that clips or ends in an ellipsis, a field with its value or its placeholder) or coming closer than
// 4 px to the pane's edges (its scroll bar excluded).
const PANE_CUTS = `
const pane = document.querySelector('.ce-props')
const outer = pane.getBoundingClientRect()
const edge = { left: outer.left + pane.clientLeft + 4, right: outer.left + pane.clientLeft + pane.clientWidth - 4 }
const cuts = []
const shown = (el) => el.offsetParent !== null && getComputedStyle(el).visibility !== 'hidden'
const walker = document.createTreeWalker(pane, NodeFilter.SHOW_TEXT)
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  const el = node.parentElement
  if (!node.textContent.trim() || !el || !shown(el)) continue
  let left = edge.left
  let right = edge.right
  for (let a = el; a && a !== pane; a = a.parentElement) {
    if (getComputedStyle(a).overflowX === 'visible') continue
    const r = a.getBoundingClientRect()
    left = Math.max(left, r.left)
    right = Math.min(right, r.right)
  }
  const range = document.createRange()
  range.selectNodeContents(node)
  for (const r of range.getClientRects()) {
    if (r.width > 0 && (r.left < left - 0.5 || r.right > right + 0.5)) {
      cuts.push(node.textContent.trim().slice(0, 24) + ' [' + el.className + ']')
      break
    }
  }
}
const measure = document.createElement('canvas').getContext('2d')
for (const el of pane.querySelectorAll('input, textarea')) {
  if (!shown(el) || el.type === 'checkbox' || el.type === 'radio') continue
  const s = getComputedStyle(el)
  const room = el.clientWidth - parseFloat(s.paddingLeft) - parseFloat(s.paddingRight)
  measure.font = s.font
  const text = el.value || el.placeholder
  if (text && el.tagName === 'INPUT' && measure.measureText(text).width > room + 1) cuts.push('field ' + text.slice(0, 24))
  const r = el.getBoundingClientRect()
  if (r.left < edge.left - 4 || r.right > edge.right + 4) cuts.push('field beyond the pane ' + text.slice(0, 24))
}
return cuts
`

describe('a longer road through a document', () => {
  let app
  let driver
  let origin
  let contentPage = 1

  const screen = (p) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))]
  const click = (p) => exec('xdotool', ['mousemove', ...screen(p), 'click', '1'], app.env)
  const doubleClick = (p) => exec('xdotool', ['mousemove', ...screen(p), 'click', '--repeat', '2', '--delay', '80', '1'], app.env)
  /** Selects a block as a user does: a locked one (the page's background) by a double-click, an open one by a click. */
  const pick = async (id, p) => {
    const locked = await inEditor(driver, 'return editor.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.id === arguments[0]).locked === true', id)
    await (locked ? doubleClick(p) : click(p))
  }
  const keys = (...combo) => exec('xdotool', ['key', ...combo], app.env)
  const shot = (name) => screenshotPng(driver, name)
  /** Client px of a point given in mm on a page (297 mm wide), at the zoom shown. */
  const onPage = (x, y, page = contentPage) =>
    js(driver, `const r = document.querySelector('.paper[data-page="' + arguments[2] + '"]').getBoundingClientRect(); const k = r.width / 297
      return { x: r.left + arguments[0] * k, y: r.top + arguments[1] * k }`, x, y, page)
  const showPage = async (page = contentPage) => {
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start" })', page)
    await sleep(500)
  }
  const centreOf = (b) => onPage(b.x + b.w / 2, b.y + b.h / 2)
  const blocksOf = (section) => inEditor(driver, 'return editor.doc.value.pages[arguments[0]].blocks.map((b) => ({ ...b }))', section)
  const clickOn = (selector) => js(driver, 'document.querySelector(arguments[0]).click()', selector)

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([fixturePath]) } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const road = window.__roadFixture
      const args = arguments
      return (async () => {
        const [d, s] = [args[1], args[2]]
        const doc = road.normaliseDocument({
          title: '长路', paper: 'A4L',
          pages: [{ role: 'content', name: '内容', blocks: [
            { id: 'drawing-1', kind: 'drawing', layout: 'float', ...d, locked: false, drawing: { md5: '', name: '框.dxf', imageMd5: '' } },
            { id: 'shape-1', kind: 'shape', shape: 'rect', layout: 'float', ...s, locked: true, shapeFill: args[3], shapeStroke: '#0b2850', shapeStrokeWidth: 0.5 },
            { id: 'note', kind: 'text', layout: 'float', x: 30, y: 130, w: 80, h: 10, locked: false, text: '<p>工序说明</p>' },
            { id: 'table-1', kind: 'table', layout: 'float', x: 170, y: 130, w: 60, h: 20, locked: false, rows: [['工序', '内容'], ['', '']], colWidths: [30, 30], borderWidth: 0.3 },
          ] }],
        })
        await road.desktopFiles.writeDocumentFile(args[0], doc, 'doc', null)
        return null
      })().catch((e) => String(e))
    `, fixturePath, DRAWING, SHAPE, SHAPE_FILL)
    assert.equal(written, null)
    const opened = await openDocumentAt(driver, 'shape-1')
    origin = opened.origin
    contentPage = opened.page
    // The whole width of the landscape page in view, as the status bar's button fits it.
    await clickText(driver, '.zoom-button.fit', '适应画布')
    await sleep(600)
    await showPage()
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('a shape that locked itself over a drawing: a click reaches the drawing, a double-click opens the shape; Ctrl+C copies it into the new section where the view went', async () => {
    const section = await inEditor(driver, 'return editor.doc.value.pages.findIndex((s) => s.blocks.some((b) => b.id === "shape-1"))')
    // Blocks come in locked. The drawing is opened (a double-click) and so selected: a click on the
    // shape that missed it would leave the drawing to be copied.
    await doubleClick(await onPage(DRAWING.x + 8, DRAWING.y + 8))
    await waitFor(driver, `${EDITOR}; const b = editor.doc.value.pages.flatMap((s) => s.blocks).find((x) => x.id === 'drawing-1'); return editor.selectedIds.value.join() === 'drawing-1' && b.locked === false`)
    // A locked block is the page's background: a click on it reaches the drawing under it, which
    // stays selected with its frame in view.
    await click(await centreOf(SHAPE))
    await sleep(600)
    assert.deepEqual(await inEditor(driver, 'return editor.selectedIds.value'), ['drawing-1'])
    await doubleClick(await centreOf(SHAPE))
    await waitFor(driver, `${EDITOR}; return editor.selectedIds.value.join() === 'shape-1'`)
    // The selection frame stands around the shape on the screen.
    await waitFor(driver, 'return document.querySelector(".selection-frame.primary")')
    const frame = await js(driver, rectScript('document.querySelector(".selection-frame.primary")'))
    const corner = await onPage(SHAPE.x, SHAPE.y)
    assert.ok(Math.abs(frame.left - corner.x) < 4 && Math.abs(frame.top - corner.y) < 4, `the frame is the shape's: ${JSON.stringify({ frame, corner })}`)
    await keys('ctrl+c')
    await sleep(600)

    const sections = (await inEditor(driver, 'return editor.doc.value.pages.length'))
    await clickOn('.ce-ribbon__tab[data-tab="insert"]')
    await waitFor(driver, 'return document.querySelector(\'.ce-ribbon__panel[data-panel="insert"]\')')
    await clickText(driver, '.ce-ribbon__panel[data-panel="insert"] [data-command="insert-section"]', '新增节')
    await waitFor(driver, `${EDITOR}; return editor.doc.value.pages.length === ${sections + 1}`)
    const added = await inEditor(driver, 'return editor.doc.value.pages.findIndex((s, i) => i > arguments[0] && s.blocks.length === 0)', section)
    assert.ok(added > section, 'the new section follows the content')
    const newPage = await inEditor(driver, 'return editor.pages.value.find((p) => p.section === arguments[0] && p.seq === 0).pageNo', added)
    // The canvas scrolls until the new section's page fills most of the view.
    const inView = `const view = [...document.querySelectorAll('.canvas-scroller')].find((e) => e.offsetParent !== null).getBoundingClientRect()
      const page = document.querySelector('.paper[data-page="' + arguments[0] + '"]').getBoundingClientRect()
      const shown = Math.min(view.bottom, page.bottom) - Math.max(view.top, page.top)
      return shown >= Math.min(view.height, page.height) * 0.8`
    await waitFor(driver, inView, 8000, newPage)
    await sleep(400)
    await shot('road-new-section.png')

    await keys('ctrl+v')
    await waitFor(driver, `${EDITOR}; return editor.doc.value.pages[${added}].blocks.length === 1`)
    const [copy] = await blocksOf(added)
    assert.equal(copy.kind, 'shape')
    assert.equal(copy.shapeFill, SHAPE_FILL)
    assert.notEqual(copy.id, 'shape-1')
    // On the section's first page, inside the body, not across the gap to another page.
    const page = await inEditor(driver, 'const p = editor.pages.value.find((p) => p.pageNo === arguments[0]); return { h: p.h, top: p.marginTop, bottom: p.marginBottom }', newPage)
    assert.ok(copy.y >= page.top && copy.y + copy.h <= page.h - page.bottom, `the copy lies on the page: ${JSON.stringify({ copy, page })}`)
    assert.equal((await blocksOf(section)).filter((b) => b.kind === 'shape').length, 1, 'nothing was pasted on the page before')
    // And it stands where the user is looking.
    await waitFor(driver, inView, 8000, newPage)

    // The thumbnail of the new page has ink where the shape stands and nowhere else.
    await clickOn('[data-nav-tab="thumbs"]')
    const tile = `[...document.querySelectorAll('.nav-thumbs')].find((l) => l.offsetParent !== null)?.querySelector('[data-thumb="${newPage}"] canvas')`
    await waitFor(driver, `const c = ${tile}; if (!c) return false; c.scrollIntoView({ block: 'center' }); return true`, 15000)
    await sleep(900)
    const png = await shot('road-thumbnail.png')
    const thumb = await js(driver, rectScript(tile))
    const k = thumb.width / 297
    const where = { left: thumb.left + (copy.x + 2) * k, top: thumb.top + (copy.y + 2) * k, width: (copy.w - 4) * k, height: (copy.h - 4) * k }
    assert.ok(inkedPixels(png, where) > where.width * where.height * 0.6, `the thumbnail shows the shape: ${JSON.stringify(where)}`)
    const below = { left: thumb.left + 20 * k, top: thumb.top + 150 * k, width: 250 * k, height: 40 * k }
    assert.equal(inkedPixels(png, below), 0, 'and nothing where the page is empty')
  })

  test('the vertical ruler shows 100 and 120 whole', async () => {
    await showPage()
    for (const label of ['100', '120']) {
      const find = `[...document.querySelectorAll('.ruler-v .tick-label')].find((l) => l.offsetParent !== null && l.textContent.trim() === '${label}')`
      await waitFor(driver, `const l = ${find}; if (!l) return false; l.scrollIntoView({ block: 'center' }); return true`)
      await sleep(500)
      const png = await shot(`road-ruler-${label}.png`)
      const seen = await js(driver, `
        const label = ${find}
        if (!label) return null
        const range = document.createRange()
        range.selectNodeContents(label)
        const t = range.getBoundingClientRect()
        const ruler = label.closest('.ruler-v').getBoundingClientRect()
        const view = [...document.querySelectorAll('.canvas-scroller')].find((e) => e.offsetParent !== null).getBoundingClientRect()
        return { text: { left: t.left, top: t.top, width: t.width, height: t.height }, ruler: { left: ruler.left, right: ruler.right }, view: { left: view.left, right: view.right } }`)
      assert.ok(seen, `a label ${label}`)
      const { text, ruler, view } = seen
      assert.ok(text.left >= ruler.left - 0.5 && text.left + text.width <= ruler.right + 0.5, `"${label}" lies within the ruler: ${JSON.stringify(seen)}`)
      assert.ok(text.left >= view.left, `"${label}" is not cut by the canvas's edge: ${JSON.stringify(seen)}`)
      assert.ok(inkedPixels(png, text, 650) > 6, `"${label}" is drawn: ${JSON.stringify(text)}`)
    }
  })

  test('no numeric input of the ribbon or the property pane carries spin arrows', async () => {
    // A text block selected: the Home tab's paragraph fields and the pane's position fields.
    // Blocks come in locked: a double-click opens a locked one, a click selects an open one.
    await showPage()
    await pick('note', await onPage(60, 135))
    await waitFor(driver, `${EDITOR}; return editor.selectedIds.value.join() === 'note'`)
    await clickOn('.ce-ribbon__tab[data-tab="home"]')
    const seen = []
    const check = async (where) => {
      await sleep(400)
      const fields = await js(driver, `return [...document.querySelectorAll('.ce-ribbon input, .ce-props input')].filter((i) => i.offsetParent !== null && i.type === 'number').map((i) => {
        const r = i.getBoundingClientRect()
        return { field: i.dataset.field || i.closest('[data-field]')?.dataset.field || i.className, left: r.left, top: r.top, width: r.width, height: r.height }
      })`)
      const buttons = await js(driver, `return [...document.querySelectorAll('.ce-ribbon .el-input-number__increase, .ce-props .el-input-number__increase')].filter((b) => b.offsetParent !== null).length`)
      assert.equal(buttons, 0, `no stepper buttons in ${where}`)
      // The right end of each field, hovered: WebKit draws its spin arrows there.
      for (const f of fields) {
        await exec('xdotool', ['mousemove', ...screen({ x: f.left + f.width - 6, y: f.top + f.height / 2 })], app.env)
        await sleep(150)
        const png = await shot('road-number-field.png')
        const end = { left: f.left + f.width - 14, top: f.top + 3, width: 11, height: f.height - 6 }
        assert.equal(inkedPixels(png, end, 600), 0, `no spin arrows on ${f.field} in ${where}: ${JSON.stringify(f)}`)
        seen.push(f.field)
      }
    }
    await check('the Home tab')
    await pick('table-1', await onPage(185, 135))
    await waitFor(driver, `${EDITOR}; return editor.selectedIds.value.join() === 'table-1'`)
    await waitFor(driver, 'return document.querySelector(\'.ce-ribbon__tab[data-tab="table"]\')')
    await clickOn('.ce-ribbon__tab[data-tab="table"]')
    await check('the Table tab')
    await click(await onPage(DRAWING.x + 8, DRAWING.y + 8))
    await waitFor(driver, `${EDITOR}; return editor.selectedIds.value.join() === 'drawing-1'`)
    await clickOn('.ce-ribbon__tab[data-tab="drawing"]')
    await check('the drawing tab')
    assert.ok(seen.includes('spaceBefore') && seen.includes('spaceAfter') && seen.includes('rowHeight') && seen.includes('borderWidth'), `the fields looked at: ${seen.join()}`)
  })

  test('an auto-width text block typed into near the right edge wraps at the paper edge', async () => {
    await clickOn('.ce-ribbon__tab[data-tab="home"]')
    // One step smaller than the fitted width, so canvas background shows beside the paper.
    await clickOn('.zoom-button[title="缩小"]')
    await sleep(600)
    await showPage()
    const start = { x: 240, y: 160 }
    await doubleClick(await onPage(start.x, start.y))
    await waitFor(driver, 'return document.activeElement && document.activeElement.matches(".quon-edit-layer [contenteditable=true]")')
    const paper = await js(driver, rectScript(`document.querySelector('.paper[data-page="${contentPage}"]')`))
    const viewRight = await js(driver, 'const v = [...document.querySelectorAll(".canvas-scroller")].find((e) => e.offsetParent !== null); return v.getBoundingClientRect().left + v.clientWidth')
    // Between the paper's right edge and the view's: canvas background, which typing must leave alone.
    const strip = async () => {
      const at = await onPage(0, start.y - 2)
      return { left: paper.left + paper.width + 3, top: at.y, width: Math.min(40, viewRight - paper.left - paper.width - 24), height: 40 }
    }
    const before = await shot('road-autowidth-before.png')
    await (await driver.switchTo().activeElement()).sendKeys('工艺说明文字很长很长很长很长很长')
    const id = await inEditor(driver, 'return editor.selectedIds.value[0]')
    await waitFor(driver, `${EDITOR}; const b = editor.doc.value.pages.flatMap((s) => s.blocks).find((x) => x.id === arguments[0]); return b && b.text.includes('很长很长很长')`, 15000, id)
    await sleep(500)
    const after = await shot('road-autowidth-after.png')
    const r = await strip()
    assert.ok(r.width >= 20, `background beside the paper: ${JSON.stringify(r)}`)
    const differing = (() => {
      let n = 0
      for (let y = Math.floor(r.top); y < r.top + r.height; y++) for (let x = Math.floor(r.left); x < r.left + r.width; x++) if (before.pixel(x, y).join() !== after.pixel(x, y).join()) n++
      return n
    })()
    assert.equal(differing, 0, `nothing changed beside the paper's right edge: ${JSON.stringify(r)}`)
    const laid = await inEditor(driver, 'const e = editor.pages.value.flatMap((p) => p.blocks).find((b) => b.block.id === arguments[0]); return { x: e.x, w: e.w, h: e.h, paper: editor.pages.value[0].w }', id)
    assert.ok(laid.x + laid.w <= 297 + 0.01 && laid.h > 8, `the block wraps inside the paper: ${JSON.stringify(laid)}`)
    const edit = await js(driver, 'const e = document.activeElement; return { scroll: e.scrollWidth, client: e.clientWidth }')
    assert.ok(edit.scroll <= edit.client + 1, `the typed text wraps in its box: ${JSON.stringify(edit)}`)
    await keys('Escape')
    await waitFor(driver, 'return !document.querySelector(".quon-edit-layer")')
    await clickText(driver, '.zoom-button.fit', '适应画布')
    await sleep(600)
  })

  test('no text of the property and data panes is cut, at 1440 × 900 and 1280 × 800', async () => {
    const targets = [
      ['the document', null],
      ['a text block', { x: 60, y: 135 }],
      ['a shape', { x: SHAPE.x + SHAPE.w / 2, y: SHAPE.y + SHAPE.h / 2 }],
      ['a drawing', { x: DRAWING.x + 8, y: DRAWING.y + 8 }],
      ['a table', { x: 185, y: 135 }],
    ]
    const cuts = []
    const look = async (size) => {
      for (const [name, at] of targets) {
        await showPage()
        await click(at ? await onPage(at.x, at.y) : await onPage(200, 190))
        await sleep(300)
        for (const tab of ['属性', '数据']) {
          await clickText(driver, '.quon-props__tab', tab)
          await sleep(400)
          await shot(`road-pane-${size}-${tab}.png`)
          for (const cut of await js(driver, PANE_CUTS)) cuts.push(`${size} ${name} ${tab}: ${cut}`)
        }
      }
    }
    await look('1440x900')
    // The window starts maximised on the 1440 × 900 screen: restored, then sized as a smaller screen's.
    if ((await hostCall(driver, 'window:is_maximized')).value === true) await hostCall(driver, 'window:toggle_maximize')
    await driver.wait(async () => (await hostCall(driver, 'window:is_maximized')).value === false, 5000)
    await exec('xdotool', ['windowsize', await xWindowOfLabel(app.env, 'main'), '1280', '800'], app.env)
    await waitFor(driver, 'return window.innerWidth === 1280 && window.innerHeight <= 800', 8000)
    await sleep(800)
    origin = (await hostCall(driver, 'window:outer_position')).value
    await look('1280x800')
    assert.deepEqual(cuts, [], 'texts cut in the panes')
  })
})
