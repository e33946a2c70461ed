// Editing on the page in the real tarnvale: a fixture document (two tables, a text block with a
// data chip and a drawing block without a preview) is opened through the open dialog; a click
// selects with handles, a marquee selects several, a drag moves them with a guide and one undo
// step restores them; a double-click on empty paper starts typing, and Chinese text typed there
// (key strokes and an input-method composition) is kept after saving and reopening; the chip
// survives editing whole; bold typed over part of a text (Ctrl+B) stays on that part only, also after
// saving and reopening; the frame's zoom commands drive the canvas; the drawing block shows its live
// viewer. One app start.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { Key } from 'selenium-webdriver'
import { acceptThemeChoice, exec, inkedPixels, makeXdgFolders, openDocumentAt, screenshotPng, SHOWN_EDITOR, sleep, startApp } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const fixturePath = path.join(xdg.root, '页面编辑.tv')

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { invoke } from './src/host/index.ts'
window.__pageFixture = { desktopFiles, normaliseDocument, invoke }
`

const DXF = '  0\nSECTION\n  2\nENTITIES\n' +
  [[0, 0, 100, 0], [100, 0, 100, 60], [100, 60, 0, 60], [0, 60, 0, 0], [0, 0, 100, 60]]
    .map(([a, b, c, d]) => `  0\nLINE\n  8\n0\n 10\n${a}\n 20\n${b}\n 11\n${c}\n 21\n${d}\n`).join('') +
  '  0\nENDSEC\n  0\nEOF\n'

const CHIP = '<span class="quon-data" data-src="零件号">A-1</span>'

// The editor of the shown tab, found through the mounted component tree (its canvas gets it as a prop).
const EDITOR = `
${SHOWN_EDITOR}`
const blockOf = (id) => `(editor.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.id === ${JSON.stringify(id)}) ?? null)`

// The characters of a stored rich text, split by whether they are bold.
const BOLD_PARTS = `
const holder = document.createElement('div')
holder.innerHTML = arguments[0]
const parts = { bold: '', plain: '' }
const walker = document.createTreeWalker(holder, NodeFilter.SHOW_TEXT)
for (let node = walker.nextNode(); node; node = walker.nextNode()) {
  let bold = false
  for (let el = node.parentElement; el && el !== holder; el = el.parentElement) {
    const weight = el.style.fontWeight
    if (weight) { bold = weight === 'bold' || weight === 'bolder' || Number(weight) >= 600; break }
    if (el.localName === 'b' || el.localName === 'strong') { bold = true; break }
  }
  parts[bold ? 'bold' : 'plain'] += node.textContent
}
return parts
`

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) => driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script)
const inEditor = (driver, body, ...args) => js(driver, `${EDITOR}; ${body}`, ...args)

describe('editing on the page', () => {
  let app
  let driver
  let origin

  const screen = (p) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))]
  const click = (p, button = '1') => exec('xdotool', ['mousemove', ...screen(p), 'click', button], app.env)
  const doubleClick = (p) => exec('xdotool', ['mousemove', ...screen(p), 'click', '--repeat', '2', '--delay', '80', '1'], app.env)
  const press = (p) => exec('xdotool', ['mousemove', ...screen(p), 'mousedown', '1'], app.env)
  const moveTo = (p) => exec('xdotool', ['mousemove', ...screen(p)], app.env)
  const releaseButton = () => exec('xdotool', ['mouseup', '1'], app.env)
  // A document gets its special sections in front of the fixture's own: the page holding the tables.
  let contentPage = 1
  /** Client px of a point given in mm on the fixture's page. */
  const onPage = (x, y) =>
    js(driver, `const r = document.querySelector('.paper[data-page="' + arguments[2] + '"]').getBoundingClientRect(); const k = 96 / 25.4
      return { x: r.left + arguments[0] * k, y: r.top + arguments[1] * k }`, x, y, contentPage)
  const shot = (name) => screenshotPng(driver, name)
  /** How many pixels of the client rectangle differ clearly from white. */
  const inked = (png, r) => inkedPixels(png, r, 600)
  const rectOf = (selector) =>
    js(driver, `const e = document.querySelector(arguments[0]); if (!e) return null; const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }`, selector)

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([fixturePath]) } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    // The first-start theme choice is taken as offered.
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const road = window.__pageFixture
      const args = arguments
      return (async () => {
        const md5 = await road.invoke('asset_write', { data: new TextEncoder().encode(args[1]) })
        const doc = road.normaliseDocument({
          title: '页面编辑', paper: 'A4L',
          pages: [{ role: 'content', name: '内容', blocks: [
            { id: 'table-a', kind: 'table', layout: 'float', x: 30, y: 40, w: 40, h: 20, locked: false, rows: [['甲', '乙']], colWidths: [20, 20], borderWidth: 0.3 },
            { id: 'drawing-1', kind: 'drawing', layout: 'float', x: 90, y: 40, w: 60, h: 36, drawing: { md5, name: '框.dxf', imageMd5: '' } },
            { id: 'drawing-2', kind: 'drawing', layout: 'float', x: 170, y: 40, w: 60, h: 36, drawing: { md5, name: '框.dxf', imageMd5: '' } },
            { id: 'chip-text', kind: 'text', layout: 'float', x: 30, y: 90, w: 80, h: 10, locked: false, text: '<p>编号：' + args[2] + '</p>' },
          ] }],
        })
        await road.desktopFiles.writeDocumentFile(args[0], doc, 'doc', null)
        return null
      })().catch((e) => String(e))
    `, fixturePath, DXF, CHIP)
    assert.equal(written, null)
    const opened = await openDocumentAt(driver, 'table-a')
    origin = opened.origin
    contentPage = opened.page
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('a loaded block is locked: a click selects nothing, a double-click unlocks it with its handle, and a click opens the table', async () => {
    // Blocks come in locked: they are the page's background, so a click selects none (and leaves
    // nothing selected to copy) and leaves it locked, without handles.
    await click(await onPage(50, 50))
    await sleep(600)
    assert.deepEqual(await inEditor(driver, 'return editor.selectedIds.value'), [])
    assert.equal(await inEditor(driver, `return ${blockOf('table-a')}.locked`), true)
    assert.equal(await js(driver, 'return document.querySelector(".resize-handle")'), null)
    await doubleClick(await onPage(50, 50))
    await waitFor(driver, `${EDITOR}; return editor.selectedIds.value.join() === 'table-a' && ${blockOf('table-a')}.locked === false`)
    await waitFor(driver, 'return document.querySelector(".selection-frame.primary") && document.querySelector(".resize-handle")')
    await sleep(300)
    const png = await shot('page-selection.png')
    const handle = await rectOf('.resize-handle')
    const frame = await rectOf('.selection-frame.primary')
    assert.ok(inked(png, handle) > 20, `the handle is drawn: ${JSON.stringify(handle)}`)
    assert.ok(inked(png, { ...frame, height: 2 }) > frame.width * 0.8, "the frame's top edge is drawn")
    // A click on the selected, unlocked table opens it for typing in its cells.
    await click(await onPage(50, 50))
    await waitFor(driver, 'return document.querySelector(".quon-edit-layer .quon-table-view")')
    assert.deepEqual(await inEditor(driver, 'return editor.selectedIds.value'), ['table-a'])
  })

  test('a marquee selects several blocks; dragging them shows a guide and moves both; one undo puts them back', async () => {
    // Drawing blocks stay unlocked once unlocked (text and tables lock again when deselected).
    for (const [id, x] of [['drawing-1', 120], ['drawing-2', 200]]) {
      await doubleClick(await onPage(x, 55))
      await waitFor(driver, `${EDITOR}; return editor.selectedIds.value.join() === '${id}'`)
    }
    await press(await onPage(85, 30))
    for (const [x, y] of [[120, 50], [200, 70], [240, 85]]) await moveTo(await onPage(x, y))
    await releaseButton()
    await waitFor(driver, `${EDITOR}; return editor.selectedIds.value.slice().sort().join() === 'drawing-1,drawing-2'`)

    // Moved 19 mm to the left, drawing 1's left edge comes within 1.5 mm of the table's right edge (70).
    const start = await onPage(120, 55)
    await press(start)
    for (let i = 1; i <= 6; i++) await moveTo({ x: start.x - ((19 * 96) / 25.4) * (i / 6), y: start.y })
    await waitFor(driver, 'return document.querySelectorAll(".guide-x").length === 1 && document.querySelectorAll(".drag-preview").length === 2')
    await shot('page-drag-guide.png')
    await releaseButton()
    await waitFor(driver, `${EDITOR}; return ${blockOf('drawing-1')}.x !== 90`)
    const moved = await inEditor(driver, `return [${blockOf('drawing-1')}, ${blockOf('drawing-2')}].map((b) => [b.x, b.y])`)
    assert.deepEqual(moved, [[70, 40], [150, 40]], 'snapped to the table edge, the second keeping its offset')
    await inEditor(driver, 'editor.undo()')
    const back = await inEditor(driver, `return [${blockOf('drawing-1')}, ${blockOf('drawing-2')}].map((b) => [b.x, b.y])`)
    assert.deepEqual(back, [[90, 40], [170, 40]])
  })

  test('a double-click on empty paper starts typing; Chinese text typed in place is stored', async () => {
    await doubleClick(await onPage(40, 130))
    await waitFor(driver, 'return document.activeElement && document.activeElement.matches(".quon-edit-layer [contenteditable=true]")')
    const typing = await driver.switchTo().activeElement()
    await typing.sendKeys('工艺')
    // An input method: the characters arrive during a composition and count once it ends.
    await js(driver, `
      const el = document.activeElement
      el.dispatchEvent(new CompositionEvent('compositionstart', { bubbles: true, data: '' }))
      document.execCommand('insertText', false, '说明')
      el.dispatchEvent(new CompositionEvent('compositionend', { bubbles: true, data: '说明' }))`)
    await waitFor(driver, `${EDITOR}; const b = editor.doc.value.pages.flatMap((p) => p.blocks).find((x) => x.kind === 'text' && x.id !== 'chip-text'); return b && b.text.includes('工艺说明')`)
    await sleep(300)
    const png = await shot('page-typing.png')
    const typed = await rectOf('.quon-edit-layer .quon-text-edit')
    assert.ok(inked(png, typed) > 30, `the typed text is drawn: ${JSON.stringify(typed)}`)

    // The block sits where the double-click was (the blank event carries section, y, x).
    const typedId = await inEditor(driver, 'return editor.selectedIds.value[0]')
    const at = await inEditor(driver, `const b = ${blockOf(typedId)}; return [b.x, b.y]`)
    assert.ok(Math.abs(at[0] - 40) < 0.3 && Math.abs(at[1] - 130) < 0.3, JSON.stringify(at))

    // Enter at the start of the paragraph moves its text into a copy below; typing goes on above.
    await typing.sendKeys(Key.HOME, Key.ENTER)
    await waitFor(driver, `${EDITOR}; const t = editor.doc.value.pages.flatMap((p) => p.blocks).filter((b) => b.kind === 'text' && b.id !== 'chip-text'); return t.length === 2 && ${blockOf(typedId)}.text === '' && t.some((b) => b.text.includes('工艺说明') && b.locked)`)
    assert.equal(await js(driver, 'return document.activeElement.textContent'), '')
    await typing.sendKeys(Key.ESCAPE)
    await waitFor(driver, 'return !document.querySelector(".quon-edit-layer")')
    // The emptied paragraph left behind goes when its editing ends.
    assert.equal(await inEditor(driver, `return ${blockOf(typedId)}`), null)
  })

  test('a chip inside a text block survives editing whole', async () => {
    await doubleClick(await onPage(35, 93))
    await waitFor(driver, `${EDITOR}; return ${blockOf('chip-text')}.locked === false`)
    await click(await onPage(35, 93))
    await waitFor(driver, 'return document.activeElement && document.activeElement.matches(".quon-edit-layer [contenteditable=true]")')
    const typing = await driver.switchTo().activeElement()
    await typing.sendKeys(Key.END, ' 合格')
    await waitFor(driver, `${EDITOR}; return ${blockOf('chip-text')}.text.includes('合格')`)
    await typing.sendKeys(Key.ESCAPE)
    const text = await inEditor(driver, `return ${blockOf('chip-text')}.text`)
    assert.ok(text.includes('<span class="quon-data" data-src="零件号">A-1</span>'), text)
    assert.ok(!text.includes('contenteditable'), text)
  })

  let boldId = null
  test('Ctrl+B over part of a text typed in place makes only that part bold', async () => {
    await doubleClick(await onPage(150, 150))
    await waitFor(driver, 'return document.activeElement && document.activeElement.matches(".quon-edit-layer [contenteditable=true]")')
    const typing = await driver.switchTo().activeElement()
    await typing.sendKeys('工艺规程')
    boldId = await inEditor(driver, 'return editor.selectedIds.value[0]')
    await waitFor(driver, `${EDITOR}; return ${blockOf(boldId)}.text === '工艺规程'`)
    await typing.sendKeys(Key.chord(Key.SHIFT, Key.ARROW_LEFT, Key.ARROW_LEFT))
    await waitFor(driver, 'return String(document.getSelection()) === "规程"')
    await typing.sendKeys(Key.chord(Key.CONTROL, 'b'))
    await waitFor(driver, `${EDITOR}; return ${blockOf(boldId)}.text !== '工艺规程'`)
    const stored = await inEditor(driver, `return ${blockOf(boldId)}`)
    assert.deepEqual(await js(driver, BOLD_PARTS, stored.text), { bold: '规程', plain: '工艺' }, stored.text)
    assert.notEqual(stored.bold, true, 'the block itself is not bold')
    // The selection stays on the formatted part, so the next command (or Ctrl+B again) acts on it too.
    assert.equal(await js(driver, 'return String(document.getSelection())'), '规程')
    await typing.sendKeys(Key.ESCAPE)
    await waitFor(driver, 'return !document.querySelector(".quon-edit-layer")')
  })

  test("the frame's zoom commands and the status bar share the canvas's zoom", async () => {
    const width = () => js(driver, 'return document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').getBoundingClientRect().width', contentPage)
    const shown = () => js(driver, 'return document.querySelector(".zoom-value").textContent.trim()')
    const at100 = await width()
    await inEditor(driver, 'editor.zoomIn()')
    await waitFor(driver, 'return document.querySelector(".zoom-value").textContent.trim() === "110%"')
    assert.ok(Math.abs((await width()) / at100 - 1.1) < 0.01, 'the page is drawn 10% larger')
    // The status bar's minus button writes the same state the frame reads.
    await js(driver, 'document.querySelector(".zoom-button[title=\'缩小\']").click()')
    await waitFor(driver, `${EDITOR}; return editor.scale.value === 1`)
    assert.equal(await shown(), '100%')
    await inEditor(driver, 'editor.zoomFit()')
    await waitFor(driver, `${EDITOR}; return editor.scale.value !== 1`)
    assert.ok(Math.abs((await width()) / at100 - (await inEditor(driver, 'return editor.scale.value'))) < 0.01)
    await inEditor(driver, 'editor.scale.value = 1')
    await waitFor(driver, 'return document.querySelector(".zoom-value").textContent.trim() === "100%"')
    // Back where the other tests expect the page.
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start" })', contentPage)
    await sleep(300)
  })

  test('the drawing block shows its live viewer', async () => {
    await waitFor(driver, 'return document.querySelector(".live-drawing .quon-drawing-viewer svg line, .live-drawing .quon-drawing-viewer svg path")', 20000)
    const box = await rectOf('.live-drawing .quon-drawing-view')
    const page = await onPage(90, 40)
    assert.ok(Math.abs(box.left - page.x) < 2 && Math.abs(box.top - page.y) < 2, JSON.stringify({ box, page }))
  })

  test('a right click on empty paper opens the page context menu there; a press outside closes it', async () => {
    // Within the page's body, and high enough that the menu need not move up to fit the window.
    const at = await onPage(60, 80)
    await click(at, '3')
    await waitFor(driver, 'return document.querySelector(".ce-menu")')
    const labels = await js(driver, 'return [...document.querySelectorAll(".ce-menu .ce-menu__item")].map((e) => e.textContent.trim())')
    assert.ok(labels.includes('在此新增段落'), labels.join())
    const menu = await rectOf('.ce-menu')
    assert.ok(Math.abs(menu.left - at.x) < 4 && Math.abs(menu.top - at.y) < 4, JSON.stringify({ menu, at }))
    await click(await onPage(200, 85))
    await waitFor(driver, 'return !document.querySelector(".ce-menu")')
  })

  test('saved and reopened, the typed text and the chip are kept', async () => {
    const tab = await js(driver, 'const r = document.querySelector(".doc-tab").getBoundingClientRect(); return { x: Math.round(r.left + 30), y: Math.round(r.top + r.height / 2) }')
    const before = fs.statSync(fixturePath).mtimeMs
    await click(tab, '3')
    await waitFor(driver, 'return [...document.querySelectorAll(".tab-menu li")].some((li) => li.offsetParent && li.textContent.trim() === "保存")')
    await js(driver, '[...document.querySelectorAll(".tab-menu li")].find((li) => li.offsetParent && li.textContent.trim() === "保存").click()')
    await driver.wait(() => fs.statSync(fixturePath).mtimeMs > before, 15000, 'the file is written')
    await waitFor(driver, 'return !document.querySelector(".doc-tab .doc-tab-dirty")')
    await js(driver, 'document.querySelector(".doc-tab-close").click()')
    await waitFor(driver, 'return !document.querySelector(".doc-tab") && document.querySelector(".recent-row")')
    await js(driver, 'document.querySelector(".recent-row").click()')
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0', 20000)
    const texts = await inEditor(driver, 'return editor.doc.value.pages.flatMap((p) => p.blocks).filter((b) => b.kind === "text").map((b) => b.text)')
    assert.ok(texts.some((t) => t.includes('工艺说明')), JSON.stringify(texts))
    assert.ok(texts.some((t) => t.includes('<span class="quon-data" data-src="零件号">A-1</span>') && t.includes('合格')), JSON.stringify(texts))
    const reopened = await inEditor(driver, `return ${blockOf(boldId)}`)
    assert.ok(reopened, 'the partly bold block is kept')
    assert.deepEqual(await js(driver, BOLD_PARTS, reopened.text), { bold: '规程', plain: '工艺' }, reopened.text)
  })
})
