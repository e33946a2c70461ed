// The Home, Arrange, Layout and View tabs and the navigation panes in the real tarnvale, one app
// start: a whole-document template with three text blocks, three shapes and a second section is
// opened through the open dialog. Font, colour and paragraph commands from the Home tab; a new
// named style given to two blocks and then changed changes both; align and distribute three
// blocks; paper and margins from the Layout tab lay the pages out again; the double page view;
// the outline jumps to a section, the layers pane locks a block. Last, a 300-page document with
// the thumbnail pane open paints only the thumbnails near the visible part of the pane.
import assert from 'node:assert/strict'
import path from 'node:path'
import { after, afterEach, before, describe, test } from 'node:test'
import { acceptThemeChoice, clickWhenStill, closeLeftovers, hostCall, inkedPixels, makeXdgFolders, saveScreenshot, screenshotPng, SHOWN_EDITOR, sleep, startApp } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const templatePath = path.join(xdg.root, '样式排列.tvx')
const longPath = path.join(xdg.root, '三百页.tv')

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
window.__tabsFixture = { desktopFiles, normaliseDocument }
`

// The editor of the shown tab, found through the mounted component tree (its canvas gets it as a prop).
const EDITOR = `
${SHOWN_EDITOR}const blockOf = (id) => editor.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.id === id)
`

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
// A wait that times out leaves a screenshot of what was on the screen.
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script).catch(async (error) => {
    saveScreenshot('home-tabs-timeout.png', await driver.takeScreenshot().catch(() => ''))
    throw error
  })
const inEditor = (driver, body, ...args) => js(driver, `${EDITOR}; ${body}`, ...args)

describe('ribbon tabs and navigation panes', () => {
  let app
  let driver

  const shot = (name) => screenshotPng(driver, name)
  const rectOf = (selector) =>
    js(driver, `const e = document.querySelector(arguments[0]); if (!e) return null; const r = e.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }`, selector)
  /** Pixels of the rectangle close to the colour (sum of channel differences below 60). */
  const pixelsNear = (png, r, [R, G, B]) => {
    let n = 0
    for (let y = Math.max(0, Math.floor(r.top)); y < Math.min(png.height, Math.ceil(r.top + r.height)); y++) {
      for (let x = Math.max(0, Math.floor(r.left)); x < Math.min(png.width, Math.ceil(r.left + r.width)); x++) {
        const [red, green, blue] = png.pixel(x, y)
        if (Math.abs(red - R) + Math.abs(green - G) + Math.abs(blue - B) < 60) n++
      }
    }
    return n
  }
  const inked = inkedPixels
  /** A real click on the element (WebDriver's own pointer), once it is shown and stands still. */
  const clickOn = async (selector) => {
    await waitFor(driver, `return document.querySelector(${JSON.stringify(selector)})`)
    try {
      await clickWhenStill(driver, selector)
    } catch (error) {
      await shot('home-tabs-failed-click.png')
      const over = await js(driver, `const r = document.querySelector(arguments[0]).getBoundingClientRect(); const e = document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2); return e ? e.outerHTML.slice(0, 200) : null`, selector)
      throw new Error(`${selector}: ${error.message}; under the pointer: ${over}`)
    }
  }
  const chooseOption = (selector, value) =>
    js(driver, `const s = document.querySelector(arguments[0]); s.value = arguments[1]; s.dispatchEvent(new Event('change', { bubbles: true }))`, selector, value)
  const enterNumber = (selector, value) =>
    js(driver, `const s = document.querySelector(arguments[0]); s.value = arguments[1]; s.dispatchEvent(new Event('change', { bubbles: true }))`, selector, String(value))
  const select = (ids) => inEditor(driver, `editor.selectMany(arguments[0].map((id) => ({ section: editor.doc.value.pages.findIndex((s) => s.blocks.some((b) => b.id === id)), block: id })))`, ids)
  const dialogsClosed = () =>
    waitFor(driver, 'return ![...document.querySelectorAll(".el-overlay")].some((o) => getComputedStyle(o).display !== "none")')
  /** The index of the section of that name. */
  const sectionNamed = (name) => inEditor(driver, 'return editor.doc.value.pages.findIndex((s) => s.name === arguments[0])', name)
  const openTab = async (key) => {
    await clickOn(`.ce-ribbon__tab[data-tab="${key}"]`)
    await waitFor(driver, `return document.querySelector('.ce-ribbon__panel[data-panel="${key}"]')`)
  }

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([templatePath, longPath]) } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const f = window.__tabsFixture
      const args = arguments
      const text = (id, y, text, extra = {}) => ({ id, kind: 'text', layout: 'float', x: 20, y, w: 100, h: 10, locked: false, text, ...extra })
      const shape = (id, x, y) => ({ id, kind: 'shape', layout: 'float', x, y, w: 20, h: 12, locked: false, shape: 'rect', shapeFill: '#4472c4' })
      const template = f.normaliseDocument({
        title: '样式排列', paper: 'A4L', templateType: '全文',
        pages: [
          { role: 'content', name: '工艺', blocks: [
            text('t1', 20, '第一段文字', { outlineLevel: 1 }), text('t2', 40, '第二段文字'), text('t3', 60, '第三段文字'),
            shape('s1', 30, 100), shape('s2', 90, 130), shape('s3', 200, 110),
          ] },
          { role: 'content', name: '检验', blocks: [text('k1', 20, '检验要求', { outlineLevel: 1 })] },
        ],
      })
      const long = f.normaliseDocument({
        title: '三百页', paper: 'A4L',
        pages: [{ role: 'content', name: '长节', pageNames: Array(300).fill(''),
          blocks: Array.from({ length: 300 }, (_, i) => text('p' + i, i * 210 + 30, '第' + (i + 1) + '页')) }],
      })
      return (async () => {
        await f.desktopFiles.writeDocumentFile(args[0], template, 'template', null)
        await f.desktopFiles.writeDocumentFile(args[1], long, 'doc', null)
        return null
      })().catch((e) => String(e))
    `, templatePath, longPath)
    assert.equal(written, null)
    await js(driver, 'document.querySelector("[data-action=\\"openTemplate\\"]").click()')
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0 && document.querySelector(".quon-nav")', 20000)
    await sleep(600)
  })
  // A failed step closes what it left open, so that the steps after it do not fail behind its dialog.
  afterEach(async () => {
    if (driver) await closeLeftovers(driver)
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('font, colour and paragraph commands of the Home tab format the selected block', async () => {
    await select(['t2'])
    await openTab('home')
    await chooseOption('[data-command="fontFamily"]', 'SimHei')
    await chooseOption('[data-command="fontSize"]', '16')
    await clickOn('[data-command="bold"]')
    await waitFor(driver, `${EDITOR}; const b = blockOf('t2'); return b.fontFamily === 'SimHei' && b.fontSize === 16 && b.bold === true`)
    // The bold switch shows the block's format.
    await waitFor(driver, 'return document.querySelector("[data-command=\\"bold\\"]").classList.contains("is-active")')

    await clickOn('[data-command="fontColor"] .ribbon-popup__trigger')
    await clickOn('.color-palette [data-colour="#c00000"]')
    await waitFor(driver, `${EDITOR}; return blockOf('t2').color === '#c00000'`)
    // The button remembers the colour: its bar shows it and the next press applies it again.
    assert.equal(await js(driver, 'return localStorage.getItem("quon:font-color")'), '#c00000')

    await clickOn('[data-command="align-center"]')
    await enterNumber('[data-field="spaceBefore"]', 60)
    await clickOn('[data-command="lineSpacing"] .ribbon-popup__trigger')
    await clickOn('[data-line="1.5"]')
    await waitFor(driver, `${EDITOR}; const b = blockOf('t2'); return b.align === 'center' && b.spaceBefore === 50 && b.lineHeight === 1.5`)
    await sleep(400)
    const png = await shot('home-tab-font.png')
    const bold = await rectOf('[data-command="bold"]')
    // The active bold switch is tinted with the primary colour, unlike the italic one beside it.
    const italic = await rectOf('[data-command="italic"]')
    assert.ok(inked(png, bold) > 0 && pixelsNear(png, bold, [255, 255, 255]) < pixelsNear(png, italic, [255, 255, 255]), 'the bold switch is shown active')
    const bar = await rectOf('[data-command="fontColor"] .color-button__bar')
    assert.ok(pixelsNear(png, bar, [0xc0, 0, 0]) >= bar.width * bar.height * 0.6, 'the colour bar shows the last colour')
  })

  test('a new named style given to two blocks, then changed, changes both', async () => {
    await select(['t1'])
    await clickOn('[data-command="stylesLibrary"] .ribbon-popup__trigger')
    await clickOn('[data-command="newStyle"]')
    await waitFor(driver, 'return document.querySelector(".style-editor [data-field=\\"name\\"]")')
    assert.equal(await js(driver, 'return document.querySelector(".style-editor [data-field=\\"name\\"]").value'), '样式 7')
    await js(driver, `const n = document.querySelector('.style-editor [data-field="name"]'); n.value = '工步说明'; n.dispatchEvent(new Event('input'))`)
    await chooseOption('.style-editor [data-field="fontSize"]', '14')
    await clickOn('.style-editor [data-action="save"]')
    await waitFor(driver, `${EDITOR}; const s = editor.styles.value.find((x) => x.name === '工步说明'); return s && blockOf('t1').styleId === s.id && blockOf('t1').fontSize === 14`)
    await dialogsClosed()
    const id = await inEditor(driver, `return editor.styles.value.find((x) => x.name === '工步说明').id`)

    await select(['t3'])
    await clickOn('[data-command="stylesLibrary"] .ribbon-popup__trigger')
    await clickOn(`.library [data-style="${id}"]`)
    await waitFor(driver, `${EDITOR}; return blockOf('t3').styleId === '${id}' && blockOf('t3').fontSize === 14`)

    // Changing the style through its menu changes both blocks that use it.
    await js(driver, `document.querySelector('.styles > [data-style="${id}"]').dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, clientX: 600, clientY: 120 }))`)
    await clickOn('[data-menu="edit"]')
    await waitFor(driver, 'return document.querySelector(".style-editor [data-field=\\"fontSize\\"]")?.value === "14"')
    await chooseOption('.style-editor [data-field="fontSize"]', '18')
    await js(driver, `const c = document.querySelector('.style-editor [data-field="italic"]'); c.click()`)
    await clickOn('.style-editor [data-action="save"]')
    await dialogsClosed()
    await waitFor(driver, `${EDITOR}; return ['t1', 't3'].every((b) => blockOf(b).fontSize === 18 && blockOf(b).italic === true) && blockOf('t2').fontSize === 16`)
    await sleep(400)
    const png = await shot('home-tab-styles.png')
    const button = await rectOf(`.styles > [data-style="${id}"]`)
    assert.ok(inked(png, button) > 30, 'the gallery shows the new style by name')
  })

  test('align and distribute three blocks from the Arrange tab', async () => {
    await select(['s1', 's2', 's3'])
    await openTab('arrange')
    await clickOn('[data-command="align-top"]')
    await waitFor(driver, `${EDITOR}; return ['s1', 's2', 's3'].every((b) => blockOf(b).y === 100)`)
    await clickOn('[data-command="distribute-h"]')
    // First and last stay; the middle one sits with equal gaps: 30+20 … 200 leaves 150 − 20 for two gaps of 65.
    await waitFor(driver, `${EDITOR}; return blockOf('s1').x === 30 && blockOf('s3').x === 200 && Math.abs(blockOf('s2').x - 115) < 0.11`)
    assert.equal(await js(driver, 'return document.querySelector("[data-command=\\"distribute-h\\"]").getAttribute("aria-disabled")'), null)
    await select(['s1', 's2'])
    await waitFor(driver, 'return document.querySelector("[data-command=\\"distribute-h\\"]").getAttribute("aria-disabled") === "true" && !document.querySelector("[data-command=\\"same-width\\"]").getAttribute("aria-disabled")')
    const png = await shot('arrange-tab.png')
    const group = await rectOf('.ce-ribbon__panel[data-panel="arrange"]')
    assert.ok(inked(png, group) > 200, 'the Arrange tab is drawn')
  })

  test('paper and margins from the Layout tab lay the pages out again', async () => {
    const work = await sectionNamed('工艺')
    await inEditor(driver, `editor.selectMany([]); editor.gotoSectionPage(arguments[0], 0)`, work)
    // The canvas reports the page it scrolled to; the tab acts on that page's section.
    await waitFor(driver, `${EDITOR}; return editor.activeSection.value === ${work}`)
    await sleep(500)
    await waitFor(driver, `${EDITOR}; return editor.activeSection.value === ${work}`)
    await openTab('layout')
    await clickOn('[data-command="orientation"] .ribbon-popup__trigger')
    await clickOn('.layout-choices [data-choice="P"]')
    await waitFor(driver, `${EDITOR}; const p = editor.pages.value.find((x) => x.section === ${work}); return editor.doc.value.pages[${work}].paper === 'A4P' && p.w === 210 && p.h === 297`)
    await enterNumber('[data-margin="top"]', 30)
    await waitFor(driver, `${EDITOR}; return editor.pages.value.find((x) => x.section === ${work}).marginTop === 30`)
    await sleep(500)
    const png = await shot('layout-tab-paper.png')
    const pageNo = await inEditor(driver, `return editor.pages.value.find((x) => x.section === ${work}).pageNo`)
    await js(driver, `document.querySelector('.paper[data-page="${pageNo}"]').scrollIntoView({ block: 'start' })`)
    await sleep(300)
    const paper = await rectOf(`.paper[data-page="${pageNo}"]`)
    assert.ok(paper.height > paper.width * 1.3, `the first page is drawn upright: ${JSON.stringify(paper)}`)
    assert.ok(pixelsNear(png, { ...paper, height: Math.min(paper.height, 100) }, [255, 255, 255]) > paper.width * 50, 'the page is painted white')
  })

  test('the View tab shows two pages side by side', async () => {
    await openTab('view')
    // At 25 % the two pages of a row fit the canvas side by side.
    await clickOn('[data-command="zoom"] .ribbon-popup__trigger')
    await clickOn('.view-zoom [data-zoom="25"]')
    await waitFor(driver, `${EDITOR}; return editor.scale.value === 0.25`)
    await clickOn('[data-command="view-double"]')
    await waitFor(driver, `${EDITOR}; return editor.pageView.value === 'double'`)
    await waitFor(driver, `const a = document.querySelector('.paper[data-page="1"]')?.getBoundingClientRect(); const b = document.querySelector('.paper[data-page="2"]')?.getBoundingClientRect()
      return a && b && Math.abs(a.top + a.height / 2 - b.top - b.height / 2) < 2 && b.left > a.right`)
    await js(driver, `document.querySelector('.paper[data-page="1"]').scrollIntoView({ block: 'start', inline: 'start' })`)
    await sleep(500)
    const png = await shot('view-tab-double.png')
    const second = await rectOf('.paper[data-page="2"]')
    assert.ok(pixelsNear(png, second, [255, 255, 255]) > second.width * second.height * 0.3, 'the second page is painted beside the first')
    await clickOn('[data-command="view-single"]')
    await clickOn('[data-command="zoom100"]')
    await waitFor(driver, `${EDITOR}; return editor.scale.value === 1 && editor.pageView.value === 'single'`)
  })

  test('the outline pane jumps to a section; the layers pane locks a block', async () => {
    await clickOn('[data-nav-tab="outline"]')
    const check = await sectionNamed('检验')
    const target = await inEditor(driver, `return editor.pages.value.find((p) => p.section === ${check}).pageNo`)
    await clickOn(`.nav-page[data-section="${check}"] .nav-page__line`)
    await waitFor(driver, `${EDITOR}; return editor.activeSection.value === ${check}`)
    // The canvas shows that page: its paper lies within the visible canvas.
    await waitFor(driver, `const p = document.querySelector('.paper[data-page="${target}"]')?.getBoundingClientRect(); const c = document.querySelector('.canvas-scroller')?.getBoundingClientRect()
      return p && c && p.top >= c.top - 2 && p.top < c.bottom - 50`)
    const heading = await js(driver, `return document.querySelector('.nav-page[data-section="${check}"] .nav-heading')?.textContent.trim()`)
    assert.equal(heading, '检验要求')
    await sleep(300)
    let png = await shot('outline-jump.png')
    const row = await rectOf(`.nav-page[data-section="${check}"] .nav-page__line`)
    assert.ok(pixelsNear(png, row, [255, 255, 255]) < row.width * row.height * 0.9, 'the page row is highlighted')

    await inEditor(driver, `editor.gotoSectionPage(arguments[0], 0)`, await sectionNamed('工艺'))
    await clickOn('[data-nav-tab="layers"]')
    await waitFor(driver, 'return document.querySelector(".nav-layer[data-layer=\\"s2\\"]")')
    // The head follows the active section a repaint later than the rows.
    await waitFor(driver, 'return /6 个图元$/.test(document.querySelector("[data-layers-head]")?.textContent ?? "")').catch(() => {})
    const head = await js(driver, 'return document.querySelector("[data-layers-head]").textContent')
    assert.match(head, /6 个图元$/)
    const section = await sectionNamed('工艺')
    await inEditor(driver, `editor.selectMany([]); editor.setBlocksLocked(arguments[0], ['s1', 's2'], false)`, section)
    // The row may be gone for a moment while the pane follows the section the canvas reports: the
    // wait goes on then rather than failing on it.
    await waitFor(driver, `return document.querySelector('.nav-layer[data-layer="s2"] [data-action="lock"]')?.title === '已解锁：点击锁定'`)
    await clickOn('.nav-layer[data-layer="s2"] [data-action="lock"]')
    await waitFor(driver, `${EDITOR}; return blockOf('s2').locked === true && blockOf('s1').locked !== true`)
    await waitFor(driver, `return document.querySelector('.nav-layer[data-layer="s2"] [data-action="lock"]')?.title === '已锁定：点击解锁'`)
    // The topmost block is listed first.
    const order = await js(driver, 'return [...document.querySelectorAll(".nav-layer")].map((r) => r.dataset.layer)')
    assert.deepEqual(order, ['s3', 's2', 's1', 't3', 't2', 't1'])
    png = await shot('layers-lock.png')
    const lock = await rectOf('.nav-layer[data-layer="s2"] [data-action="lock"]')
    assert.ok(inked(png, lock) > 5, 'the lock mark is drawn')
  })

  test('a 300-page document with the thumbnail pane open paints only the thumbnails near its visible part', async () => {
    await clickOn('[data-nav-tab="thumbs"]')
    await clickOn('.brand-button')
    await waitFor(driver, 'return document.querySelector("[data-action=\\"openDoc\\"]")')
    await js(driver, 'document.querySelector("[data-action=\\"openDoc\\"]").click()')
    await waitFor(driver, `${EDITOR}; return editor && editor.pageCount.value >= 300 && document.querySelectorAll('.nav-thumbs [data-thumb]').length >= 300`, 60000)
    await waitFor(driver, 'return document.querySelectorAll(".nav-thumbs canvas").length > 0', 20000)
    await sleep(800)
    const count = async () =>
      js(driver, `const list = [...document.querySelectorAll('.nav-thumbs')].find((l) => l.offsetParent !== null)
        const tiles = [...list.querySelectorAll('[data-thumb]')]
        const h = tiles[1].getBoundingClientRect().top - tiles[0].getBoundingClientRect().top
        return { painted: list.querySelectorAll('canvas').length, visible: Math.ceil(list.clientHeight / h) + 1, tileStep: h }`)
    let seen = await count()
    // Visible tiles plus the 240 px margin above and below: a few more, never the 300.
    const bound = (c) => c.visible + Math.ceil((2 * 240) / c.tileStep) + 1
    assert.ok(seen.painted >= 1 && seen.painted <= bound(seen), `painted ${seen.painted} of 300 at the top: ${JSON.stringify(seen)}`)
    await js(driver, `const list = [...document.querySelectorAll('.nav-thumbs')].find((l) => l.offsetParent !== null); list.scrollTop = list.scrollHeight / 2`)
    await sleep(600)
    seen = await count()
    assert.ok(seen.painted >= 1 && seen.painted <= bound(seen), `painted ${seen.painted} of 300 in the middle: ${JSON.stringify(seen)}`)
    const png = await shot('thumbs-300.png')
    const tile = await js(driver, `const list = [...document.querySelectorAll('.nav-thumbs')].find((l) => l.offsetParent !== null)
      const c = list.querySelector('canvas'); const r = c.getBoundingClientRect(); return { left: r.left, top: r.top, width: r.width, height: r.height }`)
    assert.ok(pixelsNear(png, tile, [255, 255, 255]) > tile.width * tile.height * 0.5, 'a painted thumbnail shows its white page')
    assert.ok(inked(png, tile) > 0, 'and the text on it')
  })
})
