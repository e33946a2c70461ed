// Two documents open in the real tarnvale, one app start: 甲 (零件号 A-001) and 乙 (零件号 B-002), each
// with a chip of 零件号, a text form field bound to it and a table bound to another table. Each tab
// paints its own chip value and its bound table keeps its own source; a value typed into the form
// field of the first tab lands in the first file only (both files saved and read back from disk);
// twenty tab switches leave no editor or window listener behind, and closing the second tab gives
// the first one back the picker and the write-through. Then the View tab's 标尺, Ctrl+C on a cell
// range chosen with 选择全部单元格 and Ctrl+V into another table, a named cell's row in the layers
// pane, and 文件 → 另存为 writing the file the dialog names. Last, a third, long document: a block
// deleted while it is being saved is not in the file, so its tab stays unsaved and closing it asks;
// and six new tabs later, the first tab (its editor made anew) keeps its unsaved value until Ctrl+S.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, afterEach, before, describe, test } from 'node:test'
import { Key } from 'selenium-webdriver'
import { acceptThemeChoice, clickText, clickWhenStill, closeLeftovers, exec, hostCall, makeXdgFolders, saveScreenshot, screenshotPng, SHOWN_EDITOR, sleep, startApp } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const firstPath = path.join(xdg.root, '甲件.tv')
const secondPath = path.join(xdg.root, '乙件.tv')
const copyPath = path.join(xdg.root, '甲件副本.tv')
const longPath = path.join(xdg.root, '长件.tv')
const PART = 'self::doc / 零件号'

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { newFormField } from './src/fields/formField.ts'
import { formFieldHtml } from './src/fields/formFieldOps.ts'
window.__twoDocs = { desktopFiles, normaliseDocument, newFormField, formFieldHtml }
`

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
let timeouts = 0
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script).catch(async (error) => {
    saveScreenshot(`two-documents-timeout-${++timeouts}.png`, await driver.takeScreenshot().catch(() => ''))
    throw error
  })
// Only to find where things are on the page: the shown editor's laid-out pages.
const inEditor = (driver, body, ...args) => js(driver, `${SHOWN_EDITOR}; ${body}`, ...args)
/** What a file holds on disk, read through the app's own reader. */
const onDisk = (driver, file) =>
  js(driver, 'return window.__twoDocs.desktopFiles.readDocumentFile(arguments[0]).then((o) => o.doc, (e) => String(e))', file)
const propOf = (doc, name) => doc?.props?.find((p) => p.name === name)?.value

describe('two documents open', () => {
  let app
  let driver
  let origin

  const screen = (p) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))]
  const click = (p) => exec('xdotool', ['mousemove', ...screen(p), 'click', '1'], app.env)
  const doubleClick = (p) => exec('xdotool', ['mousemove', ...screen(p), 'click', '--repeat', '2', '--delay', '80', '1'], app.env)
  const keys = (...combo) => exec('xdotool', ['key', ...combo], app.env)
  /** Client point (px) of a point (mm) of a page of the shown tab, scrolled into view first. */
  const onPage = (page, x, y) =>
    js(driver, `const paper = document.querySelector('.document-pane:not([style*=none]) .paper[data-page="' + arguments[3] + '"]'); const r = paper.getBoundingClientRect(); const k = r.width / arguments[2]
      return { x: r.left + arguments[0] * k, y: r.top + arguments[1] * k }`, x, y, 297, page)
  /** Where a block of the shown tab is on the screen (its page scrolled to the top of the view). */
  const blockRect = async (id) => {
    const box = await inEditor(driver, 'const p = editor.pages.value.find((p) => p.blocks.some((b) => b.block.id === arguments[0])); const l = p.blocks.find((b) => b.block.id === arguments[0]); return { page: p.pageNo, x: l.x, y: l.y, w: l.w, h: l.h }', id)
    await js(driver, `const paper = document.querySelector('.document-pane:not([style*=none]) .paper[data-page="' + arguments[0] + '"]'); const r = paper.getBoundingClientRect(); if (r.top < 0 || r.top > 400) paper.scrollIntoView({ block: 'start' })`, box.page)
    await sleep(300)
    const a = await onPage(box.page, box.x, box.y)
    const b = await onPage(box.page, box.x + box.w, box.y + box.h)
    return { page: box.page, left: a.x, top: a.y, width: b.x - a.x, height: b.y - a.y }
  }
  const pixels = (png, r) => {
    const out = []
    for (let y = Math.floor(r.top); y < Math.ceil(r.top + r.height); y++)
      for (let x = Math.floor(r.left); x < Math.ceil(r.left + r.width); x++) out.push(png.pixel(x, y).join())
    return out
  }
  const differing = (a, b) => a.filter((p, i) => p !== b[i]).length / Math.max(1, a.length)
  /** The chip block as the shown tab paints it. */
  const chipPixels = async (name) => {
    const rect = await blockRect('chip')
    await sleep(1500)
    return pixels(await screenshotPng(driver, name), rect)
  }
  const tabKeys = () => js(driver, 'return [...document.querySelectorAll(".doc-tab")].map((t) => t.dataset.key)')
  const showTab = async (key) => {
    await js(driver, 'document.querySelector(`.doc-tab[data-key="${arguments[0]}"]`).click()', key)
    await waitFor(driver, 'return document.querySelector(".doc-tab.is-active")?.dataset.key === arguments[0] && document.querySelector(".document-pane:not([style*=none]) .paper canvas")', 15000, key)
  }
  const counts = () => js(driver, 'const c = window.__tarnvaleAutomation; return c ? { editors: c.editors(), listeners: c.windowListeners() } : null')
  const openLayers = async () => {
    await js(driver, 'document.querySelector(\'.document-pane:not([style*=none]) [data-nav-tab="layers"]\').click()')
    await waitFor(driver, 'return document.querySelector(".document-pane:not([style*=none]) .nav-layer[data-layer]")')
  }
  const layerRow = (selector) => `.document-pane:not([style*=none]) .nav-layer${selector}`
  const bindPathShown = () => js(driver, 'return document.querySelector(".document-pane:not([style*=none]) .bind-path")?.textContent ?? null')
  /** Types a value into the form field of the shown tab the way a user does: open the block, click the field, type, Enter. */
  const typeIntoForm = async (value) => {
    const form = await blockRect('form')
    await openByDoubleClick({ x: form.left + 12, y: form.top + form.height / 2 }, 'return document.querySelector(".quon-edit-layer .quon-form")')
    await js(driver, 'document.querySelector(".quon-edit-layer .quon-form").click()')
    await waitFor(driver, 'return document.activeElement?.classList.contains("quon-ff-inplace")')
    await keys('ctrl+a')
    await exec('xdotool', ['type', '--delay', '30', value], app.env)
    await keys('Return')
    await waitFor(driver, 'return !document.querySelector(".quon-ff-inplace")')
    await keys('Escape')
    await waitFor(driver, 'return !document.querySelector(".quon-edit-layer")')
  }
  /** Double-clicks until the block opens; a loaded machine may take the first click as a selection only. */
  const openByDoubleClick = async (point, opened) => {
    for (let attempt = 0; attempt < 3; attempt++) {
      await doubleClick(point)
      if (await waitFor(driver, opened, 5000).then(() => true, () => false)) return
    }
    await waitFor(driver, opened)
  }
  const saveShownTab = async (file) => {
    const before = fs.statSync(file).mtimeMs
    await js(driver, 'document.activeElement && document.activeElement.blur()')
    await keys('ctrl+s')
    await driver.wait(() => fs.statSync(file).mtimeMs > before, 15000, `${file} is written`)
    await waitFor(driver, 'return !document.querySelector(".doc-tab.is-active .doc-tab-dirty")')
  }

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([firstPath, secondPath, copyPath, longPath]) } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const f = window.__twoDocs
      const args = arguments
      const text = (id, y, html, extra = {}) => ({ id, kind: 'text', layout: 'float', x: 30, y, w: 90, h: 10, text: html, ...extra })
      const table = (id, y, rows, extra = {}) => ({ id, kind: 'table', layout: 'float', x: 30, y, w: 80, h: 20, rows, colWidths: [40, 40], rowHeights: [10, 10], ...extra })
      const doc = (title, part, mark) => f.normaliseDocument({
        title, paper: 'A4L',
        props: [{ name: '零件号', type: 'text', value: part }, { name: '材料', type: 'option', value: '', options: ['45钢', '40Cr', 'Q235'] }],
        pages: [{ role: 'content', name: '第一节', blocks: [
          text('chip', 30, '<p><span class="quon-data" data-src="' + args[0] + '">?</span></p>', { fontSize: 22, fill: true }),
          text('form', 60, '<p>零件号：' + f.formFieldHtml({ ...f.newFormField('text'), bind: args[0], width: 40 }) + '</p>', { fill: true }),
          table('src', 90, [['源' + part, '乙'], ['丙', '丁']], { name: '源表' + mark, cellNames: { '0:1': '源格' }, fill: true }),
          table('ref', 120, [['自己', '自'], ['己', '的']], { name: '引用表', bind: 'self::src' }),
          table('other', 150, [['一', '二'], ['三', '四']], { name: '空表', fill: true }),
        ] }],
      })
      // 200 pages, each with a title, a table of 13 rows and a paragraph: long enough that saving
      // it takes a moment.
      const rows = Array.from({ length: 13 }, (_, r) => [String((r + 1) * 10), '粗车外圆、精铣端面，保证尺寸 ' + (20 + r) + '±0.05', 'CA6140', (0.2 * r).toFixed(1)])
      const longDoc = f.normaliseDocument({
        title: '长件', paper: 'A4L',
        pages: Array.from({ length: 20 }, (_, s) => ({ role: 'content', name: '工序卡 ' + (s + 1), blocks: Array.from({ length: 10 }, (_, p) => {
          const n = s * 10 + p + 1
          return [
            text('long-title-' + n, p * 210 + 20, '<p>工序卡片 第 ' + n + ' 页</p>'),
            table('long-table-' + n, p * 210 + 32, rows, { w: 180, h: 130, colWidths: [20, 90, 40, 30], rowHeights: rows.map(() => 10) }),
            text('long-text-' + n, p * 210 + 166, '<p>技术要求：未注倒角 C1，未注圆角 R2；热处理后硬度 HRC 45～50。工序 ' + n + '：粗车外圆，留余量 0.5 mm，检验合格后转下道工序。</p>', { w: 200, h: 16 }),
          ]
        }).flat() })),
      })
      return (async () => {
        await f.desktopFiles.writeDocumentFile(args[1], doc('甲件', 'A-001', '甲'), 'doc', null)
        await f.desktopFiles.writeDocumentFile(args[2], doc('乙件', 'B-002', '乙'), 'doc', null)
        await f.desktopFiles.writeDocumentFile(args[3], longDoc, 'doc', null)
        return null
      })().catch((e) => String(e))
    `, PART, firstPath, secondPath, longPath)
    assert.equal(written, null)
    origin = (await hostCall(driver, 'window:outer_position')).value
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })
  afterEach(async () => {
    await closeLeftovers(driver).catch(() => {})
  })

  let first
  let second
  let firstChip
  // The counts with the first tab alone, and with both tabs open.
  let alone
  let both

  test('each tab paints its own chip value and keeps its own bound source', async () => {
    await js(driver, 'document.querySelector("[data-action=\\"openDoc\\"]").click()')
    await waitFor(driver, 'return document.querySelectorAll(".doc-tab").length === 1 && document.querySelector(".document-pane .paper canvas")', 20000)
    ;[first] = await tabKeys()
    firstChip = await chipPixels('two-docs-first-alone.png')
    alone = await counts()
    assert.ok(alone, 'the counts are there under --automation')

    await js(driver, 'document.querySelector(".bar-button[title=\\"新建 / 打开\\"]").click()')
    await clickText(driver, '.el-dropdown-menu__item', '打开工艺规程文件')
    await waitFor(driver, 'return document.querySelectorAll(".doc-tab").length === 2 && document.querySelector(".doc-tab.is-active")?.dataset.key !== arguments[0] && document.querySelector(".document-pane:not([style*=none]) .paper canvas")', 20000, first)
    second = (await tabKeys()).find((k) => k !== first)
    const secondChip = await chipPixels('two-docs-second.png')
    assert.ok(differing(firstChip, secondChip) > 0.005, 'the second tab paints B-002, not A-001')

    await showTab(first)
    const firstAgain = await chipPixels('two-docs-first-again.png')
    assert.ok(differing(firstChip, firstAgain) < 0.005, `the first tab still paints A-001 (${differing(firstChip, firstAgain)})`)

    for (const [key, mark] of [[first, '甲'], [second, '乙']]) {
      await showTab(key)
      await blockRect('ref')
      await openLayers()
      await js(driver, `document.querySelector('${layerRow('[data-layer="ref"]')}').click()`)
      await waitFor(driver, 'return document.querySelector(".document-pane:not([style*=none]) .bind-path")')
      assert.match(await bindPathShown(), new RegExp(`源表${mark}`), `the bound table of ${mark} names its own source`)
    }
  })

  test('a value typed in the first tab lands in the first file only', async () => {
    await showTab(first)
    await typeIntoForm('A-777')
    await saveShownTab(firstPath)
    await showTab(second)
    await saveShownTab(secondPath)
    assert.equal(propOf(await onDisk(driver, firstPath), '零件号'), 'A-777')
    assert.equal(propOf(await onDisk(driver, secondPath), '零件号'), 'B-002')
  })

  test('twenty tab switches leave no editor or listener behind; the first tab keeps its picker and write-through', async () => {
    await showTab(first)
    await sleep(500)
    both = await counts()
    assert.equal(both.editors, 2)
    for (let i = 0; i < 20; i++) await showTab(i % 2 === 0 ? second : first)
    // A pop-up or tooltip on its way out may hold a listener for a moment: the counts are read once settled.
    const settled = async (wanted) => {
      let now = await counts()
      await driver.wait(async () => JSON.stringify((now = await counts())) === JSON.stringify(wanted), 5000).catch(() => {})
      return now
    }
    const switched = await settled(both)
    assert.ok(switched.editors <= 6, `editors: ${switched.editors}`)
    assert.deepEqual(switched, both, 'switching adds no editor and no window listener')

    await showTab(second)
    await js(driver, `document.querySelector('.doc-tab[data-key="${second}"] .doc-tab-close').click()`)
    await waitFor(driver, 'return document.querySelectorAll(".doc-tab").length === 1 && document.querySelector(".document-pane .paper canvas")')
    assert.deepEqual(await settled(alone), alone, 'closing the second tab takes its editor and its listeners with it')

    // The picker of the first tab opens and its choice goes in (Insert → 引用 makes a block with the chip).
    await js(driver, 'document.querySelector(\'.ce-ribbon__tab[data-tab="insert"]\').click()')
    await clickWhenStill(driver, '[data-command="insert-reference"]')
    await waitFor(driver, 'return [...document.querySelectorAll(".data-source-picker .picker-field")].some((r) => r.offsetParent !== null)')
    await js(driver, `const row = [...document.querySelectorAll('.data-source-picker .picker-field')].find((r) => r.cells[0].textContent === '零件号'); row.scrollIntoView({ block: 'center' }); row.click()`)
    await clickText(driver, '.data-source-picker .el-button', '确认')
    await waitFor(driver, NO_PICKER)
    await typeIntoForm('A-888')
    await saveShownTab(firstPath)
    const saved = await onDisk(driver, firstPath)
    assert.equal(propOf(saved, '零件号'), 'A-888')
    const chips = saved.pages.flatMap((section) => section.blocks).filter((b) => typeof b.text === 'string' && b.text.includes(`data-src="${PART}"`))
    assert.equal(chips.length, 2, 'the picked field went in as a new block with its chip')
  })

  test('unticking 标尺 hides both rulers and ticking shows them', async () => {
    const rulers = 'return document.querySelectorAll(".document-pane:not([style*=none]) .ruler-h, .document-pane:not([style*=none]) .ruler-v").length'
    assert.equal(await js(driver, rulers), 2)
    await js(driver, 'document.querySelector(\'.ce-ribbon__tab[data-tab="view"]\').click()')
    await clickWhenStill(driver, '[data-field="showRuler"]')
    await waitFor(driver, `${rulers} === 0`)
    await clickWhenStill(driver, '[data-field="showRuler"]')
    await waitFor(driver, `${rulers} === 2`)
  })

  test('a named cell\'s row in the layers pane selects that cell', async () => {
    await blockRect('src')
    await openLayers()
    await js(driver, `document.querySelector('${layerRow('[data-cell="0:1"]')}').click()`)
    await waitFor(driver, `return document.querySelector('${layerRow('[data-cell="0:1"]')}').classList.contains('is-active')`)
  })

  // The source table has a named cell: leaving it must close its grid, or the next table never opens.
  test('Ctrl+C after 选择全部单元格 copies the cells, and Ctrl+V into another table pastes them', async () => {
    await keys('Escape')
    const src = await blockRect('src')
    await openByDoubleClick({ x: src.left + 8, y: src.top + 8 }, 'return document.querySelector(".table-edge-button.is-corner")')
    await clickWhenStill(driver, '.table-edge-button.is-corner')
    await js(driver, 'document.activeElement && document.activeElement.blur()')
    await keys('ctrl+c')
    // Leaving the table: a click on free paper.
    const blank = await onPage((await blockRect('other')).page, 150, 75)
    await click(blank)
    await waitFor(driver, 'return !document.querySelector(".document-pane:not([style*=none]) .quon-edit-layer")')
    const other = await blockRect('other')
    await openLayers()
    await js(driver, `document.querySelector('${layerRow('[data-layer="other"]')}').click()`)
    await sleep(300)
    await openByDoubleClick({ x: other.left + 8, y: other.top + 8 }, 'return document.querySelector(".table-edge-button.is-corner")')
    // The caret into the first cell, as a user clicks it.
    await click({ x: other.left + 8, y: other.top + 8 })
    await waitFor(driver, 'return document.activeElement?.closest?.("[data-cell]")')
    await keys('ctrl+v')
    await sleep(300)
    await click(blank)
    await waitFor(driver, 'return !document.querySelector(".document-pane:not([style*=none]) .quon-edit-layer")')
    await saveShownTab(firstPath)
    const saved = await onDisk(driver, firstPath)
    const blocks = saved.pages.flatMap((section) => section.blocks)
    const rowsOf = (id) => blocks.find((b) => b.id === id).rows.map((r) => r.map((c) => String(c).replace(/<[^>]*>/g, '')))
    assert.deepEqual(rowsOf('other'), rowsOf('src'), 'the cells of the source table are pasted')
    assert.equal(blocks.filter((b) => b.kind === 'table').length, 3, 'no table block was pasted')
  })

  test('文件 → 另存为 writes the document to the file the dialog names, and the tab follows it', async () => {
    await js(driver, 'document.querySelector(\'.ce-ribbon__tab[data-tab="file"]\').click()')
    await clickWhenStill(driver, '[data-command="saveAs"]')
    await driver.wait(() => fs.existsSync(copyPath), 15000, 'the copy is written')
    await waitFor(driver, 'return document.querySelector(".doc-tab.is-active")?.title === arguments[0]', 10000, copyPath)
    assert.equal(await js(driver, 'return document.querySelector(".doc-tab.is-active .doc-tab-title").textContent'), '甲件副本')
    assert.equal(propOf(await onDisk(driver, copyPath), '零件号'), 'A-888')
  })

  // The user goes on editing while a long document is being written: that change is not in the file,
  // so the tab must stay unsaved and closing it must ask.
  test('a block deleted while a long document is being saved keeps its tab unsaved, and closing it asks', async () => {
    await js(driver, 'document.querySelector(".bar-button[title=\\"新建 / 打开\\"]").click()')
    await clickText(driver, '.el-dropdown-menu__item', '打开工艺规程文件')
    await waitFor(driver, 'return document.querySelectorAll(".doc-tab").length === 2 && document.querySelector(".doc-tab.is-active")?.title === arguments[0] && document.querySelector(".document-pane:not([style*=none]) .paper canvas")', 30000, longPath)
    const title = await blockRect('long-title-5')
    // Loaded blocks are locked, the page's background to a click: a double-click opens one.
    await doubleClick({ x: title.left + 10, y: title.top + title.height / 2 })
    await waitFor(driver, 'return document.querySelector(".document-pane:not([style*=none]) .selection-frame.primary")')
    await js(driver, 'document.querySelector(\'.document-pane:not([style*=none]) .ce-ribbon__tab[data-tab="file"]\').click()')
    const SAVE_BUTTON = '[...document.querySelectorAll(\'.document-pane:not([style*=none]) [data-command="save"]\')].find((b) => b.offsetParent !== null)'
    await waitFor(driver, `return ${SAVE_BUTTON}?.textContent.trim() === '保存'`)
    // What the save button said when the Delete key came.
    await js(driver, `window.__labelAtDelete = null; window.addEventListener('keydown', (e) => { if (e.key === 'Delete' && window.__labelAtDelete === null) window.__labelAtDelete = ${SAVE_BUTTON}?.textContent.trim() ?? '' }, true)`)
    const button = await js(driver, `const r = ${SAVE_BUTTON}.getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }`)
    // On a fast machine the save could end before the key comes: its write reaches the host 1.5 s
    // late (the real host still writes it), so the key lands while the save runs.
    await js(driver, `const host = window.webkit.messageHandlers.host; const post = host.postMessage.bind(host)
      window.__undelayWrites = () => { delete host.postMessage }
      host.postMessage = (text) => text.startsWith('{"cmd":"save_document_file"') ? new Promise((done) => setTimeout(() => done(post(text)), 1500)) : post(text)`)
    const before = fs.statSync(longPath).mtimeMs
    await exec('xdotool', ['mousemove', ...screen(button), 'click', '1', 'sleep', '0.05', 'key', 'Delete'], app.env)
    await driver.wait(() => fs.statSync(longPath).mtimeMs > before, 20000, 'the long document is written')
    await waitFor(driver, `return ${SAVE_BUTTON}?.textContent.trim() === '保存' && !document.querySelector('.document-pane:not([style*=none]) .selection-frame.primary')`)
    await js(driver, 'window.__undelayWrites()')
    assert.equal(await js(driver, 'return window.__labelAtDelete'), '保存中', 'the block was deleted while the save was running')
    const ids = (doc) => doc.pages.flatMap((section) => section.blocks).map((b) => b.id)
    assert.ok(ids(await onDisk(driver, longPath)).includes('long-title-5'), 'the save wrote the document as it was when it began')
    assert.ok(await js(driver, 'return !!document.querySelector(".doc-tab.is-active .doc-tab-dirty")'), 'the deletion is not saved: the tab says so')

    await js(driver, 'document.querySelector(".doc-tab.is-active .doc-tab-close").click()')
    await waitFor(driver, 'return [...document.querySelectorAll(".el-message-box")].some((b) => b.offsetParent !== null && b.textContent.includes("「长件」 有未保存的修改"))')
    await clickText(driver, '.el-message-box button', '保存')
    await waitFor(driver, 'return document.querySelectorAll(".doc-tab").length === 1', 20000)
    assert.ok(!ids(await onDisk(driver, longPath)).includes('long-title-5'), 'saved on closing, the file lacks the deleted block')
    // What the closed editors leave is garbage that the web process collects once the page is quiet,
    // not whenever its heap next grows: soon no editor is alive but the one shown.
    const alive = () => js(driver, 'const c = window.__tarnvaleAutomation; return { mounted: c.editors(), alive: c.live().editor }')
    let left = await alive()
    await driver.wait(async () => (left = await alive()).alive === left.mounted, 10000).catch(() => {})
    assert.equal(left.alive, left.mounted, `editors alive after the close: ${JSON.stringify(left)}`)
  })

  // Six editors are kept: a seventh tab discards the one shown longest ago, and showing its tab again
  // makes a new editor from the document it handed back.
  test('a tab whose editor made room for six others keeps its unsaved value, and Ctrl+S clears its mark', async () => {
    const [kept] = await tabKeys()
    await typeIntoForm('A-999')
    await waitFor(driver, 'return !!document.querySelector(".doc-tab.is-active .doc-tab-dirty")')
    for (let n = 2; n <= 7; n++) {
      await js(driver, 'document.querySelector(".bar-button[title=\\"新建 / 打开\\"]").click()')
      await clickText(driver, '.el-dropdown-menu__item', '新建工艺规程文件')
      await clickText(driver, '.el-message-box button', '空白新建')
      await waitFor(driver, 'return document.querySelectorAll(".doc-tab").length === arguments[0] && document.querySelector(".document-pane:not([style*=none]) .paper canvas")', 20000, n)
    }
    assert.equal(await js(driver, 'return document.querySelector(`.document-pane[data-tab="${arguments[0]}"]`)', kept), null, 'the first tab\'s editor made room')
    await showTab(kept)
    assert.ok(await js(driver, 'return !!document.querySelector(".doc-tab.is-active .doc-tab-dirty")'), 'the value typed before is still unsaved')
    await saveShownTab(copyPath)
    assert.equal(propOf(await onDisk(driver, copyPath), '零件号'), 'A-999')
  })
})

const NO_PICKER = 'return ![...document.querySelectorAll(".data-source-picker")].some((p) => p.offsetParent !== null)'
