// Table presets and the data tab in the real tarnvale, one app start: the preset of the table
// attribute "工序清单" is filled in the table data editor of 更多 → 全局文档属性, stored in the
// "doc-attrs" setting and shown by the product properties dialog of a document; a selected table's
// data tab edits its table data in a grid under the table's own header texts and makes a value
// follow the document's "零件号" through the source picker; a new choice value is picked from the
// options typed for it, one at a time until "允许多选" allows several; the document is saved, closed
// and reopened, and all of it is still there. Screenshots are checked at their regions.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { By, Key } from 'selenium-webdriver'
import { acceptThemeChoice, appPath, clickText, exec, hostCall, inkedPixels, makeXdgFolders, saveScreenshot, screenshotPng, sleep, startApp, SHOWN_EDITOR } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const fixturePath = path.join(xdg.root, '数据窗格.tv')
// Settings live beside the program file, not in the run's XDG folders: each run starts without a list.
const attrSetting = path.join(path.dirname(appPath), 'data', 'doc-attrs.json')

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
window.__dataPanelFixture = { desktopFiles, normaliseDocument }
`
const PROCESS_COLUMNS = ['工序号', '工序名称', '设备名称', '关键过程', '特殊过程', '外部工序', '刃具', '量具', '夹/模具', '试片', '辅材', '备注']
// Where the table lies on its page, mm.
const TABLE = { x: 30, y: 30, w: 120, h: 16 }

const EDITOR = `${SHOWN_EDITOR}`
const tableProps = `return editor.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.id === 'tab-1').props`
const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const inEditor = (driver, body, ...args) => js(driver, `${EDITOR}; ${body}`, ...args)
/** The first shown element of a selector, in a page script. */
const shown = (selector) => `[...document.querySelectorAll(${JSON.stringify(selector)})].find((e) => e.offsetParent !== null)`

describe('table presets and the data tab in the real app', () => {
  let app
  let driver
  let origin

  const waitFor = (script, timeout = 15000, ...args) =>
    driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script).catch(async (error) => {
      saveScreenshot('data-panel-timeout.png', await driver.takeScreenshot().catch(() => ''))
      throw error
    })
  const shot = (name) => screenshotPng(driver, name)
  const rectOf = (selector) =>
    js(driver, `const e = ${shown(selector)}; if (!e) return null; const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }`)
  /** A real click on the first displayed element of the selector, once one is (dialogs fade in). */
  const clickOn = async (selector) => {
    let target = null
    await driver.wait(async () => {
      for (const element of await driver.findElements(By.css(selector))) if (await element.isDisplayed().catch(() => false)) return (target = element)
      return false
    }, 10000, `nothing shown matches ${selector}`)
    await target.click()
  }
  const screen = (p) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))]
  const onPage = (page, x, y) =>
    js(driver, `const r = document.querySelector('.paper[data-page="' + arguments[2] + '"]').getBoundingClientRect(); const k = 96 / 25.4
      return { x: r.left + arguments[0] * k, y: r.top + arguments[1] * k }`, x, y, page)
  const setCell = (cell, value) =>
    js(driver, `const i = ${shown('.table-data-grid [data-cell]')}.closest('.table-data-grid').querySelector('[data-cell="' + arguments[0] + '"]')
      i.focus(); i.value = arguments[1]; i.dispatchEvent(new Event('input', { bubbles: true }))`, cell, value)
  const gridHeaders = () => js(driver, `return [...${shown('.table-data-grid thead')}.querySelectorAll('th')].map((th) => th.textContent.trim()).slice(1, -1)`)
  const messageShown = (text) => `return [...document.querySelectorAll('.el-message')].some((m) => m.textContent.includes(${JSON.stringify(text)}))`
  const attrRow = (name) => `[...document.querySelectorAll('.doc-attrs-dialog .doc-attrs-row')].find((r) => r.querySelector('.doc-attr-name input').value === ${JSON.stringify(name)})`

  /** Opens 更多 → 全局文档属性 and waits for its rows; a press that lands while the menu still opens is lost, so it is asked again. */
  const openAttrDialog = async () => {
    const rowsShown = 'return document.querySelectorAll(".doc-attrs-dialog .doc-attrs-row").length > 1'
    for (let attempt = 0; attempt < 3; attempt++) {
      await js(driver, 'document.querySelector(\'.more-menu button[title="更多"]\').click()')
      await clickText(driver, '.el-dropdown-menu__item', '全局文档属性')
      if (await driver.wait(async () => Boolean(await js(driver, rowsShown)), 6000).then(() => true, () => false)) return
    }
    await waitFor(rowsShown)
  }
  const closeShownDialog = async (selector) => {
    await js(driver, `${shown(selector)}.querySelector('.el-dialog__headerbtn').click()`)
    await waitFor(`return !${shown(selector)}`)
  }
  /** Selects the table on the page and shows the pane's 数据 tab. */
  const showTableData = async () => {
    const page = await inEditor(driver, 'return editor.pages.value.find((p) => p.blocks.some((b) => b.block.id === "tab-1")).pageNo')
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start" })', page)
    await sleep(500)
    const middle = await onPage(page, TABLE.x + TABLE.w / 2, TABLE.y + TABLE.h / 2)
    // A loaded block is locked until it is double-clicked.
    await exec('xdotool', ['mousemove', ...screen(middle), 'click', '--repeat', '2', '--delay', '80', '1'], app.env)
    await waitFor('return document.querySelector(".quon-props")?.dataset.propsPanel === "table"', 10000)
    await js(driver, '[...document.querySelectorAll(".quon-props__tab")].find((b) => b.textContent.trim() === "数据").click()')
    await waitFor('return document.querySelector(".data-panel")?.offsetParent')
  }
  const panelRows = () => js(driver, 'return [...document.querySelectorAll(".data-panel > .data-panel__table tbody tr")].map((tr) => tr.textContent.trim())')

  before(async () => {
    fs.rmSync(attrSetting, { force: true })
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([fixturePath]) } })
    driver = app.driver
    await waitFor('return document.querySelector(".app-shell")', 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const f = window.__dataPanelFixture
      const args = arguments
      return (async () => {
        const doc = f.normaliseDocument({
          title: '数据窗格', paper: 'A4L',
          props: [{ name: '零件号', type: 'text', value: 'D-100', source: '' }],
          pages: [{ role: 'content', name: '内容', blocks: [
            { id: 'tab-1', kind: 'table', layout: 'float', locked: false, name: '工序表', ...args[1], colWidths: [60, 60],
              rows: [['<b>工序号</b>', '工序名称'], ['', '']], dataAddable: true,
              props: [{ name: '明细', type: 'table', value: '', source: '' }, { name: '图号', type: 'text', value: '手填', source: '' }] },
          ] }],
        })
        await f.desktopFiles.writeDocumentFile(args[0], doc, 'doc', null)
        return null
      })().catch((e) => String(e))`, fixturePath, TABLE)
    assert.equal(written, null)
    await js(driver, 'document.querySelector("[data-action=\\"openDoc\\"]").click()')
    await waitFor('return document.querySelectorAll(".paper canvas").length > 0', 20000)
    await sleep(800)
    origin = (await hostCall(driver, 'window:outer_position')).value
  })
  after(async () => {
    await app?.close()
    fs.rmSync(attrSetting, { force: true })
    xdg.remove()
  })

  test('the preset of "工序清单" is filled in its grid, stored, and shown by the product properties dialog', async () => {
    await openAttrDialog()
    assert.equal(await js(driver, `return ${attrRow('工序清单')}.querySelector('.doc-attr-preset').textContent.trim()`), '0 行数据JSON表格')
    await js(driver, `${attrRow('工序清单')}.querySelector('[data-command="table-data-grid"]').click()`)
    await waitFor(`return ${shown('.table-data-grid [data-cell]')}`)
    assert.equal(await js(driver, `return ${shown('.table-data-grid')}.closest('.el-dialog').querySelector('.el-dialog__title').textContent`), '工序清单')
    assert.deepEqual(await gridHeaders(), PROCESS_COLUMNS)
    await setCell('0:0', '10')
    await setCell('0:1', '下料')
    await setCell('1:0', '20')
    await setCell('1:1', '焊接')
    await sleep(300)
    const grid = await rectOf('.table-data-grid .table-data-grid__table')
    assert.ok(inkedPixels(await shot('data-panel-preset-grid.png'), grid) > 200, `the filled grid is drawn: ${JSON.stringify(grid)}`)
    await clickOn('.table-data-grid [data-command="grid-ok"]')
    await waitFor(`return ${attrRow('工序清单')}.querySelector('.doc-attr-preset').textContent.includes('2 行数据')`)
    await waitFor(`return !${shown('.table-data-grid')}`)
    await sleep(400)
    await clickText(driver, '.doc-attrs-dialog .el-button', '保存')
    await waitFor(messageShown('文档属性已保存'))
    const stored = JSON.parse(fs.readFileSync(attrSetting, 'utf8')).find((d) => d.name === '工序清单')
    assert.deepEqual(JSON.parse(stored.preset).map((r) => [r['工序号'], r['工序名称']]), [['10', '下料'], ['20', '焊接']])

    // The document has no value of its own, so its product properties show the preset.
    await js(driver, '[...document.querySelectorAll(".quon-props__tab")].find((b) => b.textContent.trim() === "数据").click()')
    await waitFor('return document.querySelector(".data-panel")?.offsetParent')
    await js(driver, 'document.querySelector("[data-command=\'data-edit\']").click()')
    await waitFor('return document.querySelector(".product-props-dialog tr[data-prop=\\"工序清单\\"]")?.offsetParent')
    assert.match(await js(driver, 'return document.querySelector(".product-props-dialog tr[data-prop=\\"工序清单\\"]").textContent'), /2 行数据/)
    const row = await rectOf('.product-props-dialog tr[data-prop="工序清单"]')
    assert.ok(inkedPixels(await shot('data-panel-product-props.png'), row) > 50, `the preset row is drawn: ${JSON.stringify(row)}`)
    await closeShownDialog('.product-props-dialog')
  })

  test('a selected table\'s data tab edits table data under its header texts and follows the document\'s 零件号', async () => {
    await showTableData()
    assert.deepEqual(await panelRows(), ['明细0 行数据', '图号手填'])
    await js(driver, 'document.querySelector("[data-command=\'data-edit\']").click()')
    await waitFor(`return ${shown('.data-panel-edit tr[data-row="1"]')}`)

    // Table data in a grid titled after the value, its columns the table's first-row texts.
    await js(driver, `${shown('.data-panel-edit tr[data-row="0"]')}.querySelector('[data-command="table-data-grid"]').click()`)
    await waitFor(`return ${shown('.table-data-grid [data-cell]')}`)
    assert.equal(await js(driver, `return ${shown('.table-data-grid')}.closest('.el-dialog').querySelector('.el-dialog__title').textContent`), '编辑表格数据 · 明细')
    assert.deepEqual(await gridHeaders(), ['工序号', '工序名称'])
    await setCell('0:0', '30')
    await setCell('0:1', '检验')
    await clickOn('.table-data-grid [data-command="grid-ok"]')
    await waitFor(`return ${shown('.data-panel-edit tr[data-row="0"]')}.textContent.includes('1 行数据')`)
    await waitFor(`return !${shown('.table-data-grid')}`)
    await sleep(400)

    // The value 图号 is made to follow the document's 零件号.
    await clickOn('.data-panel-edit tr[data-row="1"] [data-command="data-source"]')
    await clickOn('.data-panel-source-menu [data-command="data-source-pick"]')
    await waitFor(`return ${shown('.data-source-picker .picker-field')}`)
    assert.equal(await js(driver, `return ${shown('.data-source-picker')}.closest('.el-dialog').querySelector('.el-dialog__title').textContent`), '选择数据来源')
    const list = await rectOf('.data-source-picker .picker-list')
    assert.ok(inkedPixels(await shot('data-panel-source-picker.png'), list) > 200, `the field list is drawn: ${JSON.stringify(list)}`)
    const field = await js(driver, `const tr = [...document.querySelectorAll('.data-source-picker .picker-field')].find((t) => t.offsetParent && t.cells[0].textContent.trim() === '零件号')
      if (!tr) return null
      const r = tr.cells[0].getBoundingClientRect()
      return { x: r.left + r.width / 2, y: r.top + r.height / 2 }`)
    assert.ok(field, 'the document\'s 零件号 is offered')
    await exec('xdotool', ['mousemove', ...screen(field), 'click', '1'], app.env)
    await waitFor(`return !${shown('.data-source-picker')}`)
    await waitFor(`return ${shown('.data-panel-edit tr[data-row="1"]')}.querySelector('[data-role="followed"]')?.textContent === 'D-100'`)
    await clickOn('[data-command="data-edit-done"]')
    await waitFor(`return !${shown('.data-panel-edit')}`)
    const props = await inEditor(driver, tableProps)
    assert.deepEqual(props.map((p) => [p.name, p.type, p.source]), [['明细', 'table', ''], ['零件号', 'text', 'self::doc / 零件号']])
    assert.deepEqual(JSON.parse(props[0].value), [{ 工序号: '30', 工序名称: '检验' }])
    assert.equal(props[1].value, 'D-100')
    assert.deepEqual(await panelRows(), ['明细1 行数据', '*零件号D-100'])
    const panel = await rectOf('.data-panel')
    assert.ok(inkedPixels(await shot('data-panel-followed.png'), panel) > 100, `the data tab is drawn: ${JSON.stringify(panel)}`)
  })

  test('a choice value is picked from its options, one at a time until 允许多选 allows several', async () => {
    const row = '.data-panel-edit tr[data-row="2"]'
    const choice = `${row} [data-role="choice"]`
    /** The options the open choice list offers, as shown. */
    const offered = () => js(driver, 'return [...document.querySelectorAll(".el-select-dropdown__item")].filter((e) => e.offsetParent).map((e) => e.textContent.trim())')
    const pick = async (option) => {
      await clickOn(choice)
      await waitFor(`return [...document.querySelectorAll('.el-select-dropdown__item')].some((e) => e.offsetParent && e.textContent.trim() === ${JSON.stringify(option)})`)
      await clickText(driver, '.el-select-dropdown__item', option)
    }
    const closeList = async () => {
      await exec('xdotool', ['key', 'Escape'], app.env)
      await waitFor('return ![...document.querySelectorAll(".el-select-dropdown")].some((e) => e.offsetParent)')
    }
    /** The chosen options the value box shows: its tags when several may be chosen, else its text. */
    const chosenShown = () => js(driver, `const box = ${shown('.data-panel-edit tr[data-row="2"] [data-role="choice"]')}
      const tags = [...box.querySelectorAll('.el-tag')].map((t) => t.textContent.trim())
      return tags.length > 0 ? tags : [box.querySelector('.el-select__selected-item:not(.is-hidden) span, .el-select__placeholder')?.textContent.trim() ?? '']`)

    await js(driver, 'document.querySelector("[data-command=\'data-edit\']").click()')
    await waitFor(`return ${shown(row)}`)
    // A new value of the type 选项 with three options, typed into the empty last row.
    await (await driver.findElement(By.css(`${row} input[placeholder="名称"]`))).sendKeys('检验方式')
    await clickOn(`${row} td:nth-child(2) .el-select`)
    await clickText(driver, '.el-select-dropdown__item', '选项')
    await waitFor(`return ${shown(`${row} textarea`)}`)
    await (await driver.findElement(By.css(`${row} textarea`))).sendKeys('目检', Key.RETURN, '量具', Key.RETURN, '探伤')

    await pick('量具')
    assert.deepEqual(await offered(), ['目检', '量具', '探伤'], 'the value is offered from the row\'s options')
    await waitFor('return ![...document.querySelectorAll(".el-select-dropdown")].some((e) => e.offsetParent)')
    await pick('探伤')
    await waitFor('return ![...document.querySelectorAll(".el-select-dropdown")].some((e) => e.offsetParent)')
    assert.deepEqual(await chosenShown(), ['探伤'], 'one option at a time: the second pick replaces the first')

    await clickOn(`${row} [data-role="multiple"]`)
    await waitFor(`return ${shown(`${row} [data-role="multiple"]`)}.classList.contains('is-checked')`)
    await pick('目检')
    await closeList()
    assert.deepEqual(await chosenShown(), ['探伤', '目检'], 'with 允许多选 a second option joins the first')
    await clickOn('[data-command="data-edit-done"]')
    await waitFor(`return !${shown('.data-panel-edit')}`)
    const props = await inEditor(driver, tableProps)
    assert.deepEqual(props.find((p) => p.name === '检验方式'), { name: '检验方式', type: 'option', value: '探伤,目检', source: '', options: ['目检', '量具', '探伤'], multiple: true })
    assert.deepEqual(await panelRows(), ['明细1 行数据', '*零件号D-100', '检验方式■目检 □量具 ■探伤'])
  })

  test('saved, closed and reopened, the table\'s data, its source and the preset are kept', async () => {
    const tab = await js(driver, 'const r = document.querySelector(".doc-tab").getBoundingClientRect(); return { x: Math.round(r.left + 30), y: Math.round(r.top + r.height / 2) }')
    const before = fs.statSync(fixturePath).mtimeMs
    await exec('xdotool', ['mousemove', ...screen(tab), 'click', '3'], app.env)
    await waitFor('return [...document.querySelectorAll(".tab-menu li")].some((li) => li.offsetParent && li.textContent.trim() === "保存")')
    await js(driver, '[...document.querySelectorAll(".tab-menu li")].find((li) => li.offsetParent && li.textContent.trim() === "保存").click()')
    await driver.wait(() => fs.statSync(fixturePath).mtimeMs > before, 15000, 'the file is written')
    await waitFor('return !document.querySelector(".doc-tab .doc-tab-dirty")')
    await js(driver, 'document.querySelector(".doc-tab-close").click()')
    await waitFor('return !document.querySelector(".doc-tab") && document.querySelector(".recent-row")')
    await js(driver, 'document.querySelector(".recent-row").click()')
    await waitFor('return document.querySelectorAll(".paper canvas").length > 0', 20000)
    await sleep(800)
    const props = await inEditor(driver, tableProps)
    assert.deepEqual(props.map((p) => [p.name, p.value, p.source]), [['明细', props[0].value, ''], ['零件号', 'D-100', 'self::doc / 零件号'], ['检验方式', '探伤,目检', '']])
    assert.deepEqual([props[2].options, props[2].multiple], [['目检', '量具', '探伤'], true])
    assert.deepEqual(JSON.parse(props[0].value), [{ 工序号: '30', 工序名称: '检验' }])
    await showTableData()
    assert.deepEqual(await panelRows(), ['明细1 行数据', '*零件号D-100', '检验方式■目检 □量具 ■探伤'])
    await shot('data-panel-reopened.png')

    await openAttrDialog()
    assert.match(await js(driver, `return ${attrRow('工序清单')}.querySelector('.doc-attr-preset').textContent`), /2 行数据/)
    const row = await js(driver, `const r = ${attrRow('工序清单')}.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }`)
    assert.ok(inkedPixels(await shot('data-panel-preset-kept.png'), row) > 50, `the preset row is drawn: ${JSON.stringify(row)}`)
    await closeShownDialog('.doc-attrs-dialog')
  })
})
