// Updates and About against the real tarnvale: the "更多" menu runs a check on request against a local
// HTTPS server (its self-signed certificate made here and trusted through the test-only CA setting,
// which still verifies) and reports "no update"; a failing server is reported from the About dialog's
// own link; About shows the product and the program's version.
import assert from 'node:assert/strict'
import { execFileSync } from 'node:child_process'
import fs from 'node:fs'
import https from 'node:https'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { By } from 'selenium-webdriver'
import { acceptThemeChoice, hostCall, makeXdgFolders, startApp, clickText } from './helper.mjs'

const xdg = makeXdgFolders()
const certFile = path.join(xdg.root, 'cert.pem')
const keyFile = path.join(xdg.root, 'key.pem')
execFileSync('openssl', ['req', '-x509', '-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:prime256v1', '-nodes',
  '-days', '2', '-subj', '/CN=127.0.0.1', '-addext', 'subjectAltName=IP:127.0.0.1', '-keyout', keyFile, '-out', certFile],
  { stdio: 'ignore' })

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000) => driver.wait(async () => Boolean(await js(driver, script)), timeout)

// A message lives three seconds: under load a poll may come only after it has gone. The page keeps a
// record of every message it showed, started before the action that shows one.
const recordMessages = (driver) =>
  js(driver, `
    const seen = (window.__shownMessages = [])
    const note = (m) => seen.push(m.className.match(/el-message--(\\w+)/)?.[1] + " " + m.textContent.trim())
    window.__messageRecorder?.disconnect()
    window.__messageRecorder = new MutationObserver((changes) => {
      for (const change of changes)
        for (const node of change.addedNodes)
          if (node.nodeType === 1) [node, ...node.querySelectorAll(".el-message")].filter((e) => e.matches(".el-message")).forEach(note)
    })
    window.__messageRecorder.observe(document.body, { childList: true, subtree: true })`)
const shownMessages = (driver) => js(driver, 'return window.__shownMessages')

describe('updates and About', () => {
  let app
  let driver
  let server
  let requests = []
  let answer = { status: 200, body: '' }
  let version = ''

  before(async () => {
    server = https.createServer({ cert: fs.readFileSync(certFile), key: fs.readFileSync(keyFile) }, (req, res) => {
      requests.push(req.url)
      res.writeHead(answer.status, { 'Content-Type': 'application/json' })
      res.end(answer.body)
    })
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve))
    const manifestUrl = `https://127.0.0.1:${server.address().port}/tarnvale/latest.json`
    app = await startApp({
      xdg,
      env: { TARNVALE_TEST_UPDATE_MANIFEST_URL: manifestUrl, TARNVALE_TEST_UPDATE_CA_FILE: certFile },
    })
    driver = app.driver
    await acceptThemeChoice(driver)
    const info = await hostCall(driver, 'app:info')
    assert.equal(info.ok, true)
    version = info.value.version
    assert.match(version, /^\d+\.\d+\.\d+/)
  })
  after(async () => {
    await app?.close()
    server?.close()
    xdg.remove()
  })

  test('the "更多" menu holds the attribute list, the update check and About, and the check reports no update', async () => {
    answer = { status: 200, body: JSON.stringify({ version, url: 'https://127.0.0.1/none.zip', signature: 'x' }) }
    requests = []
    await (await driver.findElement(By.css('.title-bar button[title="更多"]'))).click()
    await waitFor(driver, 'return [...document.querySelectorAll(".el-dropdown-menu__item")].some((e) => e.offsetParent && e.textContent.trim() === "检查更新")')
    const entries = await js(driver,
      'return [...document.querySelectorAll(".el-dropdown-menu__item")].filter((e) => e.offsetParent).map((e) => e.textContent.trim())')
    assert.deepEqual(entries, ['全局文档属性', '检查更新', '关于软件'])
    await recordMessages(driver)
    await clickText(driver, '.el-dropdown-menu__item', '检查更新')
    await driver.wait(async () => (await shownMessages(driver)).includes('success 已是最新版本'), 15000)
    assert.deepEqual(requests, ['/tarnvale/latest.json'])
    await waitFor(driver, 'return !document.querySelector(".el-loading-mask")')
  })

  test('About shows the product and its version; its own link reports a failing check', async () => {
    await (await driver.findElement(By.css('.title-bar button[title="更多"]'))).click()
    await clickText(driver, '.el-dropdown-menu__item', '关于软件')
    await waitFor(driver, 'return document.querySelector(".about-dialog")?.offsetParent != null')
    await driver.wait(async () => (await js(driver, 'return document.querySelector(".about-badge").textContent')) === `v${version}`, 10000)
    const text = await js(driver, 'return document.querySelector(".about-dialog").textContent')
    assert.match(text, /关于 Tarnvale/)
    assert.match(text, /Tarnvale 工艺规程编制工具/)
    assert.match(text, new RegExp(`版本号\\s*v${version.replaceAll('.', '\\.')}`))

    answer = { status: 404, body: 'gone' }
    requests = []
    await recordMessages(driver)
    await clickText(driver, '.about-dialog .el-link', '检查更新')
    const port = server.address().port
    const expected = `error 检查更新失败：无法获取更新清单：服务器 127.0.0.1:${port} 返回 404 Not Found`
    await driver.wait(async () => (await shownMessages(driver)).includes(expected), 15000,
      `no message "${expected}"`)
    assert.deepEqual(requests, ['/tarnvale/latest.json'])
  })
})
