// Tabs moving between windows, a second start with a document, reference drawings surviving a re-save
// and the library commands on the desktop, against the real tarnvale under Xvfb and openbox. Tabs are
// dragged with the real pointer (xdotool), so the web view's own drag and drop runs.
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { acceptThemeChoice, appPath, clickText, exec, hostCall, makeXdgFolders, sleep, startApp, SHOWN_EDITOR_CONTEXT } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const SCREEN = { width: 1600, height: 1000 }

// The page gets the file service's writer, to make a document file with a snapshot, and the envelope.
const pageEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { invoke } from './src/host/index.ts'
window.__handoffRoad = { desktopFiles, normaliseDocument, invoke }
`

/** Defines `ed`: the context of the editor shown in this window. */
const EDITOR = SHOWN_EDITOR_CONTEXT

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const onEditor = (driver, body, ...args) => js(driver, `${EDITOR}\n${body}`, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script)
const messages = (driver) => js(driver, 'return [...document.querySelectorAll(".el-message")].map((m) => m.innerText.trim())')
const waitMessage = (driver, text) =>
  driver.wait(async () => (await messages(driver)).some((m) => m.includes(text)), 10000, `message ${text}`)
const tabTitles = (driver) => js(driver, 'return [...document.querySelectorAll(".doc-tab-title")].map((t) => t.textContent)')
const value = async (driver, cmd, args) => {
  const answer = await hostCall(driver, cmd, args)
  assert.equal(answer.ok, true, `${cmd}: ${answer.error}`)
  return answer.value
}
/** Shows the File tab of the shown editor's ribbon and clicks one of its commands. */
async function fileCommand(driver, command) {
  await js(driver, `[...document.querySelectorAll('.ce-ribbon__tab[data-tab="file"]')].find((t) => t.offsetParent).click()`)
  const button = `[...document.querySelectorAll('[data-command="${command}"]')].find((b) => b.offsetParent)`
  await waitFor(driver, `return ${button}`)
  await js(driver, `${button}.click()`)
}

/** Every text of the shown editor's blocks. */
const blockTexts = (driver) => onEditor(driver, 'return ed.doc.value.pages.flatMap((s) => s.blocks.map((b) => b.text))')

async function switchToWindow(driver, matches) {
  let label = null
  await driver.wait(async () => {
    for (const handle of await driver.getAllWindowHandles()) {
      await driver.switchTo().window(handle)
      const own = await js(driver, 'return window.__TARNVALE__ && window.__TARNVALE__.label')
      if (typeof own === 'string' && matches(own)) {
        label = own
        return true
      }
    }
    return false
  }, 15000, 'window')
  return label
}

/** Drags the active tab of the current window with the real pointer and drops it at (x, y) on the screen. */
async function dragActiveTab(app, driver, to) {
  const origin = await value(driver, 'window:outer_position')
  const tab = await js(driver, 'const r = document.querySelector(".doc-tab.is-active").getBoundingClientRect(); return { x: Math.round(r.left + 30), y: Math.round(r.top + r.height / 2) }')
  const from = { x: origin.x + tab.x, y: origin.y + tab.y }
  await exec('xdotool', ['mousemove', String(from.x), String(from.y), 'mousedown', '1'], app.env)
  // A few small steps first, so the web view starts its drag, then on to the drop point.
  for (let i = 1; i <= 4; i++) {
    await exec('xdotool', ['mousemove', String(from.x + 4 * i), String(from.y + 3 * i)], app.env)
    await sleep(40)
  }
  for (let i = 1; i <= 16; i++) {
    await exec('xdotool', ['mousemove', String(Math.round(from.x + ((to.x - from.x) * i) / 16)), String(Math.round(from.y + ((to.y - from.y) * i) / 16))], app.env)
    await sleep(40)
  }
  await sleep(200)
  await exec('xdotool', ['mouseup', '1'], app.env)
}

describe('tab hand-off, second start and library commands on the desktop', () => {
  const xdg = makeXdgFolders()
  const folder = path.join(xdg.root, '规程')
  const docPath = path.join(folder, '引用图纸.tv')
  const DXF = '  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n5\n 21\n5\n  0\nENDSEC\n  0\nEOF\n'
  let app
  let driver
  let mainHandle
  let referenced
  let assetFolder

  const inPage = (body, ...args) =>
    js(driver, `const road = window.__handoffRoad; const args = arguments; return (async () => { ${body} })()`, ...args)

  /** The asset keys packed in a document file, read through the host. */
  const packedAssets = (file) =>
    inPage(
      `const opened = await road.invoke('open_document_file', { path: args[0], passwords: [await road.desktopFiles.savePassword()], storeAssets: false })
       return opened.assets`,
      file,
    )

  before(async () => {
    fs.mkdirSync(folder, { recursive: true })
    // The test writes the document before the page opens it: a path the host hands out to the test.
    app = await startApp({ xdg, ...SCREEN, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([docPath]) } })
    driver = app.driver
    mainHandle = await driver.getWindowHandle()
    await acceptThemeChoice(driver)
    await hostCall(driver, 'window:toggle_maximize')
    await driver.wait(async () => (await value(driver, 'window:is_maximized')) === false, 5000)
    await driver.executeScript(await bundlePageScript(pageEntry, await loadBuildSettings()))
    const { identifier } = await value(driver, 'app:info')
    assetFolder = path.join(xdg.env.XDG_DATA_HOME, identifier, 'assets')
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('`tarnvale x.tv` while running opens x.tv in the running window; its reference drawing survives saving again', async () => {
    referenced = await inPage(
      `const md5 = await road.invoke('asset_write', { data: new TextEncoder().encode(args[0]) })
       const doc = road.normaliseDocument({ title: '引用图纸', pages: [{ role: 'content', name: '内容', blocks: [
         { id: 'src', kind: 'text', layout: 'float', x: 20, y: 20, w: 80, h: 12, text: '来源块' },
         { id: 'ref', kind: 'text', layout: 'float', x: 20, y: 50, w: 80, h: 12, text: '引用块' },
       ] }] })
       const snapshot = {
         refs: { vars: {}, refs: { ref: { resolved: true, md5, name: '外购件.dxf', text: '' } } },
         shared: [{ scope: 'platform', orderId: 0, name: '平台', vars: [{ key: 'companyName', label: '企业名称', value: '甲厂' }] }],
       }
       await road.desktopFiles.writeDocumentFile(args[1], doc, 'doc', snapshot)
       return md5`,
      DXF,
      docPath,
    )
    assert.deepEqual(await packedAssets(docPath), [referenced])
    // Only the package holds the drawing now: opening must put it back and saving pack it again.
    fs.rmSync(path.join(assetFolder, referenced))

    const second = spawn(appPath, [docPath], { env: app.env, stdio: 'ignore' })
    assert.equal(await new Promise((resolve) => second.once('exit', resolve)), 0)
    await driver.wait(async () => (await tabTitles(driver)).includes('引用图纸'), 15000, 'the document opens in the running window')
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0')
    assert.equal(await js(driver, 'return document.querySelector(".doc-tab.is-active").title'), docPath)
    assert.equal(fs.existsSync(path.join(assetFolder, referenced)), true)

    const before = fs.statSync(docPath).mtimeMs
    await fileCommand(driver, 'save')
    await waitMessage(driver, '已保存')
    await driver.wait(() => fs.statSync(docPath).mtimeMs !== before, 5000)
    assert.ok((await packedAssets(docPath)).includes(referenced), 'the re-saved file still carries the reference drawing')
  })

  test('a tab dragged out of every window opens in a new document window with its unsaved edits', async () => {
    await onEditor(driver, 'ed.addBlock("text"); ed.patchSelected({ text: "拖出前的修改" })')
    await waitFor(driver, 'return document.querySelector(".doc-tab.is-active .doc-tab-dirty")')
    const mainOrigin = await value(driver, 'window:outer_position')
    const mainSize = await value(driver, 'window:outer_size')
    const outside = { x: SCREEN.width - 20, y: SCREEN.height - 15 }
    assert.ok(outside.x > mainOrigin.x + mainSize.width || outside.y > mainOrigin.y + mainSize.height, 'the drop point lies off the window')
    await dragActiveTab(app, driver, outside)

    await driver.wait(async () => !(await tabTitles(driver)).includes('引用图纸'), 10000, 'the source window lets the tab go')
    const label = await switchToWindow(driver, (l) => l.startsWith('doc-'))
    assert.match(label, /^doc-[0-9a-z]+$/)
    await driver.wait(async () => (await tabTitles(driver)).includes('引用图纸'), 15000, 'the new window shows the tab')
    await waitFor(driver, 'return document.querySelector(".doc-tab.is-active .doc-tab-dirty")')
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0')
    assert.ok((await blockTexts(driver)).includes('拖出前的修改'))
    assert.equal(await js(driver, 'return document.querySelector(".doc-tab.is-active").title'), docPath)
  })

  test('a tab dragged onto another window joins it with its unsaved edits, leaves the start page behind, and its save there clears the mark', async () => {
    // The document window sits 32 px inside main: main's right part is main alone.
    const mainId = await switchToWindow(driver, (l) => l === 'main')
    const main = { origin: await value(driver, 'window:outer_position'), size: await value(driver, 'window:outer_size') }
    assert.equal(mainId, 'main')
    await switchToWindow(driver, (l) => l.startsWith('doc-'))
    const doc = { origin: await value(driver, 'window:outer_position'), size: await value(driver, 'window:outer_size') }
    const target = { x: Math.round((doc.origin.x + doc.size.width + main.origin.x + main.size.width) / 2), y: main.origin.y + 400 }
    assert.ok(target.x > doc.origin.x + doc.size.width && target.x < main.origin.x + main.size.width)
    await dragActiveTab(app, driver, target)

    await waitFor(driver, 'return !document.querySelector(".doc-tab") && document.querySelector(".empty-state")', 10000)
    await driver.switchTo().window(mainHandle)
    await driver.wait(async () => (await tabTitles(driver)).includes('引用图纸'), 15000, 'main takes the tab')
    await waitFor(driver, 'return document.querySelector(".doc-tab.is-active .doc-tab-dirty")')
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0')
    assert.ok((await blockTexts(driver)).includes('拖出前的修改'))
    // Its editor here is new, and saving it is what clears the unsaved mark.
    const before = fs.statSync(docPath).mtimeMs
    await fileCommand(driver, 'save')
    await driver.wait(() => fs.statSync(docPath).mtimeMs !== before, 10000, 'the file is written')
    await waitFor(driver, 'return !document.querySelector(".doc-tab.is-active .doc-tab-dirty")')
  })

  // 另存为 saves to the file the dialog names: editor-frame.test.mjs and two-documents.test.mjs show it.
  test('archive, shared data and links end with their desktop outcomes', async () => {
    await js(driver, 'document.querySelectorAll(".el-message").forEach((m) => m.remove())')
    await onEditor(driver, 'ed.openArchive()')
    await waitMessage(driver, '当前环境不支持归档到零件工艺。')
    assert.equal(await js(driver, 'return [...document.querySelectorAll(".save-as-dialog, .archive-dialog")].filter((d) => d.offsetParent).length'), 0)

    // Shared data opens with the set stored in the opened package; 保存 does nothing on the desktop.
    await onEditor(driver, 'ed.openShared()')
    await waitFor(driver, 'return document.querySelector(".shared-data-dialog")?.offsetParent')
    assert.match(await js(driver, 'return document.querySelector(".shared-data-dialog .shared-scope").textContent'), /平台级（整个平台）/)
    assert.deepEqual(await js(driver, 'return [...document.querySelectorAll(".shared-data-dialog .shared-table input")].map((i) => i.value)'), ['companyName', '企业名称', '甲厂'])
    await clickText(driver, '.shared-data-dialog button', '保存')
    await sleep(400)
    assert.ok(await js(driver, 'return document.querySelector(".shared-data-dialog")?.offsetParent'), 'the dialog stays open')
    await clickText(driver, '.shared-data-dialog button', '取消')
    await waitFor(driver, 'return !document.querySelector(".shared-data-dialog")?.offsetParent')

    // Links: another document cannot be reached on the desktop; a block of this one can, and back.
    await onEditor(driver, 'ed.selectBlockById(0, "ref")')
    await onEditor(driver, 'return ed.jumpToBindSource("其它文档::src")')
    assert.deepEqual(await onEditor(driver, 'return [ed.selectedIds.value, ed.jumpBack.value]'), [['ref'], null])
    await onEditor(driver, 'return ed.jumpToBindSource("self::src")')
    assert.deepEqual(await onEditor(driver, 'return ed.selectedIds.value'), ['src'])
    await waitFor(driver, 'return document.querySelector(".ce-jump-back")?.offsetParent')
    await js(driver, 'document.querySelector(".ce-jump-back").click()')
    await waitFor(driver, 'return !document.querySelector(".ce-jump-back")')
    assert.deepEqual(await onEditor(driver, 'return ed.selectedIds.value'), ['ref'])

    // A template: its save as and archive have their own sentences.
    await js(driver, 'document.querySelectorAll(".el-message").forEach((m) => m.remove())')
    await js(driver, `document.querySelector('[title="返回起始页"]').click()`)
    await waitFor(driver, 'return document.querySelector(\'[data-action="newTemplate"]\')?.offsetParent')
    await js(driver, 'document.querySelector(\'[data-action="newTemplate"]\').click()')
    await driver.wait(async () => (await tabTitles(driver)).includes('未命名模板'), 10000)
    await waitFor(driver, 'return document.querySelector(".quon-design .ce-ribbon__tab")?.offsetParent')
    await onEditor(driver, 'ed.openArchive()')
    await waitMessage(driver, '模板不能归档到零件工艺，请先把模板插入到工艺规程里。')
  })
})
