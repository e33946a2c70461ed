// The file commands in the real tarnvale take only paths the host handed out. A document opened through
// the open dialog stays in the recent list and opens from it after a restart; a path that a script wrote
// into the recent list (a key file the user never chose) is refused with the host's sentence, and its
// bytes never reach the page. Two app starts.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { acceptThemeChoice, clickText, hostCall, makeXdgFolders, sleep, startApp } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const docPath = path.join(xdg.root, '规程', '最近文件.tv')
const secretPath = path.join(xdg.root, '.ssh', 'id_ed25519')
const REFUSED = '读取文件失败：这个路径不是在文件对话框中选择的，也不是随程序启动打开的，已拒绝访问'

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
window.__pathsFixture = { desktopFiles, normaliseDocument }
`

const SHOWN_BOX = 'return [...document.querySelectorAll(".el-message-box")].some((b) => b.offsetParent !== null)'
const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script)
const clickRecent = (driver, file) =>
  js(driver, 'const row = [...document.querySelectorAll(".recent-row")].find((r) => r.title === arguments[0]); row.click(); return !!row', file)

describe('file commands take only the paths the host handed out', () => {
  let app
  let driver

  before(async () => {
    fs.mkdirSync(path.dirname(docPath), { recursive: true })
    fs.mkdirSync(path.dirname(secretPath), { recursive: true })
    fs.writeFileSync(secretPath, '-----BEGIN OPENSSH PRIVATE KEY-----\n')
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([docPath]) } })
    driver = app.driver
    await acceptThemeChoice(driver)
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('a document opened through the dialog and a path script planted both sit in the recent list', async () => {
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const f = window.__pathsFixture
      const doc = f.normaliseDocument({ title: '最近文件', pages: [{ role: 'content', name: '内容', blocks: [
        { id: 't', kind: 'text', layout: 'float', x: 20, y: 20, w: 80, h: 12, text: '<p>重启后再打开</p>' },
      ] }] })
      return f.desktopFiles.writeDocumentFile(arguments[0], doc, 'doc', null).then(() => null, (e) => String(e))`, docPath)
    assert.equal(written, null)
    await js(driver, 'document.querySelector("[data-action=openDoc]").click()')
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0', 20000)
    assert.equal(await js(driver, 'return document.querySelector(".doc-tab.is-active").title'), docPath)
    await js(driver, 'document.querySelector(".doc-tab-close").click()')
    await sleep(400)
    // A freshly opened document may count as changed once laid out; it is closed without saving.
    if (await js(driver, SHOWN_BOX)) await clickText(driver, '.el-message-box button', '不保存')
    await waitFor(driver, 'return !document.querySelector(".doc-tab") && document.querySelector(".recent-row")')

    // What a script running in the page could do: put any path into the list the start page shows.
    const { identifier } = (await hostCall(driver, 'app:info')).value
    await js(driver, `
      const key = arguments[0] + '.desktop.recent'
      const list = JSON.parse(localStorage.getItem(key) || '[]')
      localStorage.setItem(key, JSON.stringify([{ path: arguments[1], title: '密钥', at: Date.now() }, ...list]))`,
    identifier, secretPath)
    assert.deepEqual(await hostCall(driver, 'read_file_bytes', { path: secretPath }), { ok: false, error: REFUSED })
    // Nor can the file be stored as an asset, to be read back by its key.
    assert.deepEqual(await hostCall(driver, 'asset_import', { path: secretPath }), { ok: false, error: REFUSED })
  })

  test('after a restart the planted path is refused and the chosen document opens from the list', async () => {
    await app.close()
    app = await startApp({ xdg })
    driver = app.driver
    await waitFor(driver, 'return document.querySelectorAll(".recent-row").length === 2', 30000)

    assert.equal(await clickRecent(driver, secretPath), true)
    await waitFor(driver, `return [...document.querySelectorAll(".el-message--error")].some((m) => m.textContent.includes(${JSON.stringify(REFUSED)}))`)
    assert.equal(await js(driver, 'return document.querySelectorAll(".doc-tab").length'), 0, 'nothing opened')
    assert.deepEqual(await hostCall(driver, 'read_file_bytes', { path: secretPath }), { ok: false, error: REFUSED })

    assert.equal(await clickRecent(driver, docPath), true)
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0', 20000)
    assert.equal(await js(driver, 'return document.querySelector(".doc-tab.is-active").title'), docPath)
  })
})
