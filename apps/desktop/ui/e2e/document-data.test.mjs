// Document data in the real tarnvale, one app start: an attribute is defined through
// 更多 → 全局文档属性 and stored as the "doc-attrs" setting; it is inserted as a chip into text
// blocks on two pages through the editor's insert command and its picker; changing its value in
// the dialog makes both chips follow. A date form field takes a value from its calendar. A
// template marks a required place area; a document made from it refuses to save while the place
// is empty. Screenshots are checked at their regions.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { Key } from 'selenium-webdriver'
import { acceptThemeChoice, appPath, clickText, decodePng, exec, hostCall, makeXdgFolders, saveScreenshot, sleep, startApp, SHOWN_EDITOR } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const fixturePath = path.join(xdg.root, '文档数据.tv')
const templatePath = path.join(xdg.root, '必填模板.tvx')
// Settings live beside the program file, not in the run's XDG folders: each run starts without a list.
const attrSetting = path.join(path.dirname(appPath), 'data', 'doc-attrs.json')

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { renderDataChips } from './src/fields/chips.ts'
window.__dataFixture = { desktopFiles, normaliseDocument, renderDataChips }
`

const DATE_FIELD = '<span class="quon-form" data-form="date" data-value="2024/3/5" data-w="30">2024/3/5</span>'

// The editor of the shown tab, found through the mounted component tree (its canvas gets it as a prop).
const EDITOR = `
${SHOWN_EDITOR}`
const blockOf = (id) => `(editor.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.id === ${JSON.stringify(id)}) ?? null)`
const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) => driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script)
const inEditor = (driver, body, ...args) => js(driver, `${EDITOR}; ${body}`, ...args)
const NO_OVERLAY = 'return ![...document.querySelectorAll(".el-overlay")].some((o) => getComputedStyle(o).display !== "none")'

describe('document data', () => {
  let app
  let driver
  let origin

  const screen = (p) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))]
  const click = (p) => exec('xdotool', ['mousemove', ...screen(p), 'click', '1'], app.env)
  const doubleClick = (p) => exec('xdotool', ['mousemove', ...screen(p), 'click', '--repeat', '2', '--delay', '80', '1'], app.env)
  const pageOf = (id) => inEditor(driver, `return editor.pages.value.find((p) => p.blocks.some((b) => b.block.id === ${JSON.stringify(id)})).pageNo`)
  const onPage = (page, x, y) =>
    js(driver, `const r = document.querySelector('.paper[data-page="' + arguments[2] + '"]').getBoundingClientRect(); const k = 96 / 25.4
      return { x: r.left + arguments[0] * k, y: r.top + arguments[1] * k }`, x, y, page)
  const showPage = async (page) => {
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start" })', page)
    await sleep(500)
  }
  const shot = async (name) => {
    const base64 = await driver.takeScreenshot()
    saveScreenshot(name, base64)
    return decodePng(Buffer.from(base64, 'base64'))
  }
  const inked = (png, r) => {
    let n = 0
    for (let y = Math.max(0, Math.floor(r.top)); y < Math.min(png.height, Math.ceil(r.top + r.height)); y++)
      for (let x = Math.max(0, Math.floor(r.left)); x < Math.min(png.width, Math.ceil(r.left + r.width)); x++) {
        const [red, green, blue] = png.pixel(x, y)
        if (red + green + blue < 600) n++
      }
    return n
  }
  const region = (png, r) => {
    const out = []
    for (let y = Math.max(0, Math.floor(r.top)); y < Math.min(png.height, Math.ceil(r.top + r.height)); y++)
      for (let x = Math.max(0, Math.floor(r.left)); x < Math.min(png.width, Math.ceil(r.left + r.width)); x++) out.push(png.pixel(x, y).join())
    return out.join(';')
  }
  const rectOf = (selector) =>
    js(driver, `const e = [...document.querySelectorAll(arguments[0])].find((x) => x.offsetParent !== null) ?? document.querySelector(arguments[0]); if (!e) return null; const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }`, selector)
  /** Client rectangle of a block's area on its page, in px. */
  const blockRect = async (id, page) => {
    const box = await inEditor(driver, `const l = editor.pages.value.find((p) => p.pageNo === arguments[0]).blocks.find((b) => b.block.id === arguments[1]); return { x: l.x, y: l.y, w: l.w, h: l.h }`, page, id)
    const topLeft = await onPage(page, box.x, box.y)
    const k = 96 / 25.4
    return { left: topLeft.x, top: topLeft.y, width: Math.max(box.w, 40) * k, height: Math.max(box.h, 6) * k }
  }
  const messageShown = (text) => `return [...document.querySelectorAll('.el-message')].some((m) => m.textContent.includes(${JSON.stringify(text)}))`

  /** Opens 更多 → 全局文档属性 and waits for its rows. */
  // A press that lands while the menu is still opening is lost; the menu is asked again then.
  const openAttrDialog = async () => {
    const rowsShown = 'return document.querySelectorAll(".doc-attrs-dialog .doc-attrs-row").length > 1'
    for (let attempt = 0; attempt < 3; attempt++) {
      await js(driver, 'document.querySelector(\'.more-menu button[title="更多"]\').click()')
      await clickText(driver, '.el-dropdown-menu__item', '全局文档属性')
      const opened = await waitFor(driver, rowsShown, 6000).then(() => true, () => false)
      if (opened) return
    }
    await waitFor(driver, rowsShown)
  }
  const rowOf = (name) => `[...document.querySelectorAll('.doc-attrs-dialog .doc-attrs-row')].find((r) => r.querySelector('.doc-attr-name input').value === ${JSON.stringify(name)})`
  // What typing leaves behind in the kit's inputs: the value and an input event.
  const typeInto = (selector, text) =>
    js(driver, `const input = document.querySelector(arguments[0]); input.focus(); input.value = arguments[1]; input.dispatchEvent(new Event('input', { bubbles: true }))`, selector, text)

  before(async () => {
    fs.rmSync(attrSetting, { force: true })
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([fixturePath, templatePath, templatePath]) } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const road = window.__dataFixture
      const args = arguments
      return (async () => {
        const text = (id, y, html, extra = {}) => ({ id, kind: 'text', layout: 'float', x: 30, y, w: 90, h: 10, locked: false, text: html, ...extra })
        const doc = road.normaliseDocument({
          title: '文档数据', paper: 'A4L',
          pages: [
            { role: 'content', name: '第一节', blocks: [text('chip-a', 40, '<p>图号：</p>'), text('date-a', 80, '<p>日期：' + args[1] + '</p>', { fill: true })] },
            { role: 'content', name: '第二节', blocks: [text('chip-b', 40, '<p>图号：</p>')] },
          ],
        })
        await road.desktopFiles.writeDocumentFile(args[0], doc, 'doc', null)
        return null
      })().catch((e) => String(e))
    `, fixturePath, DATE_FIELD)
    assert.equal(written, null)
    origin = (await hostCall(driver, 'window:outer_position')).value
  })
  after(async () => {
    await app?.close()
    fs.rmSync(attrSetting, { force: true })
    xdg.remove()
  })

  test('an attribute defined through 更多 → 全局文档属性 is stored as the "doc-attrs" setting', async () => {
    await openAttrDialog()
    // The built-in list and one blank row.
    assert.equal(await js(driver, 'return document.querySelectorAll(".doc-attrs-dialog .doc-attrs-row").length'), 16)
    await typeInto('.doc-attrs-dialog .doc-attrs-row:last-child .doc-attr-name input', '图号')
    await waitFor(driver, 'return document.querySelectorAll(".doc-attrs-dialog .doc-attrs-row").length === 17')
    await typeInto('.doc-attrs-dialog .doc-attrs-row:nth-child(16) .doc-attr-preset input', 'TH-1')
    const png = await shot('docdata-attr-dialog.png')
    const row = await js(driver, `const r = ${rowOf('图号')}.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }`)
    assert.ok(inked(png, row) > 100, `the new row is drawn: ${JSON.stringify(row)}`)
    await clickText(driver, '.doc-attrs-dialog .el-button', '保存')
    await waitFor(driver, messageShown('文档属性已保存'))
    await waitFor(driver, NO_OVERLAY)
    const stored = JSON.parse((await hostCall(driver, 'read_app_data', { name: 'doc-attrs' })).value)
    assert.equal(stored.length, 16, JSON.stringify(stored.map((d) => d.name)))
    assert.deepEqual(stored.at(-1), { name: '图号', type: 'text', options: [], multiple: false, preset: 'TH-1', editable: true, required: false })
  })

  test('the attribute goes in as a chip on two pages through the insert command, and both follow its value', async () => {
    await js(driver, 'document.querySelector("[data-action=\\"openDoc\\"]").click()')
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0', 20000)
    await sleep(800)
    const pages = {}
    for (const id of ['chip-a', 'chip-b']) {
      const page = (pages[id] = await pageOf(id))
      await showPage(page)
      await doubleClick(await onPage(page, 34, 43))
      await waitFor(driver, `${EDITOR}; return editor.selectedIds.value.join() === '${id}'`)
      await click(await onPage(page, 60, 43))
      await waitFor(driver, 'return document.activeElement && document.activeElement.matches(".quon-edit-layer [contenteditable=true]")')
      const typing = await driver.switchTo().activeElement()
      await typing.sendKeys(Key.END)
      await inEditor(driver, 'editor.insertDataField()')
      await waitFor(driver, 'return [...document.querySelectorAll(".data-source-picker .picker-field")].some((r) => r.offsetParent !== null)')
      await js(driver, `const row = [...document.querySelectorAll('.data-source-picker .picker-field')].find((r) => r.cells[0].textContent === '图号'); row.scrollIntoView({ block: 'center' }); row.click()`)
      await sleep(300)
      if (id === 'chip-a') {
        const png = await shot('docdata-picker.png')
        const picked = await rectOf('.data-source-picker .picker-field.on')
        assert.ok(inked(png, picked) > 50, `the picked row is drawn: ${JSON.stringify(picked)}`)
      }
      await clickText(driver, '.data-source-picker .el-button', '确认')
      await waitFor(driver, `${EDITOR}; return ${blockOf(id)}.text.includes('data-src="self::doc / 图号"')`)
      // At the caret, behind the text typed before it.
      assert.match(await inEditor(driver, `return ${blockOf(id)}.text`), /图号：<span class="quon-data" data-src="self::doc \/ 图号">TH-1<\/span>/)
      await typing.sendKeys(Key.ESCAPE)
      await waitFor(driver, 'return !document.querySelector(".quon-edit-layer")')
    }
    assert.equal(await inEditor(driver, `return editor.dataFields.value.get('self::doc / 图号')?.value`), 'TH-1')
    const painted = {}
    for (const id of ['chip-a', 'chip-b']) {
      await showPage(pages[id])
      const rect = await blockRect(id, pages[id])
      const png = await shot(`docdata-${id}-before.png`)
      assert.ok(inked(png, rect) > 30, `the chip's block is painted: ${JSON.stringify(rect)}`)
      painted[id] = { rect, before: region(png, rect) }
    }

    await openAttrDialog()
    await js(driver, `${rowOf('图号')}.classList.add('row-under-test')`)
    await typeInto('.doc-attrs-dialog .row-under-test .doc-attr-preset input', 'TH-2')
    await clickText(driver, '.doc-attrs-dialog .el-button', '保存')
    await waitFor(driver, messageShown('文档属性已保存'))
    await waitFor(driver, NO_OVERLAY)
    await waitFor(driver, `${EDITOR}; return editor.dataFields.value.get('self::doc / 图号')?.value === 'TH-2'`)
    // Each page repaints its chip with the new value.
    for (const id of ['chip-a', 'chip-b']) {
      await showPage(pages[id])
      await sleep(500)
      const png = await shot(`docdata-${id}-after.png`)
      const { rect, before } = painted[id]
      assert.ok(inked(png, rect) > 30)
      assert.notEqual(region(png, rect), before, `the chip on page ${pages[id]} follows the value`)
    }
  })

  test('a date form field takes a day from its calendar', async () => {
    const page = await pageOf('date-a')
    await showPage(page)
    await doubleClick(await onPage(page, 34, 83))
    await waitFor(driver, `${EDITOR}; return editor.selectedIds.value.join() === 'date-a'`)
    await waitFor(driver, 'return document.querySelector(".quon-edit-layer .quon-form")')
    await js(driver, 'document.querySelector(".quon-edit-layer .quon-form").click()')
    await waitFor(driver, 'return document.querySelector(".quon-ff-cal")')
    assert.equal(await js(driver, 'return document.querySelector(".quon-ff-cal .cal-title").textContent'), '2024 年 3 月')
    const png = await shot('docdata-calendar.png')
    const calendar = await rectOf('.quon-ff-cal')
    assert.ok(calendar.width >= 250 && inked(png, calendar) > 300, `the calendar is drawn: ${JSON.stringify(calendar)}`)
    await js(driver, 'document.querySelector(\'.quon-ff-cal [data-date="2024-03-09"]\').click()')
    await waitFor(driver, 'return !document.querySelector(".quon-ff-cal")')
    await waitFor(driver, `${EDITOR}; return ${blockOf('date-a')}.text.includes('data-value="2024/03/09"')`)
    await driver.switchTo().activeElement().sendKeys(Key.ESCAPE)
  })

  test('a template marks a required place area; a document made from it asks for the fill before saving', async () => {
    await js(driver, 'document.querySelector(".bar-button[title=\\"新建 / 打开\\"]").click()')
    await clickText(driver, '.el-dropdown-menu__item', '新建工艺规程模板')
    await waitFor(driver, `${EDITOR}; return editor && editor.isTemplate && editor.doc.value`, 20000)
    await inEditor(driver, `editor.addBlock('text'); editor.markFill(true); editor.markFillAllowEmpty(false); editor.markAllowPlace(true)`)
    const marked = await inEditor(driver, 'return { fill: editor.fillMark.value, empty: editor.fillAllowEmptyMark.value, place: editor.allowPlaceMark.value, id: editor.selectedIds.value[0] }')
    assert.deepEqual({ ...marked, id: undefined }, { fill: true, empty: false, place: true, id: undefined })
    await inEditor(driver, 'editor.selectMany([])')
    await waitFor(driver, 'return [...document.querySelectorAll(".fill-zone .zone-tag")].some((t) => t.textContent.includes("可放置图元"))')
    await sleep(300)
    const png = await shot('docdata-template-zone.png')
    const zone = await rectOf('.fill-zone')
    assert.ok(inked(png, zone) > 50, `the place zone is drawn: ${JSON.stringify(zone)}`)
    assert.equal(await inEditor(driver, 'return editor.save()'), true)
    await driver.wait(() => fs.existsSync(templatePath), 15000, 'the template is written')

    await js(driver, 'document.querySelector(".bar-button[title=\\"新建 / 打开\\"]").click()')
    await clickText(driver, '.el-dropdown-menu__item', '新建工艺规程文件')
    await clickText(driver, '.el-message-box .el-button', '选择模板…')
    await waitFor(driver, `${EDITOR}; return editor && !editor.isTemplate && editor.doc.value && editor.doc.value.pages.some((s) => s.blocks.some((b) => b.fill === true))`, 20000)
    assert.equal(await inEditor(driver, 'return editor.save()'), false)
    await waitFor(driver, messageShown('还有必填项未填写：文字'))
    const warned = await shot('docdata-required-fill.png')
    const message = await rectOf('.el-message')
    assert.ok(inked(warned, message) > 30, `the warning is drawn: ${JSON.stringify(message)}`)
  })
})
