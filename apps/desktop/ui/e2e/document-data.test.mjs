// Document data in the real tarnvale, one app start: an attribute is defined through
// 更多 → 全局文档属性 and stored as the "doc-attrs" setting; it is inserted as a chip into text
// blocks on two pages through the editor's insert command and its picker; changing its value in
// the dialog makes both chips follow. A date form field takes a value from its calendar. A
// template marks a required place area; a document made from it refuses to save while the place
// is empty. The block picker refuses a table itself and a binding loop and takes another table;
// an option box pressed on the page toggles its choice; a press in a place area of a section
// governed by fill marks takes a form field there, while a click on free paper of another section
// types a new block; form fields in the cells of a fill table take a typed value and an option,
// kept after saving and reopening. Screenshots are checked at their regions.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { Key } from 'selenium-webdriver'
import { acceptThemeChoice, appPath, clickText, exec, hostCall, inkedPixels, makeXdgFolders, screenshotPng, SHOWN_EDITOR, sleep, startApp } from './helper.mjs'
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
import { newFormField } from './src/fields/formField.ts'
import { formFieldHtml } from './src/fields/formFieldOps.ts'
window.__dataFixture = { desktopFiles, normaliseDocument, renderDataChips, newFormField, formFieldHtml }
`

const DATE_FIELD = '<span class="quon-form" data-form="date" data-value="2024/3/5" data-w="30">2024/3/5</span>'

// The editor of the shown tab, found through the mounted component tree (its canvas gets it as a prop).
const EDITOR = `
${SHOWN_EDITOR}`
// The canvas's gestures and the shown editor's own operations, found the same way.
const GESTURES = `
const seenG = new Set()
const walkG = (v) => {
  if (!v || typeof v !== 'object' || seenG.has(v)) return null
  seenG.add(v)
  const c = v.component
  if (c) {
    if (c.props && c.props.editor && c.props.gestures && c.vnode.el && c.vnode.el.offsetParent !== null) return c.props.gestures
    return walkG(c.subTree)
  }
  if (Array.isArray(v.children)) for (const child of v.children) { const found = walkG(child); if (found) return found }
  return null
}
const gestures = walkG(document.querySelector("#app")._vnode)
`
const OWNER = `
const seenQ = new Set()
const walkQ = (v) => {
  if (!v || typeof v !== 'object' || seenQ.has(v)) return null
  seenQ.add(v)
  const c = v.component
  if (c) {
    if (c.exposed && c.exposed.pickBindSource && c.subTree && c.subTree.el && c.subTree.el.offsetParent !== null) return c.exposed
    return walkQ(c.subTree)
  }
  if (Array.isArray(v.children)) for (const child of v.children) { const found = walkQ(child); if (found) return found }
  return null
}
const owner = walkQ(document.querySelector("#app")._vnode)
`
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
  const shot = (name) => screenshotPng(driver, name)
  const inked = (png, r) => inkedPixels(png, r, 600)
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
        const table = (id, y, extra = {}) => ({ id, kind: 'table', layout: 'float', x: 180, y, w: 60, h: 10, rows: [['甲', '乙']], colWidths: [30, 30], ...extra })
        const doc = road.normaliseDocument({
          title: '文档数据', paper: 'A4L',
          pages: [
            {
              role: 'content', name: '第一节',
              blocks: [
                text('chip-a', 40, '<p>图号：</p>'),
                text('opt-a', 120, '<p><span class="quon-data" data-src="self::doc / 关重件类别">一般件</span></p>', { w: 120 }),
                table('tab-a', 40, { name: '明细表' }), table('tab-b', 60, { name: '引用表', bind: 'self::tab-a' }), table('tab-c', 80, { name: '另表' }),
              ],
            },
            { role: 'content', name: '第二节', blocks: [text('chip-b', 40, '<p>图号：</p>')] },
            // Governed by fill marks: new content only inside the fixed place frame.
            {
              role: 'content', name: '第三节',
              blocks: [
                text('date-a', 100, '<p>日期：' + args[1] + '</p>', { fill: true }),
                { id: 'place-frame', kind: 'text', layout: 'float', x: 30, y: 30, w: 100, h: 50, text: '', fill: false, allowPlace: true, fixedHeight: true, borderWidth: 0.3 },
              ],
            },
            // A fill table whose right column holds form fields: only those cells take values.
            {
              role: 'content', name: '第四节',
              blocks: [{
                id: 'form-table', name: '检验表', kind: 'table', layout: 'float', x: 30, y: 40, w: 120, h: 20, colWidths: [40, 80], rowHeights: [10, 10],
                rows: [['图号', road.formFieldHtml({ ...road.newFormField('text'), width: 60 })], ['结论', road.formFieldHtml({ ...road.newFormField('radio'), options: ['合格', '不合格'] })]],
                fill: false, fillCells: ['0:1', '1:1'], fillCellTypes: { '0:1': { type: 'form' }, '1:1': { type: 'form' } },
              }],
            },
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
    await js(driver, 'document.querySelector(\'.more-menu button[title="更多"]\').click()')
    await waitFor(driver, 'return [...document.querySelectorAll(".el-dropdown-menu__item")].some((i) => i.offsetParent !== null && i.textContent.includes("关于软件"))')
    const icons = await js(driver, `return [...document.querySelectorAll('.el-dropdown-menu__item')].filter((i) => i.offsetParent !== null).map((i) => [i.textContent.trim(), i.querySelector('svg')?.getAttribute('class') ?? ''])`)
    assert.deepEqual(icons.map(([label, cls]) => [label, cls.split(' ').find((c) => c.startsWith('rovel-') && c !== 'rovel-icon')]), [
      ['全局文档属性', 'rovel-setting'], ['检查更新', 'rovel-refresh'], ['关于软件', 'rovel-question'],
    ])
    await sleep(300)
    const menuShot = await shot('docdata-more-menu.png')
    const menu = await rectOf('.el-dropdown-menu')
    assert.ok(inked(menuShot, menu) > 100, `the menu with its icons is drawn: ${JSON.stringify(menu)}`)
    await js(driver, 'document.querySelector(\'.more-menu button[title="更多"]\').click()')
    await sleep(400)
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
    await doubleClick(await onPage(page, 34, 103))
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

  test('the block picker refuses the table itself and a binding loop, and takes another table', async () => {
    const page = await pageOf('tab-a')
    await showPage(page)
    await js(driver, `${OWNER}; window.__bindPick = 'open'; owner.pickBindSource('table', 'tab-a').then((p) => (window.__bindPick = p))`)
    await waitFor(driver, 'return [...document.querySelectorAll(".data-source-picker .picker-block")].some((r) => r.offsetParent !== null)')
    assert.equal(await js(driver, 'return document.querySelector(".data-source-picker .el-dialog__title, .data-source-picker header").textContent.trim()'), '选择数据对象')
    const rows = await js(driver, 'return [...document.querySelectorAll(".data-source-picker .picker-block")].map((r) => [r.cells[0].textContent, r.cells[1].textContent])')
    assert.deepEqual(rows.map(([name]) => name).sort(), ['另表', '引用表', '明细表', '检验表'].sort())
    assert.ok(rows.every(([, type]) => type === '表格'))
    const pickRow = (name) => js(driver, `[...document.querySelectorAll('.data-source-picker .picker-block')].find((r) => r.cells[0].textContent === arguments[0]).click()`, name)
    await pickRow('明细表')
    await sleep(200)
    const png = await shot('docdata-block-picker.png')
    const list = await rectOf('.data-source-picker .picker-list')
    const tree = await rectOf('.data-source-picker .picker-tree')
    assert.ok(inked(png, list) > 200 && inked(png, tree) > 100, `the tree and the list are drawn: ${JSON.stringify({ list, tree })}`)
    assert.ok(tree.left + tree.width <= list.left + 1, 'the tree pane stands left of the list pane')
    await clickText(driver, '.data-source-picker .el-button', '确认')
    await waitFor(driver, messageShown('不能引用自己'))
    await pickRow('引用表')
    await clickText(driver, '.data-source-picker .el-button', '确认')
    await waitFor(driver, messageShown('该对象引用了当前图元，继续引用会形成循环'))
    assert.equal(await js(driver, 'return window.__bindPick'), 'open', 'refused picks keep the picker open')
    await pickRow('另表')
    await clickText(driver, '.data-source-picker .el-button', '确认')
    await waitFor(driver, 'return window.__bindPick && window.__bindPick.key === "self::tab-c"')
    await waitFor(driver, NO_OVERLAY)
  })

  test('an option box pressed on the page toggles its choice', async () => {
    const page = await pageOf('opt-a')
    await showPage(page)
    const rect = await blockRect('opt-a', page)
    // The option boxes are found as the pointer shows them: the hit layer's cursor turns into a hand.
    const boxes = await js(driver, `
      const layer = document.querySelector('.quon-hit-layer')
      const r = arguments[0]
      return (async () => {
        // The first line of the block, a few heights tried.
        for (let y = r.top + 4; y < r.top + 30; y += 4) {
          const spans = []
          let start = null
          for (let x = r.left; x <= r.left + r.width; x += 3) {
            layer.dispatchEvent(new PointerEvent('pointermove', { clientX: x, clientY: y, bubbles: true }))
            await new Promise((done) => requestAnimationFrame(() => done()))
            const on = layer.style.cursor === 'pointer'
            if (on && start === null) start = x
            if (!on && start !== null) { spans.push([start, x]); start = null }
          }
          if (spans.length > 0) {
            layer.dispatchEvent(new PointerEvent('pointerleave', { bubbles: true }))
            return { spans, y }
          }
        }
        layer.dispatchEvent(new PointerEvent('pointerleave', { bubbles: true }))
        return { spans: [], y: null }
      })()
    `, rect)
    assert.equal(boxes.spans.length, 3, `three option boxes: ${JSON.stringify(boxes)}`)
    const before = await shot('docdata-options-before.png')
    const [a, b] = boxes.spans[1]
    await click({ x: (a + b) / 2, y: boxes.y })
    const value = `${EDITOR}; return (editor.doc.value.props.find((p) => p.name === '关重件类别') || {}).value`
    await waitFor(driver, `${value} === '重要件'`)
    await sleep(500)
    const after = await shot('docdata-options-after.png')
    assert.notEqual(region(after, rect), region(before, rect), 'the chosen box is painted anew')
    // A double-click shortly after the toggle does not lock or open the block.
    assert.equal(await inEditor(driver, 'return editor.selectedIds.value.length'), 0)
    await click({ x: (a + b) / 2, y: boxes.y })
    await waitFor(driver, `${value} === ''`)
  })

  test('a press in a place area takes a form field there; a click on free paper of another section types a block', async () => {
    const page = await pageOf('place-frame')
    await showPage(page)
    await click(await onPage(page, 60, 50))
    await waitFor(driver, `${GESTURES}; const p = gestures.placePoint.value; return p && Math.abs(p.x - 60) < 1.5 && Math.abs(p.y % 210 - 50) < 1.5`)
    await waitFor(driver, 'return document.querySelector(".place-caret")')
    const point = await js(driver, `${GESTURES}; return gestures.placePoint.value`)
    await inEditor(driver, 'editor.insertFormField(window.__dataFixture.newFormField("text"))')
    await waitFor(driver, `${EDITOR}; return editor.selectedBlock.value && editor.selectedBlock.value.fillType === 'form'`)
    const made = await inEditor(driver, 'const b = editor.selectedBlock.value; return { x: b.x, y: b.y, fill: b.fill, id: b.id }')
    assert.deepEqual({ x: made.x, y: made.y, fill: made.fill }, { x: point.x, y: point.y, fill: true })
    await inEditor(driver, 'editor.selectMany([])')
    await sleep(500)
    const png = await shot('docdata-place-field.png')
    const field = await blockRect(made.id, page)
    const laid = await inEditor(driver, `const l = editor.pages.value.flatMap((p) => p.blocks).find((b) => b.block.id === arguments[0]); return l && { clip: l.placeClip ?? null, text: l.block.text, locked: l.block.locked, fill: l.block.fill }`, made.id)
    assert.ok(inked(png, field) > 20, `${JSON.stringify(laid)}: ` + `the form field is painted whole inside the place area: ${JSON.stringify(field)}`)

    // Outside the place frame the press places nothing, and no typing opens.
    await click(await onPage(page, 200, 150))
    await sleep(300)
    assert.equal(await js(driver, `${GESTURES}; return gestures.placePoint.value`), null)
    assert.equal(await js(driver, 'return !!document.querySelector(".quon-type-here")'), false)

    const free = await pageOf('chip-b')
    await showPage(free)
    await click(await onPage(free, 150, 120))
    await waitFor(driver, 'return document.activeElement && document.activeElement.matches(".quon-type-here")')
    await driver.switchTo().activeElement().sendKeys('工')
    await waitFor(driver, `${EDITOR}; const b = editor.selectedBlock.value; return b && b.text === '<p>工</p>'`)
    await waitFor(driver, 'return document.querySelector(".quon-edit-layer [contenteditable=true]")')
    const typed = await shot('docdata-type-here.png')
    const layer = await rectOf('.quon-edit-layer .quon-block')
    assert.ok(inked(typed, layer) > 10, `the typed block is open for typing: ${JSON.stringify(layer)}`)
    await driver.switchTo().activeElement().sendKeys(Key.ESCAPE)
    await waitFor(driver, 'return !document.querySelector(".quon-edit-layer")')
  })

  test('form fields in the cells of a fill table take a value and an option, kept after saving and reopening', async () => {
    const page = await pageOf('form-table')
    await showPage(page)
    const cells = await blockRect('form-table', page)
    const before = region(await shot('docdata-cell-form-before.png'), cells)
    // A single click opens the locked fill table; its fixed cell takes no typing.
    await click(await onPage(page, 40, 45))
    const cellField = (r, c) => `.quon-edit-layer .table-cell-text[data-r="${r}"][data-c="${c}"] .quon-form`
    await waitFor(driver, `return document.querySelector('${cellField(0, 1)}')`)
    const centre = (rect) => ({ x: rect.left + rect.width / 2, y: rect.top + rect.height / 2 })
    await click(centre(await rectOf(cellField(0, 1))))
    await waitFor(driver, 'return document.activeElement && document.activeElement.matches(".quon-ff-inplace")')
    await driver.switchTo().activeElement().sendKeys('B-42', Key.ENTER)
    const cellText = (r, c) => inEditor(driver, `return ${blockOf('form-table')}.rows[${r}][${c}]`)
    const cellShows = (r, c, text, shown = true) =>
      driver.wait(async () => (await cellText(r, c)).includes(text) === shown, 15000, `cell ${r}:${c} ${shown ? 'holds' : 'lacks'} ${text}`)
    await cellShows(0, 1, 'data-value="B-42"')
    assert.equal(await inEditor(driver, 'return editor.formFieldSelection.value && editor.formFieldSelection.value.options.value'), 'B-42')
    await click(centre(await rectOf(`${cellField(1, 1)} [data-fopt="不合格"]`)))
    await cellShows(1, 1, 'data-value="不合格"')
    assert.equal(await cellText(0, 0), '图号')
    // The two values are two steps: one undo takes back the option only.
    await inEditor(driver, 'editor.undo()')
    await cellShows(1, 1, 'data-value=', false)
    assert.match(await cellText(0, 1), /data-value="B-42"/)
    await inEditor(driver, 'editor.redo()')
    await cellShows(1, 1, 'data-value="不合格"')
    await js(driver, 'document.activeElement && document.activeElement.blur()')
    await click(await onPage(page, 200, 150))
    await waitFor(driver, 'return !document.querySelector(".quon-edit-layer")')

    const written = fs.statSync(fixturePath).mtimeMs
    assert.equal(await inEditor(driver, 'return editor.save()'), true)
    await driver.wait(() => fs.statSync(fixturePath).mtimeMs > written, 15000, 'the file is written')
    await waitFor(driver, 'return !document.querySelector(".doc-tab .doc-tab-dirty")')
    await js(driver, 'document.querySelector(".doc-tab-close").click()')
    await waitFor(driver, 'return !document.querySelector(".doc-tab") && document.querySelector(".recent-row")')
    await js(driver, 'document.querySelector(".recent-row").click()')
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0', 20000)
    await waitFor(driver, `${EDITOR}; return !!${blockOf('form-table')}`)
    assert.match(await cellText(0, 1), /data-value="B-42"/)
    assert.match(await cellText(1, 1), /data-value="不合格"/)
    const reopened = await pageOf('form-table')
    await showPage(reopened)
    await sleep(500)
    const after = await shot('docdata-cell-form-reopened.png')
    const shown = await blockRect('form-table', reopened)
    assert.ok(inked(after, shown) > 100, `the table is painted: ${JSON.stringify(shown)}`)
    assert.notEqual(region(after, shown), before, 'the table is painted with its values')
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
    // The message is transient: its place is read before the (slow) screenshot, once it has slid into
    // place (read too early it still stands above the window).
    let message = null
    await driver.wait(async () => {
      const before = JSON.stringify(await rectOf('.el-message'))
      await sleep(100)
      message = await rectOf('.el-message')
      return message !== null && message.top >= 0 && JSON.stringify(message) === before
    }, 5000, 'the warning settles')
    const warned = await shot('docdata-required-fill.png')
    assert.ok(inked(warned, message) > 30, `the warning is drawn: ${JSON.stringify(message)}`)
  })
})
