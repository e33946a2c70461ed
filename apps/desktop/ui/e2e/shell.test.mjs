// The app shell against the real tarnvale: first-run theme choice that survives a restart, the
// start page, a new process document on the page canvas with rulers and zoom, saving it as ".tv"
// through the native save dialog (preset answer), reopening it from the recent list, the
// unsaved-changes question on closing the window, and the frameless window's buttons, drag area and
// resize zones.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { By } from 'selenium-webdriver'
import { decodePng, exec, hex, hostCall, makeXdgFolders, saveScreenshot, sleep, startApp, clickText } from './helper.mjs'

const xdg = makeXdgFolders()
const savedPath = path.join(xdg.root, '工艺', '底座工艺.tv')
fs.mkdirSync(path.dirname(savedPath), { recursive: true })
const presets = JSON.stringify([savedPath])

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout)
const value = async (driver, cmd, args) => {
  const answer = await hostCall(driver, cmd, args)
  assert.equal(answer.ok, true, `${cmd}: ${answer.error}`)
  return answer.value
}

async function screenshot(driver, name) {
  const base64 = await driver.takeScreenshot()
  saveScreenshot(name, base64)
  return decodePng(Buffer.from(base64, 'base64'))
}

/**
 * The colours (hex) the screen shows at `points` ({x, y, want}), once they are the wanted ones or 5 s
 * have passed: a loaded machine may paint a change a good while after the page has made it.
 */
async function paintedColours(driver, name, points) {
  let shown = []
  await driver
    .wait(async () => {
      const shot = await screenshot(driver, name)
      shown = points.map(({ x, y }) => hex(shot.pixel(x, y)))
      return points.every(({ want }, i) => shown[i] === want)
    }, 5000)
    .catch(() => {})
  return shown
}

// Set (in the capture phase, before the page's own handlers) by the next press in the page. Either
// event: a press cancelled at pointerdown sends no mousedown, and while the page still believes a
// button held (its release went to the window manager) a press sends only mousedown.
const WATCH_PRESS = `window.__pressed = false
  for (const type of ['pointerdown', 'mousedown']) addEventListener(type, () => (window.__pressed = true), { capture: true, once: true })`

/**
 * Moves the real pointer to the screen point (x, y) and, once the page shows it there (`hovered`, a
 * script), presses the left button and waits until the page has handled the press and the host has
 * answered whatever the press asked of it (calls are answered in order). Only then may the pointer
 * move on: moves sent earlier would reach the window manager or the page before the drag began.
 */
async function pressAt(driver, env, x, y, hovered) {
  await exec('xdotool', ['mousemove', String(x), String(y)], env)
  await driver.wait(async () => Boolean(await js(driver, hovered)), 5000, `the page does not show the pointer at ${x},${y}`)
  await js(driver, WATCH_PRESS)
  await exec('xdotool', ['mousedown', '1'], env)
  await driver.wait(async () => Boolean(await js(driver, 'return window.__pressed')), 5000, 'the page does not see the press')
  await hostCall(driver, 'window:is_visible')
}

/** The window's outer position and size once two readings 300 ms apart agree. */
async function settledGeometry(driver) {
  const read = async () => ({ ...(await value(driver, 'window:outer_position')), ...(await value(driver, 'window:outer_size')) })
  let last = await read()
  await driver.wait(async () => {
    await sleep(300)
    const now = await read()
    const same = JSON.stringify(now) === JSON.stringify(last)
    last = now
    return same
  }, 10000, 'the window keeps moving')
  return last
}

const NO_BOX = 'return ![...document.querySelectorAll(".el-message-box")].some((b) => b.offsetParent !== null)'

const rgbText = (text) => hex(text.match(/\d+/g).slice(0, 3).map(Number))

describe('tarnvale app shell', () => {
  let app
  let driver

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: presets } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('first start offers a theme; the start page shows', async () => {
    await waitFor(driver, 'return document.querySelector(".theme-chooser")')
    await clickText(driver, '.theme-chooser .el-radio-button', '深色')
    await clickText(driver, '.theme-chooser button', '使用这套配色')
    await waitFor(driver, 'return document.documentElement.classList.contains("dark") && document.querySelector(".theme-chooser")?.offsetParent === null')
    const texts = await js(driver, 'return document.querySelector(".empty-state").innerText')
    for (const t of ['开始编制工艺规程', '新建工艺规程', '新建工艺规程模板', '打开工艺规程文件', '打开工艺规程模板']) assert.ok(texts.includes(t), t)
    const bar = await js(driver, 'return getComputedStyle(document.querySelector(".title-bar")).backgroundColor')
    const page = await js(driver, 'return getComputedStyle(document.querySelector(".empty-state")).backgroundColor')
    const points = [{ x: 700, y: 20, want: rgbText(bar) }, { x: 20, y: 700, want: rgbText(page) }]
    assert.deepEqual(await paintedColours(driver, 'shell-start-page.png', points), points.map((p) => p.want))
  })

  test('新建 makes a process document whose page is painted, with rulers and zoom', async () => {
    await (await driver.findElement(By.css('[data-action="newDoc"]'))).click()
    await waitFor(driver, 'return document.querySelector(".el-message-box")')
    await clickText(driver, '.el-message-box button', '空白新建')
    await waitFor(driver, NO_BOX)
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0')
    assert.equal(await js(driver, 'return document.querySelector(".doc-tab-title").textContent'), '未命名工艺规程')
    const labels = await js(driver, 'return [...document.querySelectorAll(".ruler-h .tick-label")].map((e) => e.textContent)')
    assert.deepEqual(labels.slice(0, 3), ['20', '40', '60'])
    const paper = await js(driver, 'const r = document.querySelector(".paper").getBoundingClientRect(); return { x: r.left, y: r.top, w: r.width, h: r.height }')
    const bar = await js(driver, 'return getComputedStyle(document.querySelector(".title-bar")).backgroundColor')
    const points = [
      { x: Math.round(paper.x + paper.w / 2), y: Math.round(paper.y + 200), want: '#ffffff' },
      { x: 700, y: 20, want: rgbText(bar) },
    ]
    assert.deepEqual(await paintedColours(driver, 'shell-document.png', points), points.map((p) => p.want))

    // Ctrl+wheel zooms in steps of 10 % and keeps the point under the pointer.
    const anchor = await js(driver, `
      const area = document.querySelector('.doc-area').getBoundingClientRect()
      const x = area.left + 300, y = area.top + 200
      const before = { x: (x - area.left) / (96 / 25.4), y: (y - area.top) / (96 / 25.4) }
      document.querySelector('.canvas-scroller').dispatchEvent(new WheelEvent('wheel', { deltaY: -100, ctrlKey: true, clientX: x, clientY: y, bubbles: true, cancelable: true }))
      return { x, y, before }`)
    await waitFor(driver, 'return document.querySelector(".zoom-value").textContent.trim() === "110%"')
    await sleep(200)
    const after = await js(driver, `const a = document.querySelector('.doc-area').getBoundingClientRect();
      return { x: (arguments[0] - a.left) / (96 / 25.4 * 1.1), y: (arguments[1] - a.top) / (96 / 25.4 * 1.1) }`, anchor.x, anchor.y)
    // The page is taller than the view, so the vertical scroll keeps the point; horizontally the
    // page stays centred while it fits the view.
    assert.ok(Math.abs(after.y - anchor.before.y) < 1, JSON.stringify({ anchor, after }))
    await (await driver.findElement(By.css('.zoom-button[title="缩小"]'))).click()
    await waitFor(driver, 'return document.querySelector(".zoom-value").textContent.trim() === "100%"')
  })

  test('the document is saved as .tv, closed, and reopened from the recent list', async () => {
    // A real right click: the driver's own context click leaves WebKit believing the button is held.
    const tab = await js(driver, 'const r = document.querySelector(".doc-tab").getBoundingClientRect(); return { x: Math.round(r.left + 30), y: Math.round(r.top + r.height / 2) }')
    const origin = await value(driver, 'window:outer_position')
    await exec('xdotool', ['mousemove', String(origin.x + tab.x), String(origin.y + tab.y), 'click', '3'], app.env)
    await clickText(driver, '.tab-menu li', '另存为…')
    await driver.wait(() => fs.existsSync(savedPath), 15000)
    await waitFor(driver, 'return document.querySelector(".doc-tab-title").textContent === "底座工艺"')
    const pagesBefore = await js(driver, 'return document.querySelectorAll(".paper").length')
    await (await driver.findElement(By.css('.doc-tab-close'))).click()
    await sleep(400)
    if (!(await js(driver, NO_BOX))) await clickText(driver, '.el-message-box button', '不保存')
    await waitFor(driver, 'return !document.querySelector(".doc-tab") && document.querySelector(".recent-row")')
    assert.equal(await js(driver, 'return document.querySelector(".recent-row").title'), savedPath)
    await waitFor(driver, NO_BOX)
    await (await driver.findElement(By.css('.recent-row'))).click()
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0')
    assert.equal(await js(driver, 'return document.querySelectorAll(".paper").length'), pagesBefore)
    assert.equal(await js(driver, 'return document.querySelector(".doc-tab").title'), savedPath)
  })

  test('a ruler margin drag edits a template; closing the window then asks first, and staying keeps it', async () => {
    await js(driver, 'document.querySelector(".bar-button[title=\\"新建 / 打开\\"]").click()')
    await clickText(driver, '.el-dropdown-menu__item', '新建工艺规程模板')
    await waitFor(driver, 'return document.querySelectorAll(".doc-tab").length === 2 && document.querySelector(".document-pane:not([style*=none]) .paper canvas")')
    await sleep(500)
    const gripOf = 'const g = document.querySelector(".document-pane:not([style*=none]) .ruler-h .ruler-grip"); const r = g.getBoundingClientRect(); return { x: Math.round(r.left + 1), y: Math.round(r.top + r.height / 2), left: parseFloat(g.style.left) }'
    await waitFor(driver, 'return ![...document.querySelectorAll(".el-dropdown-menu")].some((m) => m.offsetParent !== null)')
    // A new template is fitted to the page once; measure the grip after the zoom has settled.
    let grip = await js(driver, gripOf)
    await driver.wait(async () => {
      await sleep(300)
      const again = await js(driver, gripOf)
      const settled = again.x === grip.x && again.left === grip.left
      grip = again
      return settled
    }, 5000)
    const origin = await value(driver, 'window:outer_position')
    const gx = origin.x + grip.x
    const gy = origin.y + grip.y
    // The ruler shows the resize cursor only while the pointer is on the grip at the current zoom.
    await pressAt(driver, app.env, gx, gy,
      'return document.querySelector(".document-pane:not([style*=none]) .ruler-h").style.cursor === "col-resize"')
    for (let i = 1; i <= 8; i++) await exec('xdotool', ['mousemove', String(gx + 5 * i), String(gy)], app.env)
    await exec('xdotool', ['mouseup', '1'], app.env)
    await driver.wait(async () => (await js(driver, gripOf)).left > grip.left + 20, 5000, 'the left margin follows the drag')
    await waitFor(driver, 'return document.querySelector(".doc-tab.is-active .doc-tab-dirty")')
    await hostCall(driver, 'window:close')
    await waitFor(driver, 'return [...document.querySelectorAll(".el-message-box")].some((b) => b.offsetParent && b.innerText.includes("「未命名模板」") && b.innerText.includes("有未保存的修改"))')
    await hostCall(driver, 'window:close')
    await sleep(300)
    assert.equal(await js(driver, 'return [...document.querySelectorAll(".el-message-box")].filter((b) => b.offsetParent).length'), 1)
    await js(driver, 'document.querySelector(".el-message-box__headerbtn").click()')
    await waitFor(driver, NO_BOX)
    assert.equal(await value(driver, 'window:is_visible'), true)
    assert.equal(await js(driver, 'return document.querySelectorAll(".doc-tab").length'), 2)
  })

  test('window buttons, drag area and resize zones move the real window', async () => {
    const toggle = 'document.querySelectorAll(".window-button")[1].click()'
    const first = await value(driver, 'window:is_maximized')
    for (const wanted of first ? [false, true, false] : [true, false]) {
      await js(driver, toggle)
      await driver.wait(async () => (await value(driver, 'window:is_maximized')) === wanted, 5000, `is_maximized is not ${wanted}`)
      const title = wanted ? '向下还原' : '最大化'
      await waitFor(driver, 'return document.querySelectorAll(".window-button")[1].title === arguments[0] && document.querySelectorAll(".resize-zone").length === arguments[1]', 5000, title, wanted ? 0 : 8)
    }

    // Restoring the window is done when the window manager has placed it, which may come later.
    const start = await settledGeometry(driver)
    const filler = await js(driver, 'const r = document.querySelector(".title-filler").getBoundingClientRect(); return { x: r.left + r.width / 2, y: r.top + r.height / 2 }')
    const x = Math.round(start.x + filler.x)
    const y = Math.round(start.y + filler.y)
    await pressAt(driver, app.env, x, y, 'return document.querySelector(".title-filler").matches(":hover")')
    for (let i = 1; i <= 10; i++) await exec('xdotool', ['mousemove', String(x + 8 * i), String(y + 5 * i)], app.env)
    await exec('xdotool', ['mouseup', '1'], app.env)
    await driver.wait(async () => {
      const p = await value(driver, 'window:outer_position')
      return Math.abs(p.x - (start.x + 80)) <= 4 && Math.abs(p.y - (start.y + 50)) <= 4
    }, 5000, 'dragging the title bar moves the window')

    const moved = await settledGeometry(driver)
    const size = { width: moved.width, height: moved.height }
    const ex = moved.x + 5
    const ey = moved.y + 5
    await pressAt(driver, app.env, ex, ey, 'return !!document.querySelector(".resize-zone[data-direction=nw]:hover")')
    for (let i = 1; i <= 10; i++) await exec('xdotool', ['mousemove', String(ex + 6 * i), String(ey + 4 * i)], app.env)
    await exec('xdotool', ['mouseup', '1'], app.env)
    await driver.wait(async () => {
      const s = await value(driver, 'window:outer_size')
      return Math.abs(s.width - (size.width - 60)) <= 4 && Math.abs(s.height - (size.height - 40)) <= 4
    }, 5000, 'dragging the north-west corner resizes the window')

    await js(driver, 'document.querySelector(".window-button[title=\\"最小化\\"]").click()')
    await driver.wait(async () => (await value(driver, 'window:is_minimized')) === true, 5000, 'the window is not minimised')
  })

  test('the theme and the recent list survive a restart', async () => {
    await app.close()
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: presets } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".empty-state")', 30000)
    assert.equal(await js(driver, 'return document.documentElement.classList.contains("dark")'), true)
    assert.equal(await js(driver, 'return !!document.querySelector(".theme-chooser")'), false)
    assert.equal(await js(driver, 'return document.querySelector(".recent-row")?.title'), savedPath)
  })
})
