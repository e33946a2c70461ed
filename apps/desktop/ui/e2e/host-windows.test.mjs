// Document windows, tab hand-off and the single instance, on the real tarnvale under Xvfb and openbox.
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { activeXWindow, appPath, exec, hostCall, sleep, startApp, xprop, xWindowOfLabel, processAlive } from './helper.mjs'

// Collects the host events of the given names in the current page.
const collect = (driver, events) =>
  driver.executeScript(
    `window.__got = [];
     window.__wanted = arguments[0];
     // The app itself listens to other host events (window geometry and state); keep only the named ones.
     if (!window.__collecting) window.addEventListener('tarnvale:event', (e) => {
       const got = JSON.parse(e.detail);
       if (window.__wanted.includes(got.event)) window.__got.push(got);
     });
     window.__collecting = true;
     const call = (cmd, args) => window.webkit.messageHandlers.host.postMessage(JSON.stringify({ cmd, args })).then(JSON.parse);
     return Promise.all(arguments[0].map((event) => call('event:listen', { event })));`,
    events,
  )
const received = (driver) => driver.executeScript('return window.__got')

async function switchToLabel(driver, label) {
  let found = null
  await driver.wait(async () => {
    for (const handle of await driver.getAllWindowHandles()) {
      await driver.switchTo().window(handle)
      if ((await driver.executeScript('return window.__TARNVALE__ && window.__TARNVALE__.label')) === label) {
        found = handle
        return true
      }
    }
    return false
  }, 10000)
  return found
}


describe('document windows, hand-off and single instance', () => {
  let app
  let driver
  let mainHandle
  before(async () => {
    app = await startApp({ width: 1600, height: 1000 })
    driver = app.driver
    mainHandle = await driver.getWindowHandle()
  })
  after(() => app?.close())

  test('open_doc_window opens doc-<token> 32 logical pixels from the caller, 1200 x 820, frameless', async () => {
    await hostCall(driver, 'window:toggle_maximize')
    await driver.wait(async () => (await hostCall(driver, 'window:is_maximized')).value === false, 5000)
    const caller = (await hostCall(driver, 'window:outer_position')).value
    const payload = JSON.stringify({ title: '甲', kind: 'doc', doc: { title: '甲' } })
    const answer = await hostCall(driver, 'open_doc_window', { token: 'tokA', title: '工艺规程 甲', payload })
    assert.deepEqual(answer, { ok: true, value: null })

    const id = await driver.wait(() => xWindowOfLabel(app.env, 'doc-tokA'), 5000)
    const geometry = await exec('xwininfo', ['-id', id], app.env)
    assert.match(geometry, /Width: 1200\n\s*Height: 820/)
    assert.match(geometry, new RegExp(`Absolute upper-left X:\\s+${caller.x + 32}\\n\\s*Absolute upper-left Y:\\s+${caller.y + 32}\\n`))
    assert.match(await xprop(app.env, id, 'WM_NORMAL_HINTS'), /minimum size: 900 by 600/)
    assert.match(await xprop(app.env, id, '_NET_FRAME_EXTENTS'), /= 0, 0, 0, 0/)
    assert.match(await xprop(app.env, id, 'WM_NAME'), /工艺规程 甲/)

    await switchToLabel(driver, 'doc-tokA')
    assert.equal(await driver.getCurrentUrl(), 'tarnvale://localhost/index.html')
    // Same permissions as main, and its payload was waiting for it: the window's own page took it
    // as it booted, and the host hands it out only once.
    assert.deepEqual(await hostCall(driver, 'window:is_maximized'), { ok: true, value: false })
    await driver.wait(async () => (await driver.executeScript('return document.querySelector(".doc-tab-title")?.textContent')) === '甲', 15000)
    assert.deepEqual(await hostCall(driver, 'take_handoff', { token: 'tokA' }), { ok: true, value: null })
    await driver.switchTo().window(mainHandle)
    // The window under the real cursor: the caller wins where both are, edges count, off both is null.
    const doc = { x: caller.x + 32, y: caller.y + 32 }
    const main = (await hostCall(driver, 'window:outer_size')).value
    for (const [x, y, prefer, expected] of [
      [doc.x + 100, doc.y + 100, 'main', 'main'],
      [doc.x + 100, doc.y + 100, 'doc-tokA', 'doc-tokA'],
      [caller.x + 5, caller.y + 5, 'doc-tokA', 'main'],
      [doc.x + 1200, doc.y + 820, 'doc-tokA', 'doc-tokA'],
      [caller.x + main.width + 20, caller.y + main.height + 20, 'main', null],
    ]) {
      await exec('xdotool', ['mousemove', String(x), String(y)], app.env)
      assert.deepEqual(await hostCall(driver, 'cursor_window', { prefer }), { ok: true, value: expected }, `${x},${y} ${prefer}`)
    }
    // The label is taken while that window is open.
    const again = await hostCall(driver, 'open_doc_window', { token: 'tokA', title: 'x', payload: 'y' })
    assert.equal(again.ok, false)
    assert.match(again.error, /^新建窗口失败：./)
    assert.deepEqual(await hostCall(driver, 'take_handoff', { token: 'tokA' }), { ok: true, value: null })
  })

  test('merge_tab_into_window brings the target to the front and it takes the payload once', async () => {
    await collect(driver, ['merge-tab', 'open-file'])
    await switchToLabel(driver, 'doc-tokA')
    // The new document window has the focus, so bringing main forward can be seen.
    const docId = await xWindowOfLabel(app.env, 'doc-tokA')
    await driver.wait(async () => (await activeXWindow(app.env)) === docId, 5000)
    await collect(driver, ['merge-tab', 'open-file'])
    const answer = await hostCall(driver, 'merge_tab_into_window', { label: 'main', token: 'm-1', payload: JSON.stringify({ title: '乙', doc: { title: '乙' } }) })
    assert.deepEqual(answer, { ok: true, value: null })
    assert.deepEqual(await hostCall(driver, 'merge_tab_into_window', { label: 'doc-closed', token: 'm-2', payload: 'P' }), {
      ok: false,
      error: '目标窗口已关闭',
    })
    assert.deepEqual(await received(driver), [])

    const mainId = await xWindowOfLabel(app.env, 'main')
    await driver.wait(async () => (await activeXWindow(app.env)) === mainId, 5000)
    await driver.switchTo().window(mainHandle)
    assert.deepEqual(await received(driver), [{ event: 'merge-tab', payload: { target: 'main', token: 'm-1' } }])
    // Main's page answered the event by taking the payload; it is handed out once.
    await driver.wait(async () => (await driver.executeScript('return [...document.querySelectorAll(".doc-tab-title")].map((t) => t.textContent)')).includes('乙'), 15000)
    assert.deepEqual(await hostCall(driver, 'take_handoff', { token: 'm-1' }), { ok: true, value: null })
  })

  test('a second start raises main, which alone receives open-file with the absolute path', async () => {
    await collect(driver, ['open-file'])
    await hostCall(driver, 'window:minimize')
    const mainId = await xWindowOfLabel(app.env, 'main')
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvale-second-'))
    fs.mkdirSync(path.join(folder, 'rel'))
    fs.writeFileSync(path.join(folder, 'rel', 'doc.tv'), 'x')
    try {
      const second = spawn(appPath, ['rel/doc.tv'], { cwd: folder, env: app.env, stdio: 'ignore' })
      const code = await new Promise((resolve) => second.once('exit', resolve))
      assert.equal(code, 0)
      await driver.wait(async () => (await received(driver)).length > 0, 5000)
      assert.deepEqual(await received(driver), [
        { event: 'open-file', payload: { path: path.join(folder, 'rel', 'doc.tv'), target: 'main' } },
      ])
      await driver.wait(async () => !/_NET_WM_STATE_HIDDEN/.test(await xprop(app.env, mainId, '_NET_WM_STATE')), 5000)
      await driver.wait(async () => (await activeXWindow(app.env)) === mainId, 5000)
      assert.deepEqual(await hostCall(driver, 'window:is_minimized'), { ok: true, value: false })
      await switchToLabel(driver, 'doc-tokA')
      assert.deepEqual(await received(driver), [])
      await driver.switchTo().window(mainHandle)
    } finally {
      fs.rmSync(folder, { recursive: true, force: true })
    }
  })

  test('the process ends when the last window has closed', async () => {
    const mainId = await xWindowOfLabel(app.env, 'main')
    const pid = Number((await xprop(app.env, mainId, '_NET_WM_PID')).match(/= (\d+)/)[1])
    const alive = () => processAlive(pid)
    assert.ok(alive())
    await switchToLabel(driver, 'doc-tokA')
    // The page may be gone before its answer arrives.
    await hostCall(driver, 'window:destroy').catch(() => {})
    await driver.switchTo().window(mainHandle)
    await driver.wait(async () => !(await xWindowOfLabel(app.env, 'doc-tokA')), 5000)
    assert.ok(alive(), 'main is still open')
    await hostCall(driver, 'window:destroy').catch(() => {})
    for (let i = 0; i < 100 && alive(); i++) await sleep(50)
    assert.equal(alive(), false)
  })
})
