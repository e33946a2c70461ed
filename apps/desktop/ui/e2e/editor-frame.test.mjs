// The editor's frame against the real tarnvale: the ribbon with its tabs following the selection,
// the split panes, text formatting of Chinese text that survives saving and reopening, copy and
// paste of a block with one undo step, Ctrl+S, and every File-tab command as the desktop ends it.
// Typing in place is not driven here: the fixture text and the selections go through the editor's
// own context (found on the mounted editor), the keys and buttons through the real window.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { By, Key } from 'selenium-webdriver'
import { acceptThemeChoice, openBlankDocument, decodePng, hex, hostCall, makeXdgFolders, saveScreenshot, sleep, startApp, clickText, SHOWN_EDITOR_CONTEXT } from './helper.mjs'

const xdg = makeXdgFolders()
const docPath = path.join(xdg.root, '工艺', '框架工艺.tv')
const saveAsPath = path.join(xdg.root, '工艺', '另存.tv')
const exportPath = path.join(xdg.root, '工艺', '导出.tv')
fs.mkdirSync(path.dirname(docPath), { recursive: true })
const presets = JSON.stringify([docPath, saveAsPath, exportPath])

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script)

/** Defines `ed`: the context of the editor that is shown (the one providing the editor key). */
const EDITOR = SHOWN_EDITOR_CONTEXT
const onEditor = (driver, body, ...args) => js(driver, `${EDITOR}\n${body}`, ...args)

const messages = (driver) => js(driver, 'return [...document.querySelectorAll(".el-message")].map((m) => m.innerText.trim())')
const waitMessage = (driver, text) =>
  driver.wait(async () => (await messages(driver)).some((m) => m.includes(text)), 10000, `message ${text}`)
const shownTabs = (driver) => js(driver, 'return [...document.querySelectorAll(".ce-ribbon__tab")].filter((t) => t.offsetParent).map((t) => t.textContent.trim())')
const activeTab = (driver) => js(driver, 'return document.querySelector(".ce-ribbon__tab.is-active")?.textContent.trim()')

async function chord(driver, key, shift = false) {
  let a = driver.actions().keyDown(Key.CONTROL)
  if (shift) a = a.keyDown(Key.SHIFT)
  a = a.sendKeys(key)
  if (shift) a = a.keyUp(Key.SHIFT)
  await a.keyUp(Key.CONTROL).perform()
}

describe('tarnvale editor frame', () => {
  let app
  let driver

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: presets } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    await acceptThemeChoice(driver)
    await openBlankDocument(driver)
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('the ribbon and the three panes are laid out, and the screenshot shows the tab labels', async () => {
    assert.deepEqual(await shownTabs(driver), ['文件', '开始', '插入', '排列', '视图'])
    assert.equal(await activeTab(driver), '开始')
    assert.equal(await js(driver, 'return document.querySelector(".ce-ribbon__title").textContent.trim()'), '未命名工艺规程')
    const widths = await js(driver, `return ['.ce-nav', '.ce-canvas-pane', '.ce-props'].map((s) => Math.round(document.querySelector(s).getBoundingClientRect().width))`)
    assert.equal(widths[0], 240)
    assert.ok(widths[1] >= 320, String(widths))
    assert.equal(widths[2], 300)
    const logo = await js(driver, 'const i = document.querySelector(".brand-logo"); return { done: i.complete, w: i.naturalWidth, src: i.getAttribute("src") }')
    assert.ok(logo.done && logo.w > 0, `the title bar logo loads: ${JSON.stringify(logo)}`)

    await sleep(400)
    const base64 = await driver.takeScreenshot()
    saveScreenshot('editor-frame-ribbon.png', base64)
    const shot = decodePng(Buffer.from(base64, 'base64'))
    const ribbon = await js(driver, 'const r = document.querySelector(".ce-ribbon").getBoundingClientRect(); return { top: r.top, bottom: r.bottom, left: r.left, right: r.right }')
    const tabs = await js(driver, 'return [...document.querySelectorAll(".ce-ribbon__tab")].map((t) => { const r = t.getBoundingClientRect(); return { label: t.textContent.trim(), x: r.left, y: r.top, w: r.width, h: r.height } })')
    const background = hex(shot.pixel(Math.round(ribbon.right - 300), Math.round(ribbon.top + 60)))
    for (const tab of tabs) {
      assert.ok(tab.y >= ribbon.top && tab.y + tab.h <= ribbon.bottom && tab.x >= ribbon.left && tab.x + tab.w <= ribbon.right, `${tab.label} inside the ribbon`)
      let inked = 0
      for (let x = Math.ceil(tab.x + 2); x < tab.x + tab.w - 2; x++) {
        for (let y = Math.ceil(tab.y + 4); y < tab.y + tab.h - 4; y++) if (hex(shot.pixel(x, y)) !== background) inked++
      }
      assert.ok(inked > 20, `the label ${tab.label} is drawn (${inked} pixels)`)
    }
  })

  test('the ribbon shows the tabs the selection asks for', async () => {
    await onEditor(driver, 'ed.addBlock("table", { rows: 2, cols: 2 })')
    await driver.wait(async () => (await shownTabs(driver)).includes('表格'), 5000)
    await (await driver.findElement(By.css('.ce-ribbon__tab[data-tab="table"]'))).click()
    assert.equal(await activeTab(driver), '表格')
    await onEditor(driver, 'ed.addBlock("text"); ed.patchSelected({ text: "工艺规程编制说明" })')
    await driver.wait(async () => !(await shownTabs(driver)).includes('表格'), 5000)
    assert.equal(await activeTab(driver), '开始')
  })

  test('bold, size and colour on Chinese text survive Ctrl+S and reopening', async () => {
    await onEditor(driver, 'ed.toggleTextStyle("bold"); ed.patchTextStyle({ fontSize: 16, color: "#c00000" })')
    await waitFor(driver, 'return document.querySelector(".ce-ribbon__dirty")')
    await js(driver, 'document.activeElement?.blur()')
    await chord(driver, 's')
    await driver.wait(() => fs.existsSync(docPath), 15000, 'Ctrl+S writes the file')
    await waitFor(driver, 'return !document.querySelector(".ce-ribbon__dirty")')

    await (await driver.findElement(By.css('.doc-tab-close'))).click()
    await waitFor(driver, 'return !document.querySelector(".doc-tab") && document.querySelector(".recent-row")')
    await (await driver.findElement(By.css('.recent-row'))).click()
    await waitFor(driver, 'return document.querySelector(".ce-ribbon") && document.querySelectorAll(".paper canvas").length > 0')
    const block = await onEditor(driver, 'const b = ed.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.kind === "text"); return b && { text: b.text, bold: b.bold, fontSize: b.fontSize, color: b.color }')
    assert.deepEqual(block, { text: '工艺规程编制说明', bold: true, fontSize: 16, color: '#c00000' })
  })

  test('a copied block pastes with a new id 5 mm right and below, and one undo removes it', async () => {
    const original = await onEditor(driver, `
      const b = ed.doc.value.pages[0].blocks.find((b) => b.kind === 'text')
      ed.selectBlockById(0, b.id)
      return { id: b.id, x: b.x, y: b.y, count: ed.doc.value.pages[0].blocks.length }`)
    await js(driver, 'document.activeElement?.blur()')
    await chord(driver, 'c')
    await waitMessage(driver, '已复制块')
    await chord(driver, 'v')
    const count = () => onEditor(driver, 'return ed.doc.value.pages[0].blocks.length')
    await driver.wait(async () => (await count()) === original.count + 1, 5000, 'the paste adds one block')
    const pasted = await onEditor(driver, 'const b = ed.doc.value.pages[0].blocks.at(-1); return { id: b.id, x: b.x, y: b.y, text: b.text, selected: ed.selectedIds.value }')
    assert.notEqual(pasted.id, original.id)
    assert.equal(pasted.text, '工艺规程编制说明')
    assert.equal(Math.round((pasted.x - original.x) * 10) / 10, 5)
    assert.equal(Math.round((pasted.y - original.y) * 10) / 10, 5)
    assert.deepEqual(pasted.selected, [pasted.id])
    await chord(driver, 'z')
    await driver.wait(async () => (await count()) === original.count, 5000, 'one undo removes the pasted block')
  })

  test('each File-tab command ends as the desktop has it', async () => {
    await (await driver.findElement(By.css('.ce-ribbon__tab[data-tab="file"]'))).click()
    await waitFor(driver, 'return document.querySelector(".ce-ribbon__panel[data-panel=file] [data-command=save]")')
    const disabled = await js(driver, 'return ["archive", "applySign"].map((c) => document.querySelector(`[data-command=${c}]`)?.getAttribute("aria-disabled"))')
    assert.deepEqual(disabled, ['true', 'true'])
    // A message of the previous command may still lie over the ribbon: the click waits until it has moved away.
    const button = async (command) => {
      const target = await driver.findElement(By.css(`.ce-ribbon__panel [data-command=${command}]`))
      await driver.wait(async () => {
        try {
          await target.click()
          return true
        } catch (error) {
          if (error.name === 'ElementClickInterceptedError') return false
          throw error
        }
      }, 10000, `the ${command} button can be clicked`)
    }

    // 另存为 runs the tab's save-as: the document goes to the file the dialog names.
    await button('saveAs')
    await driver.wait(() => fs.existsSync(saveAsPath), 15000, 'save-as writes the chosen file')
    // 打印 opens the native print dialog, which a test cannot drive: print.test.mjs prints through
    // the print answers instead.
    await button('exportPackage')
    await clickText(driver, '.el-message-box button', '导出')
    await driver.wait(() => fs.existsSync(exportPath), 15000, 'export writes the chosen file')
    await button('archive')
    await button('save')
    await driver.wait(async () => (await messages(driver)).some((m) => m === '已保存。' || m === '没有需要保存的变更。'), 10000, 'save reports')
    await button('copyPassCode')
    await waitMessage(driver, '动态口令已复制')
    const clip = await hostCall(driver, 'clipboard:read_text')
    assert.ok(clip.ok && String(clip.value).startsWith('TV1-'), JSON.stringify(clip))
  })
})
