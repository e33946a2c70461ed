// The Insert tab, the process list and the files the page makes, in the real tarnvale, one app start:
// a document with one content section is opened through the open dialog (preset answers); from the
// Insert tab come text, a 3 by 5 table, a drawn shape, a section, a blank page, a form field, a data
// field at the caret, a template page read from a template file, a whole drawing (a corpus DWG
// through the real converter) and a picture (a PNG); the process list ("工序清单", a
// table attribute) is filled in its grid and the process sections follow, also after a rename; the
// grid is exported as a workbook through the host's save dialog and imported back equal; the colour
// scheme is exported to a file. Screenshots are checked at their regions.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { Key } from 'selenium-webdriver'
import { acceptThemeChoice, clickText, corpusCopy, exec, hostCall, inkedPixels, makeXdgFolders, saveScreenshot, screenshotPng, sleep, startApp, SHOWN_EDITOR } from './helper.mjs'
import { bundlePageScript, loadBuildSettings, uiDir } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const docPath = path.join(xdg.root, '插入页.tv')
// The dialogs answer a private copy of the drawing, never the corpus file itself.
const { path: drawingFile, missing } = corpusCopy('AC1015/lrd__entities-2d.dwg', xdg.root)
const pngPath = path.join(xdg.root, '照片.png')
const templatePath = path.join(xdg.root, '检验模板.tvx')
const xlsxPath = path.join(xdg.root, '导出', '工序清单.xlsx')
const themePath = path.join(xdg.root, '导出', '配色.json')
fs.mkdirSync(path.dirname(xlsxPath), { recursive: true })

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { invoke } from './src/host/index.ts'
import { readXlsxRows } from './src/xlsx/index.ts'
window.__insertTab = { desktopFiles, normaliseDocument, invoke, readXlsxRows }
`
const EDITOR = `
${SHOWN_EDITOR}const blocks = () => editor.doc.value.pages.flatMap((s) => s.blocks)
const body = () => editor.doc.value.pages.findIndex((s) => s.name === '正文')
`
const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const inEditor = (driver, body, ...args) => js(driver, `${EDITOR}; ${body}`, ...args)

describe('the Insert tab and the process list in the real app', { skip: missing }, () => {
  let app
  let driver
  let origin

  const waitFor = (script, timeout = 15000, ...args) =>
    driver.wait(async () => Boolean(await js(driver, `${EDITOR}; ${script}`, ...args)), timeout, script).catch(async (error) => {
      saveScreenshot('insert-tab-timeout.png', await driver.takeScreenshot().catch(() => ''))
      throw error
    })
  const shot = (name) => screenshotPng(driver, name)
  const rectOf = (selector) =>
    js(driver, `const e = document.querySelector(arguments[0]); if (!e) return null; const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }`, selector)
  const clickOn = async (selector) => {
    await waitFor(`return document.querySelector(${JSON.stringify(selector)})`)
    await (await driver.findElement({ css: selector })).click()
  }
  const press = (selector) => js(driver, `document.querySelector(arguments[0]).click()`, selector)
  const noOverlay = () => waitFor('return ![...document.querySelectorAll(".el-overlay")].some((o) => getComputedStyle(o).display !== "none")')
  const xdo = (...args) => exec('xdotool', args, app.env)
  const screen = (p) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))]
  const count = (kind) => inEditor(driver, 'return blocks().filter((b) => b.kind === arguments[0]).length', kind)
  const setCell = (cell, value) =>
    js(driver, `const i = document.querySelector('.table-data-grid [data-cell="' + arguments[0] + '"]'); i.value = arguments[1]; i.dispatchEvent(new Event('input', { bubbles: true }))`, cell, value)
  const gridCells = () =>
    js(driver, `return [...document.querySelectorAll('.table-data-grid [data-cell]')].map((i) => i.value)`)

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([docPath, drawingFile, pngPath, templatePath, xlsxPath, themePath]) } })
    driver = app.driver
    await waitFor('return document.querySelector(".app-shell")', 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const f = window.__insertTab
      const args = arguments
      return (async () => {
        const canvas = document.createElement('canvas')
        canvas.width = 120
        canvas.height = 80
        const g = canvas.getContext('2d')
        g.fillStyle = '#2060c0'
        g.fillRect(0, 0, 120, 80)
        const png = new Uint8Array(await (await new Promise((r) => canvas.toBlob(r, 'image/png'))).arrayBuffer())
        await f.invoke('write_file_bytes', { path: args[1], data: png })
        const doc = f.normaliseDocument({ title: '插入页', paper: 'A4L', pages: [{ role: 'content', name: '正文', addPageMode: 'both', blocks: [
          { id: 'anchor', kind: 'text', layout: 'float', x: 20, y: 20, w: 80, h: 10, text: '<p>插入测试</p>' },
        ] }] })
        await f.desktopFiles.writeDocumentFile(args[0], doc, 'doc', null)
        const template = f.normaliseDocument({ title: '检验模板', paper: 'A4L', templateType: '全文', pages: [{ role: 'content', name: '检验', blocks: [
          { id: 'check', kind: 'text', layout: 'float', x: 20, y: 30, w: 80, h: 10, text: '<p>检验要求</p>' },
        ] }] })
        await f.desktopFiles.writeDocumentFile(args[2], template, 'template', null)
        return null
      })().catch((e) => String(e))`, docPath, pngPath, templatePath)
    assert.equal(written, null)
    await js(driver, 'document.querySelector("[data-action=\\"openDoc\\"]").click()')
    await waitFor('return document.querySelectorAll(".paper canvas").length > 0', 20000)
    await sleep(800)
    origin = (await hostCall(driver, 'window:outer_position')).value
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('the Insert tab inserts text, a table, a shape, a section, a page, a form field, a data field, a drawing, a picture and a template page', async () => {
    await clickOn('.ce-ribbon__tab[data-tab="insert"]')
    await waitFor('return document.querySelector(\'.ce-ribbon__panel[data-panel="insert"]\')')
    await inEditor(driver, 'editor.activeSection.value = body()')
    const texts = await count('text')
    await clickOn('[data-command="insert-text"]')
    await waitFor('return blocks().filter((b) => b.kind === "text").length === arguments[0] + 1', 5000, texts)

    await clickOn('[data-command="insert-table-menu"] .ribbon-popup__trigger')
    const cell = await rectOf('[data-cell="3:5"]')
    await driver.actions().move({ x: Math.round(cell.left + cell.width / 2), y: Math.round(cell.top + cell.height / 2) }).perform()
    await waitFor('return document.querySelector("[data-role=table-size-text]").textContent === "3 行 × 5 列"', 5000)
    const picker = await rectOf('.table-size')
    const pickerShot = await shot('insert-tab-table-picker.png')
    assert.ok(inkedPixels(pickerShot, picker) > 50, 'the size picker is drawn')
    await clickOn('[data-cell="3:5"]')
    await waitFor('return blocks().some((b) => b.kind === "table" && b.rows.length === 3 && b.rows[0].length === 5)', 5000)

    // A shape: the gallery arms it, a drag on the page draws it.
    await clickOn('[data-command="insert-shape"] .ribbon-popup__trigger')
    await clickOn('[data-shape="ellipse"]')
    const paper = await rectOf('.paper')
    const from = { x: paper.left + paper.width * 0.6, y: paper.top + paper.height * 0.5 }
    await xdo('mousemove', ...screen(from), 'mousedown', '1')
    for (let i = 1; i <= 8; i++) await xdo('mousemove', ...screen({ x: from.x + i * 10, y: from.y + i * 6 }))
    await sleep(100)
    await xdo('mouseup', '1')
    await waitFor('return blocks().some((b) => b.kind === "shape" && b.shape === "ellipse")', 5000)

    const sections = await inEditor(driver, 'return editor.doc.value.pages.length')
    await clickOn('[data-command="insert-section"]')
    await waitFor('return editor.doc.value.pages.length === arguments[0] + 1', 5000, sections)
    await inEditor(driver, 'editor.activeSection.value = body(); editor.gotoSectionPage(body(), 0)')
    const pages = await inEditor(driver, 'return editor.pages.value.filter((p) => p.section === body()).length')
    await clickOn('[data-command="insert-blank-page"]')
    await waitFor('return editor.pages.value.filter((p) => p.section === body()).length === arguments[0] + 1', 5000, pages)

    assert.equal(await js(driver, 'return document.querySelector(\'[data-command="insert-form-date"]\').getAttribute("aria-disabled")'), 'true')
    await inEditor(driver, 'editor.selectBlockById(body(), "anchor")')
    await waitFor('return document.querySelector(\'[data-command="insert-form-text"]\').getAttribute("aria-disabled") === null', 5000)
    await press('[data-command="insert-form-text"]')
    await waitFor('return blocks().some((b) => b.fillType === "form")', 5000)

    const ribbon = await rectOf('.ce-ribbon__panel[data-panel="insert"]')
    const ribbonShot = await shot('insert-tab-ribbon.png')
    assert.ok(inkedPixels(ribbonShot, ribbon) > 500, 'the Insert tab is drawn')
    // The table on its page: its region is drawn.
    const laid = await inEditor(driver, `const t = blocks().find((b) => b.kind === "table")
      const page = editor.pages.value.find((p) => p.blocks.some((l) => l.block.id === t.id))
      const l = page.blocks.find((x) => x.block.id === t.id)
      return { pageNo: page.pageNo, x: l.x, y: l.y, w: l.w, h: l.h }`)
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start" })', laid.pageNo)
    await sleep(600)
    const page = await rectOf(`.paper[data-page="${laid.pageNo}"]`)
    const scale = page.width / 297
    const tableShot = await shot('insert-tab-table.png')
    const tableRect = { left: page.left + laid.x * scale, top: page.top + laid.y * scale, width: laid.w * scale, height: laid.h * scale }
    assert.ok(inkedPixels(tableShot, tableRect) > 100, `the table is drawn at ${JSON.stringify(tableRect)}`)

    // A data field at the caret of the text block being edited.
    const first = await inEditor(driver, 'return editor.pages.value.find((p) => p.blocks.some((l) => l.block.id === "anchor")).pageNo')
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start" })', first)
    await sleep(500)
    const sheet = await rectOf(`.paper[data-page="${first}"]`)
    const k = sheet.width / 297
    const inAnchor = { x: sheet.left + 30 * k, y: sheet.top + 25 * k }
    await xdo('mousemove', ...screen(inAnchor), 'click', '--repeat', '2', '--delay', '80', '1')
    await waitFor('return editor.selectedIds.value.join() === "anchor"', 5000)
    await xdo('mousemove', ...screen({ x: inAnchor.x + 10 * k, y: inAnchor.y }), 'click', '1')
    await waitFor('return document.activeElement && document.activeElement.matches(".quon-edit-layer [contenteditable=true]")', 5000)
    const typing = await driver.switchTo().activeElement()
    await typing.sendKeys(Key.END)
    await press('[data-command="insert-data-field"]')
    await waitFor('return [...document.querySelectorAll(".data-source-picker .picker-field")].some((r) => r.offsetParent !== null)', 10000)
    await js(driver, `const row = [...document.querySelectorAll('.data-source-picker .picker-field')].find((r) => r.offsetParent !== null); row.scrollIntoView({ block: 'center' }); row.click()`)
    await sleep(300)
    await clickText(driver, '.data-source-picker .el-button', '确认')
    await waitFor('return blocks().find((b) => b.id === "anchor").text.includes("quon-data")', 10000)
    await typing.sendKeys(Key.ESCAPE)
    await waitFor('return !document.querySelector(".quon-edit-layer")', 5000)
    await noOverlay()

    // Drawing and image entries reach their dialogs through the host's open dialog.
    await clickOn('[data-command="insert-drawing-menu"] .ribbon-popup__trigger')
    await clickOn('[data-command="insert-drawing-local"]')
    await waitFor('return document.querySelector(".drawing-range-dialog .range-whole") && !document.querySelector(".drawing-range-dialog .range-whole").disabled', 60000)
    await press('.drawing-range-dialog .range-whole')
    await waitFor('return blocks().some((b) => b.kind === "drawing" && b.drawing?.md5)', 60000)
    await noOverlay()
    await clickOn('[data-command="insert-image-menu"] .ribbon-popup__trigger')
    await clickOn('[data-command="insert-image-local"]')
    await waitFor('return document.querySelector(".local-image-dialog .picture-insert") && !document.querySelector(".local-image-dialog .picture-insert").disabled', 15000)
    await press('.local-image-dialog .picture-insert')
    await waitFor('return blocks().some((b) => b.kind === "image" && b.image?.md5)', 15000)
    await noOverlay()
    for (const kind of ['drawing', 'image']) {
      const at = await inEditor(driver, `const t = blocks().find((b) => b.kind === arguments[0])
        const page = editor.pages.value.find((p) => p.blocks.some((l) => l.block.id === t.id))
        const l = page.blocks.find((x) => x.block.id === t.id)
        return { pageNo: page.pageNo, x: l.x, y: l.y, w: l.w, h: l.h }`, kind)
      await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start" })', at.pageNo)
      await sleep(800)
      const sheetOf = await rectOf(`.paper[data-page="${at.pageNo}"]`)
      const f = sheetOf.width / 297
      const picture = await shot(`insert-tab-${kind}.png`)
      const region = { left: sheetOf.left + at.x * f, top: sheetOf.top + at.y * f, width: Math.min(at.w * f, 600), height: Math.min(at.h * f, 400) }
      assert.ok(inkedPixels(picture, region) > 50, `the ${kind} is drawn at ${JSON.stringify(region)}`)
    }

    // A template page: the desktop's chooser reads a template file and its section comes in after the active one.
    await inEditor(driver, 'editor.activeSection.value = body()')
    await clickOn('[data-command="insert-template-page"]')
    await waitFor('return document.querySelector(".local-template-dialog")?.offsetParent', 10000)
    await press('.local-template-dialog [data-command="choose-template"]')
    await waitFor('return document.querySelector(".local-template-dialog .local-template__pages")?.textContent.includes("共 1 节")', 15000)
    // The web view paints the loaded state a little later than the page reports it.
    const dialogRect = await rectOf('.el-dialog.local-template-dialog')
    await driver.actions().move({ x: Math.round(dialogRect.left + 20), y: Math.round(dialogRect.top + 20) }).perform()
    await sleep(1500)
    const chooserShot = await shot('insert-tab-template-chooser.png')
    assert.ok(inkedPixels(chooserShot, await rectOf('.el-dialog.local-template-dialog')) > 100, 'the template chooser is drawn')
    await press('.local-template-dialog [data-command="template-insert"]')
    await waitFor('return editor.doc.value.pages[body() + 1]?.name === "检验" && editor.doc.value.pages[body() + 1].blocks.some((b) => b.text.includes("检验要求") && b.id !== "check")', 10000)
    await noOverlay()
  })

  test('the process list edited in its grid makes and renames process sections, and goes out to a workbook and back', async () => {
    const names = () => inEditor(driver, 'return editor.doc.value.pages.filter((s) => s.processId).map((s) => s.name)')
    await press('[data-command="processList"]')
    await waitFor('return document.querySelector(".table-data-grid [data-cell]")?.offsetParent', 10000)
    await setCell('0:0', '10')
    await setCell('0:1', '下料')
    await waitFor('return document.querySelector(\'.table-data-grid [data-cell="1:1"]\')', 5000)
    await setCell('1:0', '20')
    await setCell('1:1', '焊接')
    await sleep(600)
    const gridShot = await shot('insert-tab-process-grid.png')
    const gridRect = await rectOf('.el-dialog.table-data-grid .table-data-grid__table')
    assert.ok(gridRect && gridRect.width > 300, JSON.stringify(gridRect))
    assert.ok(inkedPixels(gridShot, gridRect) > 200, 'the grid is drawn')
    await press('.table-data-grid [data-command="grid-ok"]')
    await waitFor('return editor.doc.value.pages.filter((s) => s.processId).length === 2', 10000)
    assert.deepEqual(await names(), ['10 下料', '20 焊接'])

    await press('[data-command="processList"]')
    await waitFor('return document.querySelector(\'.table-data-grid [data-cell="1:1"]\')?.value === "焊接"', 10000)
    await setCell('1:1', '氩弧焊')
    // Out to a workbook through the host's save dialog, then back in through the file input.
    await press('.table-data-grid [data-command="grid-export"]')
    await driver.wait(() => fs.existsSync(xlsxPath), 10000, 'the workbook is written')
    const rows = await js(driver, `return (async () => { const b = await window.__insertTab.invoke('read_file_bytes', { path: arguments[0] }); return window.__insertTab.readXlsxRows(new Uint8Array(b)) })()`, xlsxPath)
    assert.equal(rows[0][0], '工序号')
    assert.deepEqual(rows.slice(1).map((r) => r.slice(0, 2)), [['10', '下料'], ['20', '氩弧焊']])
    const before = await gridCells()
    await setCell('0:1', '改掉')
    await (await driver.findElement({ css: '.table-data-grid [data-role="grid-import-file"]' })).sendKeys(xlsxPath)
    await waitFor('return document.querySelector(\'.table-data-grid [data-cell="0:1"]\').value === "下料"', 10000)
    assert.deepEqual(await gridCells(), before)
    await press('.table-data-grid [data-command="grid-ok"]')
    await waitFor('return editor.doc.value.pages.some((s) => s.name === "20 氩弧焊")', 10000)
    assert.deepEqual(await names(), ['10 下料', '20 氩弧焊'])
    await noOverlay()
  })

  test('the colour scheme is exported to the file the save dialog answers', async () => {
    await clickOn('.preference-button')
    await waitFor('return [...document.querySelectorAll(".pref-actions button")].some((b) => b.textContent.includes("导出") && b.offsetParent)', 5000)
    await js(driver, '[...document.querySelectorAll(".pref-actions button")].find((b) => b.textContent.includes("导出")).click()')
    await driver.wait(() => fs.existsSync(themePath), 10000, 'the colour scheme is written')
    const scheme = JSON.parse(fs.readFileSync(themePath, 'utf8'))
    assert.equal(typeof scheme, 'object')
    const prefShot = await shot('insert-tab-theme-export.png')
    assert.ok(inkedPixels(prefShot, await rectOf('.preferences')) > 100, 'the preferences are drawn')
  })
})
