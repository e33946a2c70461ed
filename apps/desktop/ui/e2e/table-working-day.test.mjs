// A routing table on a real working day in the real tarnvale: a 30 × 3 table of 5.3 mm rows fixed
// by the table's height. At 74 %, 100 % and 200 % a press at the centre of every cell selects that
// cell (the buttons at the table's edges never cover a cell); a drag over two cells of the first
// column and 合并 merge exactly those two, and after an undo the open grid shows what the document
// holds. A wrapped text too long for its row is cut at its cell, showing its beginning, on the screen
// and in the printed PDF; every 0.26 mm row line paints one full-colour pixel at each zoom. Ctrl+A
// outside text selects no label of the window; a locked block is the page's background for the
// pointer, and Tab and typing after a click on a locked table change none of its properties. The
// merge survives saving and reopening. A table inserted on a cover that a template governs goes
// into the room the template leaves and is painted; without room it is refused with a message.
// One app start.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { By, Key, Origin } from 'selenium-webdriver'
import { acceptThemeChoice, openBlankDocument, clickText, decodePng, exec, makeXdgFolders, screenshotPng, SHOWN_EDITOR_CONTEXT, startApp } from './helper.mjs'

const xdg = makeXdgFolders()
const docPath = path.join(xdg.root, '工艺', '工艺路线.tv')
const printed = path.join(xdg.root, '打印', '工艺路线.pdf')
fs.mkdirSync(path.dirname(docPath), { recursive: true })
fs.mkdirSync(path.dirname(printed), { recursive: true })

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) => driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script)
const onEditor = (driver, body, ...args) => js(driver, `${SHOWN_EDITOR_CONTEXT}\n${body}`, ...args)

const ROWS = 30
const COLS = 3
const ROW_MM = 5.3
const COL_MM = 22
/** The long text's cell and its 60 characters: two lines' worth of 一 (flat strokes), then 丨 (tall ones). */
const LONG = { r: 12, c: 2 }
const LONG_TEXT = '一'.repeat(10) + '丨'.repeat(50)
const cellText = (r, c) => {
  if (r === LONG.r && c === LONG.c) return LONG_TEXT
  if (c === LONG.c && Math.abs(r - LONG.r) === 1) return ''
  return `${r + 1}-${c + 1}`
}
const TABLE_ROWS = Array.from({ length: ROWS }, (_, r) => Array.from({ length: COLS }, (_, c) => cellText(r, c)))

const TABLE = `ed.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.id === window.__routeId)`
const tableOf = async (driver) => JSON.parse(await onEditor(driver, `const t = ${TABLE}; return t ? JSON.stringify({ rows: t.rows, merges: t.merges ?? [], name: t.name ?? '', locked: t.locked === true, x: t.x, y: t.y, w: t.w, h: t.h }) : 'null'`))

/** The client rectangle of a live cell. */
const cellRect = (driver, r, c) => js(driver, `const e = document.querySelector('.quon-edit-layer [data-cell="${r}:${c}"]'); if (!e) return null; const b = e.getBoundingClientRect(); return { left: b.left, top: b.top, width: b.width, height: b.height }`)
const centre = (rect) => ({ x: Math.round(rect.left + rect.width / 2), y: Math.round(rect.top + rect.height / 2) })

/** The table's laid-out box on the screen (client pixels) and the pixels per mm. */
const tableBox = (driver) => onEditor(driver, `
  const page = ed.pages.value.find((p) => p.blocks.some((b) => b.block.id === window.__routeId))
  const lb = page.blocks.find((b) => b.block.id === window.__routeId)
  const paper = document.querySelector('.paper[data-page="' + page.pageNo + '"]').getBoundingClientRect()
  const k = 96 / 25.4 * ed.scale.value
  return { left: paper.left + lb.x * k, top: paper.top + lb.y * k, width: lb.w * k, height: lb.h * k, k, page: page.pageNo, mm: { x: lb.x, y: lb.y, w: lb.w, h: lb.h } }`)

async function clickAt(driver, point) {
  await driver.actions({ async: true }).move({ x: point.x, y: point.y, origin: Origin.VIEWPORT }).press().release().perform()
}

async function chord(driver, key) {
  await driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform()
}

const ribbonButton = async (driver, command) => {
  await waitFor(driver, `return document.querySelector('.ce-ribbon__panel [data-command="${command}"]:not([aria-disabled="true"])')`)
  await (await driver.findElement(By.css(`.ce-ribbon__panel [data-command="${command}"]`))).click()
}

/** Sets the zoom and waits until the table is laid out on the screen at it. */
async function zoomTo(driver, scale) {
  await onEditor(driver, `ed.scale.value = ${scale}`)
  await driver.wait(async () => Math.abs((await tableBox(driver)).width - COL_MM * COLS * (96 / 25.4) * scale) < 1, 10000, `the table at ${scale}`)
  await frames(driver)
}

const frames = (driver) => js(driver, 'return new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(() => r(true))))')

/** Scrolls the canvas so that the table's cell (r, c) stands near the view's top-left corner. */
async function scrollToCell(driver, r, c) {
  await onEditor(driver, `
    const scroller = [...document.querySelectorAll('.canvas-scroller')].find((e) => e.offsetParent !== null)
    const page = ed.pages.value.find((p) => p.blocks.some((b) => b.block.id === window.__routeId))
    const lb = page.blocks.find((b) => b.block.id === window.__routeId)
    const paper = document.querySelector('.paper[data-page="' + page.pageNo + '"]').getBoundingClientRect()
    const k = 96 / 25.4 * ed.scale.value
    const view = scroller.getBoundingClientRect()
    scroller.scrollTop += paper.top + (lb.y + arguments[0] * ${ROW_MM}) * k - view.top - 40
    scroller.scrollLeft += paper.left + (lb.x + arguments[1] * ${COL_MM}) * k - view.left - 40`, r, c)
  await frames(driver)
}

/** The visible part of the canvas, client pixels. */
const canvasView = (driver) => js(driver, 'const v = [...document.querySelectorAll(".canvas-scroller")].find((e) => e.offsetParent !== null).getBoundingClientRect(); return { top: v.top + 4, left: v.left + 4, bottom: v.bottom - 20, right: v.right - 20 }')

/** The centre of the table's cell (r, c) from its laid-out box. */
async function laidOutCentre(driver, r, c) {
  const box = await tableBox(driver)
  return { x: Math.round(box.left + (c + 0.5) * COL_MM * box.k), y: Math.round(box.top + (r + 0.5) * ROW_MM * box.k) }
}

/** Opens the table for typing with a click in cell (r, c), unless it is open. */
async function openTable(driver, r = 1, c = 1) {
  if (await js(driver, 'return !!document.querySelector(".quon-edit-layer .quon-table-view")')) return
  const at = await laidOutCentre(driver, r, c)
  // A table locks itself when its editing ends: a double-click opens it again, as a user does.
  if ((await tableOf(driver)).locked) {
    await driver.actions({ async: true }).move({ x: at.x, y: at.y, origin: Origin.VIEWPORT }).doubleClick().perform()
    await driver.wait(async () => !(await tableOf(driver)).locked, 5000, 'the double-click unlocks the table')
    await driver.sleep(300)
  }
  await clickAt(driver, at)
  await waitFor(driver, 'return document.querySelector(".quon-edit-layer .quon-table-view [data-cell]")')
}

/** Dark pixels of a decoded picture in a rectangle, and the rows they lie on. */
function ink(png, rect, darkerThan = 300) {
  let dark = 0
  const rows = new Set()
  for (let y = Math.max(0, Math.round(rect.top)); y < Math.min(png.height, Math.round(rect.top + rect.height)); y++) {
    for (let x = Math.max(0, Math.round(rect.left)); x < Math.min(png.width, Math.round(rect.left + rect.width)); x++) {
      const [r, g, b] = png.pixel(x, y)
      if (r + g + b < darkerThan) {
        dark++
        rows.add(y)
      }
    }
  }
  return { dark, rows: rows.size }
}

const inset = (rect, dx, dy) => ({ left: rect.left + dx, top: rect.top + dy, width: rect.width - 2 * dx, height: rect.height - 2 * dy })

/**
 * The long cell and its neighbours above and below, judged on a picture: no ink in the neighbours
 * (their own grid lines left out), and the long cell's ink is the flat first line, not the tall
 * strokes of the text's middle.
 */
function judgeLongCell(png, cell, what) {
  const line = Math.max(3, Math.ceil(cell.height * 0.12))
  for (const [name, dy] of [['above', -1], ['below', 1]]) {
    const neighbour = inset({ ...cell, top: cell.top + dy * cell.height }, line, line)
    const found = ink(png, neighbour)
    assert.equal(found.dark, 0, `${what}: the long text paints nothing in the row ${name} its own (${JSON.stringify(neighbour)})`)
  }
  const own = ink(png, inset(cell, line, line))
  assert.ok(own.dark > 10, `${what}: the long text's beginning is painted (${own.dark} dark pixels)`)
  assert.ok(own.rows <= Math.max(4, cell.height * 0.2), `${what}: the visible line is the text's first (flat strokes on ${own.rows} pixel rows of ${Math.round(cell.height)})`)
}

describe('tarnvale: a routing table on a working day', () => {
  let app
  let driver

  before(async () => {
    app = await startApp({
      xdg,
      env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([docPath]), TARNVALE_TEST_PRINT_ANSWERS: JSON.stringify([printed]) },
    })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    await acceptThemeChoice(driver)
    await openBlankDocument(driver)
    // The table is made through the editor's own command; the rest goes through the window.
    await onEditor(driver, `
      ed.addBlock('table', { rows: ${ROWS}, cols: ${COLS} })
      window.__routeId = ed.selectedIds.value[0]
      ed.patchSelected({ x: 15, y: 20, w: ${COL_MM * COLS}, h: ${ROW_MM * ROWS}, colWidths: Array(${COLS}).fill(${COL_MM}), rowHeight: 0,
        rowHeights: Array(${ROWS}).fill(${ROW_MM}), rows: arguments[0], borderWidth: 0.26 })`, TABLE_ROWS)
    await driver.wait(async () => (await tableOf(driver))?.rows?.[0]?.[0] === '1-1', 5000, 'the table is made')
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('at 74 %, 100 % and 200 % a press at the centre of every cell selects that one cell', async () => {
    // Each press is judged as it is released, by the cells the open grid shows selected.
    await js(driver, `
      window.__picks = []
      window.addEventListener('pointerup', () => {
        window.__picks.push([...document.querySelectorAll('.quon-edit-layer .table-cell.is-selected')].map((e) => e.dataset.cell).join(' '))
      }, true)`)
    for (const scale of [0.74, 1, 2]) {
      await zoomTo(driver, scale)
      const pressed = new Set()
      const wrong = []
      const keys = TABLE_ROWS.flatMap((row, r) => row.map((_, c) => [r, c]))
      for (let round = 0; pressed.size < keys.length && round < 30; round++) {
        const [r0, c0] = keys.find(([r, c]) => !pressed.has(`${r}:${c}`))
        await scrollToCell(driver, r0, c0)
        await openTable(driver, r0, c0)
        const view = await canvasView(driver)
        const rects = await js(driver, `return [...document.querySelectorAll('.quon-edit-layer [data-cell]')].map((e) => { const b = e.getBoundingClientRect(); return [e.dataset.cell, b.left + b.width / 2, b.top + b.height / 2] })`)
        const targets = rects
          .map(([key, x, y]) => ({ key, p: { x: Math.round(x), y: Math.round(y) } }))
          .filter((t) => !pressed.has(t.key) && t.p.x > view.left && t.p.x < view.right && t.p.y > view.top && t.p.y < view.bottom)
        assert.ok(targets.length > 0, `cells are on the screen at ${scale}`)
        await js(driver, 'window.__picks = []')
        let chain = driver.actions({ async: true })
        for (const t of targets) chain = chain.move({ x: t.p.x, y: t.p.y, origin: Origin.VIEWPORT }).press().release()
        await chain.perform()
        await driver.wait(async () => (await js(driver, 'return window.__picks.length')) >= targets.length, 10000, 'every press is released')
        const picks = await js(driver, 'return window.__picks')
        targets.forEach((t, i) => {
          pressed.add(t.key)
          if (picks[i] !== t.key) wrong.push(`${t.key} → ${picks[i] || 'nothing'}`)
        })
      }
      assert.equal(pressed.size, ROWS * COLS, `every cell was pressed at ${scale}`)
      assert.deepEqual(wrong, [], `at ${Math.round(scale * 100)} % a press at a cell's centre selects that cell`)
    }
  })

  /** Drags from the centre of cell (r, c) to the centre of the cell below and merges the two with 合并. */
  async function mergeDown(r, c) {
    await (await driver.findElement(By.css('.ce-ribbon__tab[data-tab="table"]'))).click()
    const from = centre(await cellRect(driver, r, c))
    const to = centre(await cellRect(driver, r + 1, c))
    await driver.actions({ async: true })
      .move({ x: from.x, y: from.y, origin: Origin.VIEWPORT }).press()
      .move({ x: from.x, y: Math.round((from.y + to.y) / 2), origin: Origin.VIEWPORT, duration: 100 })
      .move({ x: to.x, y: to.y, origin: Origin.VIEWPORT, duration: 100 })
      .release().perform()
    await driver.wait(async () => (await onEditor(driver, 'const s = ed.cellSelection.value; return s && [s.r1, s.c1, s.r2, s.c2].join()')) === `${r},${c},${r + 1},${c}`, 5000, 'the drag selects the two cells')
    const before = (await tableOf(driver)).merges.length
    await ribbonButton(driver, 'merge')
    await driver.wait(async () => (await tableOf(driver)).merges.length === before + 1, 5000, 'merged')
  }

  test('at 74 % a drag from (1,1) to (2,1) and 合并 merge exactly those two cells', async () => {
    await zoomTo(driver, 0.74)
    await scrollToCell(driver, 0, 0)
    await openTable(driver)
    await mergeDown(0, 0)
    const merged = await tableOf(driver)
    assert.deepEqual(merged.merges, [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }])
    assert.equal(merged.rows.length, ROWS)
    assert.equal(merged.rows[0].length, COLS)
  })

  test('after 合并 and an undo the open grid shows what the document holds', async () => {
    await zoomTo(driver, 1)
    await scrollToCell(driver, 0, 0)
    await openTable(driver)
    const held = (await tableOf(driver)).rows
    await mergeDown(2, 1)
    await js(driver, 'document.activeElement?.blur()')
    await chord(driver, 'z')
    await driver.wait(async () => !(await tableOf(driver)).merges.some((m) => m.r === 2), 5000, 'the merge is undone')
    await waitFor(driver, 'return document.querySelector(\'.quon-edit-layer [data-cell="3:1"]\')')
    assert.deepEqual((await tableOf(driver)).rows, held, 'the document holds the table as it was')
    // Each cell's text as shown beside the text of the value the document holds for it (mark-up read as the page reads it).
    const shown = await js(driver, `const held = arguments[0]; const as = document.createElement('div')
      return [...document.querySelectorAll('.quon-edit-layer .table-cell-text')].map((e) => { as.innerHTML = held[e.dataset.r][e.dataset.c]; return [e.dataset.r, e.dataset.c, e.textContent, as.textContent] })`, held)
    const merges = (await tableOf(driver)).merges
    const covered = (r, c) => merges.some((m) => r >= m.r && r < m.r + m.rowSpan && c >= m.c && c < m.c + m.colSpan && !(r === m.r && c === m.c))
    const expected = held.flatMap((row, r) => row.map((_, c) => [r, c])).filter(([r, c]) => !covered(r, c))
    assert.equal(shown.length, expected.length, 'every cell is shown')
    const differing = shown.filter(([, , text, value]) => text !== value).map(([r, c, text, value]) => `${r}:${c} shows ${JSON.stringify(text)}, holds ${JSON.stringify(value)}`)
    assert.deepEqual(differing, [], 'the open grid shows what the document holds')
  })

  test('a middle column\'s select button stands clear of the table\'s move tab', async () => {
    await zoomTo(driver, 1)
    await scrollToCell(driver, 0, 0)
    await openTable(driver)
    const box = await tableBox(driver)
    // The top strip over the middle column, which lies under the move tab's centre.
    const middle = { x: Math.round(box.left + COL_MM * 1.5 * box.k), y: Math.round(box.top + 4) }
    await driver.actions({ async: true }).move({ x: middle.x, y: middle.y, origin: Origin.VIEWPORT }).perform()
    await waitFor(driver, 'return document.querySelector(".table-edge-button.is-col-select")')
    const [tab, button] = await js(driver, `return ['.move-tab', '.table-edge-button.is-col-select'].map((s) => {
      const r = document.querySelector(s).getBoundingClientRect()
      return { left: r.left, top: r.top, right: r.right, bottom: r.bottom }
    })`)
    assert.ok(tab.right > button.left && tab.left < button.right, `the two stand over one another: ${JSON.stringify({ tab, button })}`)
    assert.ok(tab.bottom <= button.top || button.bottom <= tab.top, `the move tab covers part of the select button: ${JSON.stringify({ tab, button })}`)
  })

  test('every 0.26 mm row line and the outer frame paint a full-colour pixel at 74 %, 100 % and 200 %', async () => {
    await driver.actions().sendKeys(Key.ESCAPE).perform()
    await waitFor(driver, 'return !document.querySelector(".quon-edit-layer")')
    await onEditor(driver, 'ed.selectMany([])')
    for (const scale of [0.74, 1, 2]) {
      await zoomTo(driver, scale)
      await scrollToCell(driver, 0, 0)
      const box = await tableBox(driver)
      const png = await screenshotPng(driver, `working-day-rules-${Math.round(scale * 100)}.png`)
      // #333 on white: a full rule is luminance 51; 75 % of that contrast is 102.
      const faint = []
      const x = Math.round(box.left + box.k * COL_MM * 1.8)
      const view = await canvasView(driver)
      const darkestNear = (px, py, across) => {
        let darkest = 255
        for (let d = -3; d <= 3; d++) {
          const [r, g, b] = across === 'y' ? png.pixel(px, Math.round(py) + d) : png.pixel(Math.round(px) + d, py)
          darkest = Math.min(darkest, 0.299 * r + 0.587 * g + 0.114 * b)
        }
        return darkest
      }
      // Line 0 is the frame's top edge.
      for (let i = 0; i < ROWS; i++) {
        const y = box.top + i * ROW_MM * box.k
        if (y > view.bottom - 4) break
        const darkest = darkestNear(x, y, 'y')
        if (darkest > 102) faint.push(`line ${i}: ${Math.round(darkest)}`)
      }
      const frameLeft = darkestNear(box.left, Math.round(box.top + ROW_MM * box.k * 1.5), 'x')
      if (frameLeft > 102) faint.push(`the frame's left edge: ${Math.round(frameLeft)}`)
      assert.deepEqual(faint, [], `at ${Math.round(scale * 100)} % every row line shows at full colour`)
    }
  })

  test('a wrapped text too long for its fixed row is cut at its cell and shows its beginning, on the screen and in the printed PDF', async () => {
    await zoomTo(driver, 1)
    await scrollToCell(driver, LONG.r - 3, 0)
    const box = await tableBox(driver)
    const cell = { left: box.left + LONG.c * COL_MM * box.k, top: box.top + LONG.r * ROW_MM * box.k, width: COL_MM * box.k, height: ROW_MM * box.k }
    judgeLongCell(await screenshotPng(driver, 'working-day-long-cell.png'), cell, 'on the screen')

    await (await driver.findElement(By.css('.ce-ribbon__tab[data-tab="file"]'))).click()
    await waitFor(driver, 'return document.querySelector(".ce-ribbon__panel[data-panel=file] [data-command=print]")')
    await driver.wait(async () => {
      try {
        await (await driver.findElement(By.css('.ce-ribbon__panel [data-command=print]'))).click()
        return true
      } catch (error) {
        if (error.name === 'ElementClickInterceptedError') return false
        throw error
      }
    }, 10000, 'the print button takes the click')
    await driver.wait(() => fs.existsSync(printed) && fs.statSync(printed).size > 0, 60000, 'the print writes the PDF')
    await waitFor(driver, 'return !document.querySelector(".quon-editor.printing")', 60000)
    const dpi = 200
    const stem = path.join(xdg.root, 'route-page')
    await exec('pdftoppm', ['-r', String(dpi), '-f', String(box.page), '-l', String(box.page), '-singlefile', '-png', printed, stem])
    const page = decodePng(fs.readFileSync(`${stem}.png`))
    const k = dpi / 25.4
    const paperCell = { left: (box.mm.x + LONG.c * COL_MM) * k, top: (box.mm.y + LONG.r * ROW_MM) * k, width: COL_MM * k, height: ROW_MM * k }
    judgeLongCell(page, paperCell, 'in the PDF')
  })

  test('Ctrl+A outside text editing selects no text of the window', async () => {
    await (await driver.findElement(By.css('.ce-ribbon__tab[data-tab="home"]'))).click()
    await js(driver, 'document.activeElement?.blur(); getSelection().removeAllRanges()')
    await chord(driver, 'a')
    await driver.sleep(200)
    assert.equal(await js(driver, 'return getSelection().toString()'), '', 'nothing of the ribbon, the panes or the title is selected')
  })

  test('a locked block is page background: a press reaches the unlocked block under it; Tab and typing after a click on a locked table change none of its properties', async () => {
    await zoomTo(driver, 1)
    await scrollToCell(driver, 0, 0)
    // The table locks itself when its editing ends; a text block is put under its right part.
    if (!(await tableOf(driver)).locked) {
      await openTable(driver, 5, 0)
      await driver.actions().sendKeys(Key.ESCAPE).perform()
    }
    await waitFor(driver, `${SHOWN_EDITOR_CONTEXT}; return ${TABLE}.locked === true`)
    const note = await onEditor(driver, `
      ed.addBlock('text')
      const id = ed.selectedIds.value[0]
      ed.patchSelected({ x: 50, y: 22, w: 25, h: 12, text: '<p>备注</p>' })
      ed.layerBlock('back')
      return id`)
    // The text block stays selected, so unlocked (text blocks lock themselves when they are left).
    await waitFor(driver, `${SHOWN_EDITOR_CONTEXT}; const blocks = ed.doc.value.pages.flatMap((s) => s.blocks); const n = blocks.findIndex((b) => b.id === arguments[0]); return n >= 0 && n < blocks.findIndex((b) => b.id === window.__routeId) && blocks[n].locked !== true && blocks[n].x === 50`, 5000, note)
    await frames(driver)
    const box = await tableBox(driver)
    const k = box.k
    await clickAt(driver, { x: Math.round(box.left + (62 - box.mm.x) * k), y: Math.round(box.top + (26 - box.mm.y) * k) })
    // The press and the click reach the text block: it stays selected and opens for typing.
    await waitFor(driver, `${SHOWN_EDITOR_CONTEXT}; return ed.selectedIds.value.join() === arguments[0] && document.querySelector('.quon-edit-layer')?.textContent.includes('备注')`, 5000, note)
    assert.equal((await tableOf(driver)).locked, true, 'the table stays locked')
    await driver.actions().sendKeys(Key.ESCAPE).perform()
    await waitFor(driver, 'return !document.querySelector(".quon-edit-layer")')

    const before = await tableOf(driver)
    const title = await onEditor(driver, 'return ed.doc.value.title')
    await clickAt(driver, { x: Math.round(box.left + 30 * k), y: Math.round(box.top + 50 * k) })
    await driver.sleep(300)
    assert.deepEqual(await onEditor(driver, 'return ed.selectedIds.value'), [], 'a click on a locked table selects nothing')
    await driver.actions().sendKeys(Key.TAB).perform()
    for (let i = 0; i < 8; i++) await driver.actions().sendKeys('abc'.repeat(10)).perform()
    await driver.sleep(300)
    const after = await tableOf(driver)
    for (const key of ['name', 'locked', 'x', 'y', 'w', 'h']) assert.equal(after[key], before[key], `the table's ${key} is unchanged`)
    assert.equal(await onEditor(driver, 'return ed.doc.value.title'), title, 'nor did the typing land in the document panel')
  })

  test('saved and reopened, the table keeps the one merge', async () => {
    await js(driver, 'document.activeElement?.blur()')
    await chord(driver, 's')
    await driver.wait(() => fs.existsSync(docPath), 15000, 'Ctrl+S writes the file')
    await waitFor(driver, 'return !document.querySelector(".ce-ribbon__dirty")')
    const saved = await tableOf(driver)
    await (await driver.findElement(By.css('.doc-tab-close'))).click()
    await waitFor(driver, 'return !document.querySelector(".doc-tab") && document.querySelector(".recent-row")')
    await (await driver.findElement(By.css('.recent-row'))).click()
    await waitFor(driver, 'return document.querySelector(".ce-ribbon") && document.querySelectorAll(".paper canvas").length > 0')
    const reopened = await driver.wait(async () => {
      const t = JSON.parse(await onEditor(driver, 'const t = ed.doc.value?.pages.flatMap((s) => s.blocks).find((b) => b.id === window.__routeId); return JSON.stringify(t ? { merges: t.merges ?? [], rows: t.rows, name: t.name ?? "", x: t.x, y: t.y, w: t.w, h: t.h } : null)').catch(() => 'null'))
      return t
    }, 10000, 'the reopened document has the table')
    assert.deepEqual(reopened.merges, [{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }])
    assert.equal(reopened.rows.length, ROWS)
    for (const key of ['name', 'x', 'y', 'w', 'h']) assert.equal(reopened[key], saved[key], `the saved ${key}`)
  })

  test("a table inserted on a template's cover goes into the room the template leaves and paints its cells; without such room it is refused with a message", async () => {
    // The cover as a template leaves it in a document: fixed content and one area for new content.
    const cover = await onEditor(driver, `
      const s = ed.doc.value.pages.findIndex((p) => p.role === 'cover')
      ed.doc.value.pages[s].blocks.push(
        { id: 'cover-title', kind: 'text', layout: 'float', x: 20, y: 20, w: 170, h: 20, text: '<p>机械加工工艺规程</p>', locked: true, fill: false },
        { id: 'cover-room', kind: 'text', layout: 'float', x: 30, y: 80, w: 120, h: 60, fixedHeight: true, text: '', locked: true, fill: false, allowPlace: true })
      return s`)
    const coverTables = () => onEditor(driver, 'return ed.doc.value.pages[arguments[0]].blocks.filter((b) => b.kind === "table" && b.id !== window.__routeId).map((b) => b.id)', cover)
    const insertTable = async () => {
      await js(driver, `document.querySelector('.nav-outline [data-row="section"][data-section="${cover}"]').click()`)
      await waitFor(driver, `${SHOWN_EDITOR_CONTEXT}; return ed.activeSection.value === ${cover}`)
      await (await driver.findElement(By.css('.ce-ribbon__tab[data-tab="insert"]'))).click()
      await waitFor(driver, 'return document.querySelector(\'[data-command="insert-table-menu"] .ribbon-popup__trigger\')')
      await (await driver.findElement(By.css('[data-command="insert-table-menu"] .ribbon-popup__trigger'))).click()
      await waitFor(driver, 'return document.querySelector(\'.table-size [data-cell="2:2"]\')')
      await (await driver.findElement(By.css('.table-size [data-cell="2:2"]'))).click()
    }
    await insertTable()
    await driver.wait(async () => (await coverTables()).length === 1, 5000).catch(async () => {
      const state = await onEditor(driver, 'return JSON.stringify({ active: ed.activeSection.value, blocks: ed.doc.value.pages.map((s) => s.blocks.map((b) => [b.kind, b.id, b.x, b.y])), messages: [...document.querySelectorAll(".el-message")].map((m) => m.innerText) })')
      assert.fail(`a table is made on the cover: ${state}`)
    })
    const made = await onEditor(driver, `
      const lb = ed.pages.value.flatMap((p) => p.blocks).find((b) => b.block.kind === 'table' && b.block.id !== window.__routeId)
      return { x: lb.x, y: lb.y, w: lb.w, h: lb.h, clip: lb.placeClip ?? null }`)
    assert.ok(made.x >= 30 && made.y >= 80 && made.x + made.w <= 150 + 0.01, `the table lies in the cover's room: ${JSON.stringify(made)}`)
    assert.equal(made.clip, null, 'it is painted whole')
    await js(driver, 'document.activeElement?.blur()')
    await onEditor(driver, 'ed.selectMany([])')
    await driver.actions().sendKeys(Key.ESCAPE).perform()
    await zoomTo(driver, 1)
    const page = await onEditor(driver, 'return ed.pages.value.find((p) => p.section === arguments[0]).pageNo', cover)
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start" })', page)
    await frames(driver)
    const paper = await js(driver, 'const r = document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').getBoundingClientRect(); return { left: r.left, top: r.top }', page)
    const k = 96 / 25.4
    const png = await screenshotPng(driver, 'working-day-cover-table.png')
    // Its grid: the top edge and the middle row line are drawn along most of its width.
    for (const y of [made.y, made.y + made.h / 2]) {
      const line = ink(png, { left: paper.left + (made.x + 2) * k, top: paper.top + y * k - 2, width: (made.w - 4) * k, height: 4 })
      assert.ok(line.dark > (made.w - 4) * k * 0.8, `the table's line at ${y} mm is painted (${line.dark} dark pixels)`)
    }

    // Without room for new content the table is not made, and a message says why.
    await onEditor(driver, 'const list = ed.doc.value.pages[arguments[0]].blocks; list.splice(list.findIndex((b) => b.id === "cover-room"), 1)', cover)
    await insertTable()
    await waitFor(driver, 'return [...document.querySelectorAll(".el-message")].some((m) => m.innerText.includes("可放置区域"))', 5000)
    assert.equal((await coverTables()).length, 1, 'no second table is made')
  })
})
