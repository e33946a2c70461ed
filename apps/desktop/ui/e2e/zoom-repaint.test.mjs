// Zooming in the real tarnvale keeps the page rasters on screen: a document with a black text block
// is opened through the open dialog, and after every zoom road (the editor's zoom state, the View
// tab's zoom choices and its 1:1 button, the status bar's buttons, slider and fit, Ctrl+wheel) the
// block's region on the screen still holds ink; and a wheel scroll that takes the page out of view
// and back leaves it pixel for pixel as it was. A second section gives the view room to scroll.
// One app start.
import assert from 'node:assert/strict'
import path from 'node:path'
import { after, before, beforeEach, describe, test } from 'node:test'
import { acceptThemeChoice, decodePng, exec, makeXdgFolders, saveScreenshot, sleep, startApp, SHOWN_EDITOR, openDocumentAt, inkedPixels } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const fixturePath = path.join(xdg.root, '缩放重绘.tv')

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
window.__zoomFixture = { desktopFiles, normaliseDocument }
`

// The block under test: black text on a white page, nothing else near it.
const BLOCK = { x: 30, y: 40, w: 80, h: 20 }
const MM_PX = 96 / 25.4

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script).catch(async (error) => {
    saveScreenshot('zoom-repaint-timeout.png', await driver.takeScreenshot().catch(() => ''))
    throw error
  })
const inEditor = (driver, body, ...args) => js(driver, `${SHOWN_EDITOR}; ${body}`, ...args)

describe('zooming keeps the page painted', () => {
  let app
  let driver
  let origin
  let contentPage = 1

  const scale = () => inEditor(driver, 'return editor.scale.value')
  const waitForScale = (ok, what) =>
    driver.wait(async () => ok(await scale()), 15000, `the zoom becomes ${what}`).catch(async (error) => {
      saveScreenshot('zoom-repaint-timeout.png', await driver.takeScreenshot().catch(() => ''))
      throw new Error(`${error.message} (it is ${await scale()})`)
    })
  const setScale = (value) => inEditor(driver, 'editor.scale.value = arguments[0]', value)
  const clickOn = async (selector) => {
    await waitFor(driver, `return document.querySelector(${JSON.stringify(selector)})`)
    await (await driver.findElement({ css: selector })).click()
  }
  const paperSelector = () => `.paper[data-page="${contentPage}"]`
  /** Client rectangle of the block at the shown zoom, from its page's rectangle. */
  const blockRect = async () => {
    const paper = await js(driver, `const r = document.querySelector(arguments[0]).getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width }`, paperSelector())
    const k = paper.width / (await inEditor(driver, 'return editor.pages.value.find((p) => p.pageNo === arguments[0]).w', contentPage))
    return { left: paper.left + BLOCK.x * k, top: paper.top + BLOCK.y * k, width: BLOCK.w * k, height: BLOCK.h * k }
  }
  /** Pixels of the rectangle that are clearly dark. */
  const inked = (png, r) => inkedPixels(png, r, 300)

  /**
   * Waits until the page is drawn at the zoom, brings the block into view and checks that its
   * region on the screen holds ink (a fifth of the block's area at least: the block is filled black);
   * a failure tells how many canvases its page still holds. A repaint can take a few frames, so a
   * few tries.
   */
  const assertPainted = async (road, zoom) => {
    await waitForScale((s) => Math.abs(s - zoom) < 1e-9, String(zoom))
    await waitFor(driver, `const r = document.querySelector(arguments[0]).getBoundingClientRect(); return Math.abs(r.width - arguments[1]) < 1.5`, 15000, paperSelector(),
      (await inEditor(driver, 'return editor.pages.value.find((p) => p.pageNo === arguments[0]).w', contentPage)) * MM_PX * zoom)
    await js(driver, 'document.querySelector(arguments[0]).scrollIntoView({ block: "start", inline: "start" })', paperSelector())
    let seen = null
    for (let attempt = 0; attempt < 8; attempt++) {
      await sleep(attempt === 0 ? 300 : 400)
      const base64 = await driver.takeScreenshot()
      const r = await blockRect()
      seen = { ink: inked(decodePng(Buffer.from(base64, 'base64')), r), area: Math.round(r.width * r.height) }
      if (seen.ink > seen.area / 5) return
      if (attempt === 7) saveScreenshot(`zoom-repaint-${road}.png`, base64)
    }
    const canvases = await js(driver, 'return document.querySelectorAll(arguments[0] + " canvas").length', paperSelector())
    assert.fail(`${road}, zoom ${zoom}: the block's region holds ${seen.ink} dark pixels of ${seen.area}; canvases in its page: ${canvases}`)
  }

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([fixturePath]) } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const f = window.__zoomFixture
      const args = arguments
      return (async () => {
        const doc = f.normaliseDocument({
          title: '缩放重绘', paper: 'A4L',
          pages: [{ role: 'content', name: '内容', blocks: [
            { id: 'ink', kind: 'text', layout: 'float', ...args[1], locked: false, fixedHeight: true, bgColor: '#000000', color: '#ffffff', fontSize: 14, text: '工艺规程' },
          ] }, { role: 'content', name: '续页', blocks: [
            { id: 'next', kind: 'text', layout: 'float', ...args[1], locked: false, fixedHeight: true, text: '续页' },
          ] }],
        })
        await f.desktopFiles.writeDocumentFile(args[0], doc, 'doc', null)
        return null
      })().catch((e) => String(e))
    `, fixturePath, BLOCK)
    assert.equal(written, null)
    const opened = await openDocumentAt(driver, 'ink', { scroll: false, settle: 0 })
    origin = opened.origin
    contentPage = opened.page
  })
  // Every road starts at 100 %, whatever the road before left.
  beforeEach(async () => {
    await setScale(1)
    await waitForScale((s) => s === 1, '1')
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('the editor zoom set to 0.6 and back to 1', async () => {
    await assertPainted('opened', 1)
    await setScale(0.6)
    await assertPainted('state', 0.6)
    await setScale(1)
    await assertPainted('state', 1)
  })

  test("the View tab's zoom choices and its 1:1 button", async () => {
    await clickOn('.ce-ribbon__tab[data-tab="view"]')
    await clickOn('[data-command="zoom"] .ribbon-popup__trigger')
    await clickOn('.view-zoom [data-zoom="50"]')
    await assertPainted('view-tab', 0.5)
    // The pop-up stays open over the tab's buttons until its trigger is pressed again.
    await clickOn('[data-command="zoom"] .ribbon-popup__trigger')
    await waitFor(driver, 'return !document.querySelector("[data-command=\\"zoom\\"] .ribbon-popup__panel")')
    await clickOn('[data-command="zoom100"]')
    await assertPainted('view-tab-1to1', 1)
  })

  test("the status bar's buttons, slider and fit", async () => {
    await clickOn(".zoom-button[title='缩小']")
    await assertPainted('status-minus', 0.9)
    await clickOn(".zoom-button[title='放大']")
    await assertPainted('status-plus', 1)
    // A click on the slider's track at a quarter of its length: 25 % + (200 - 25) % / 4.
    const track = await js(driver, 'const r = document.querySelector(".zoom-slider .el-slider__runway").getBoundingClientRect(); return { x: r.left + r.width / 4, y: r.top + r.height / 2 }')
    await exec('xdotool', ['mousemove', String(Math.round(origin.x + track.x)), String(Math.round(origin.y + track.y)), 'click', '1'], app.env)
    await waitForScale((s) => s > 0.6 && s < 0.8, 'about 0.69')
    const slid = await scale()
    await assertPainted('status-slider', slid)
    await clickOn('.zoom-button.fit')
    await waitForScale((s) => s !== slid, 'the fitted zoom')
    await assertPainted('status-fit', await scale())
  })

  test('Ctrl+wheel out and in again', async () => {
    const block = await blockRect()
    const at = [String(Math.round(origin.x + block.left + block.width / 2)), String(Math.round(origin.y + block.top + block.height / 2))]
    // Wheel down (button 5) zooms out, up (button 4) in, one tenth a step.
    await exec('xdotool', ['mousemove', ...at, 'keydown', 'ctrl', 'click', '5', 'keyup', 'ctrl'], app.env)
    await assertPainted('wheel-out', 0.9)
    await exec('xdotool', ['mousemove', ...at, 'keydown', 'ctrl', 'click', '4', 'keyup', 'ctrl'], app.env)
    await assertPainted('wheel-in', 1)
  })
  // A page scrolled out of view and back must look exactly as it did before.
  test('a wheel scroll away from the page and back leaves it painted as it was', async () => {
    const scroller = '[...document.querySelectorAll(".canvas-scroller")].find((e) => e.offsetParent !== null)'
    await js(driver, 'document.querySelector(arguments[0]).scrollIntoView({ block: "start", inline: "start" })', paperSelector())
    await sleep(600)
    const shownAt = await js(driver, `return ${scroller}.scrollTop`)
    const block = await blockRect()
    // The block and the paper around it, where the text's edges show any change of sampling.
    const region = { left: block.left - 20, top: block.top - 20, width: block.width + 40, height: block.height + 40 }
    const screen = async () => decodePng(Buffer.from(await driver.takeScreenshot(), 'base64'))
    const pixelsOf = (png) => {
      const out = []
      for (let y = Math.round(region.top); y < Math.round(region.top + region.height); y++) {
        for (let x = Math.round(region.left); x < Math.round(region.left + region.width); x++) out.push(png.pixel(x, y).slice(0, 3).join())
      }
      return out
    }
    const shown = await screen()
    assert.ok(inked(shown, block) > block.width * block.height / 5, 'the block is painted before the scroll')
    const before = pixelsOf(shown)
    const at = [String(Math.round(origin.x + block.left + block.width / 2)), String(Math.round(origin.y + block.top + block.height + 40))]
    // Wheel up (button 4) until the block's page has left the view below, then down (button 5) and
    // back to where it was shown: its sheet is out of the web view's rendering meanwhile.
    const pageGone = `const r = document.querySelector(arguments[0]).getBoundingClientRect(); return r.top > ${scroller}.getBoundingClientRect().bottom`
    await exec('xdotool', ['mousemove', ...at, 'click', '--repeat', '40', '--delay', '20', '4'], app.env)
    await waitFor(driver, pageGone, 5000, paperSelector())
    await sleep(300)
    await exec('xdotool', ['mousemove', ...at, 'click', '--repeat', '40', '--delay', '20', '5'], app.env)
    await waitFor(driver, `return ${scroller}.scrollTop >= arguments[0] - 1`, 5000, shownAt)
    await js(driver, `${scroller}.scrollTop = arguments[0]`, shownAt)
    await sleep(600)
    const after = pixelsOf(await screen())
    const changed = after.filter((p, i) => p !== before[i]).length
    if (changed > 0) saveScreenshot('zoom-repaint-scrolled.png', await driver.takeScreenshot())
    assert.equal(changed, 0, `${changed} of ${before.length} pixels around the block differ after the scroll stopped`)
  })
})
