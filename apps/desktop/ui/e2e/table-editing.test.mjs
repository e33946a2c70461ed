// Editing a table on the page of the real tarnvale: a table is inserted through the editor's own
// command, then everything else goes through the window: a click opens it, Chinese text is typed
// with Tab moving between cells, the Table tab merges and splits cells and inserts a row, a grid
// line is dragged and the table pen draws a line. Undo takes back each of those steps alone, redo
// brings them back, and the table survives saving and reopening. A screenshot shows its grid and text.
// In a text-flow table, typed text runs on into the row below and deleting pulls it back up; a
// data chip in a cell follows its field while the table is open.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { By, Key, Origin } from 'selenium-webdriver'
import { acceptThemeChoice, openBlankDocument, clickText, decodePng, makeXdgFolders, saveScreenshot, sleep, startApp, SHOWN_EDITOR_CONTEXT } from './helper.mjs'

const xdg = makeXdgFolders()
const docPath = path.join(xdg.root, '工艺', '表格工艺.tv')
fs.mkdirSync(path.dirname(docPath), { recursive: true })

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000) => driver.wait(async () => Boolean(await js(driver, script)), timeout, script)
const onEditor = (driver, body) => js(driver, `${SHOWN_EDITOR_CONTEXT}\n${body}`)

/** The table's stored grid, as the steps below compare it. */
const TABLE_STATE = `
  const t = ed.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.kind === 'table')
  return t && JSON.stringify({ rows: t.rows, merges: t.merges, colWidths: t.colWidths, rowHeights: t.rowHeights })`
const tableState = async (driver) => JSON.parse(await onEditor(driver, TABLE_STATE))

/** The centre of a live cell on the screen. */
const cellCentre = (driver, key) =>
  js(driver, `const r = document.querySelector('.quon-edit-layer [data-cell="${key}"]').getBoundingClientRect(); return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) }`)

/** The point on the screen at the fractions `fx`, `fy` of the selected block's laid-out box on its page. */
const selectedBlockPoint = (driver, fx, fy) =>
  onEditor(driver, `
    const id = ed.selectedIds.value[0]
    const page = ed.pages.value.find((p) => p.blocks.some((b) => b.block.id === id))
    const lb = page.blocks.find((b) => b.block.id === id)
    const paper = document.querySelector('.paper[data-page="' + page.pageNo + '"]').getBoundingClientRect()
    const k = 96 / 25.4 * ed.scale.value
    return { x: Math.round(paper.left + (lb.x + lb.w * ${fx}) * k), y: Math.round(paper.top + (lb.y + lb.h * ${fy}) * k) }`)

async function clickAt(driver, point) {
  await driver.actions({ async: true }).move({ x: point.x, y: point.y, origin: Origin.VIEWPORT }).press().release().perform()
}

async function drag(driver, from, to) {
  await driver.actions({ async: true })
    .move({ x: from.x, y: from.y, origin: Origin.VIEWPORT }).press()
    .move({ x: Math.round((from.x + to.x) / 2), y: Math.round((from.y + to.y) / 2), origin: Origin.VIEWPORT, duration: 100 })
    .move({ x: to.x, y: to.y, origin: Origin.VIEWPORT, duration: 100 })
    .release().perform()
}

const ribbonButton = async (driver, command) => {
  await waitFor(driver, `return document.querySelector('.ce-ribbon__panel [data-command="${command}"]:not([aria-disabled="true"])')`)
  await (await driver.findElement(By.css(`.ce-ribbon__panel [data-command="${command}"]`))).click()
}

async function chord(driver, key) {
  await driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform()
}

describe('tarnvale table editing', () => {
  let app
  let driver
  /** The table after each step, the first being the typed table. */
  const states = []

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([docPath]) } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    await acceptThemeChoice(driver)
    await openBlankDocument(driver)
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('a click opens the inserted table and Tab moves between the cells typed in Chinese', async () => {
    // A table narrow enough to lie wholly inside the page and the visible canvas.
    await onEditor(driver, 'ed.addBlock("table", { rows: 2, cols: 2 }); ed.patchSelected({ w: 120, colWidths: [60, 60] })')
    await waitFor(driver, `${SHOWN_EDITOR_CONTEXT}; return ed.selectedBlock.value?.kind === 'table'`)
    // The table's cell (0, 0) on the screen, from its laid-out box on its page.
    const point = await selectedBlockPoint(driver, 1 / 4, 1 / 4)
    await clickAt(driver, point)
    await waitFor(driver, 'return document.querySelector(".quon-edit-layer .quon-table-view") && document.activeElement?.matches(".table-cell-text")')
    assert.equal(await js(driver, 'return document.activeElement.dataset.r + ":" + document.activeElement.dataset.c'), '0:0')
    await driver.actions().sendKeys('工艺').perform()
    await driver.actions().sendKeys(Key.TAB).perform()
    assert.equal(await js(driver, 'return document.activeElement.dataset.r + ":" + document.activeElement.dataset.c'), '0:1')
    await driver.actions().sendKeys('工序').perform()
    await driver.wait(async () => (await tableState(driver)).rows[0].join('|') === '工艺|工序', 5000, 'the typed cells are stored')
    assert.equal(await onEditor(driver, 'return ed.tableEditing.value'), true)
    states.push(await tableState(driver))
  })

  test('the Table tab merges and splits cells and inserts a row', async () => {
    await (await driver.findElement(By.css('.ce-ribbon__tab[data-tab="table"]'))).click()
    await drag(driver, await cellCentre(driver, '0:0'), await cellCentre(driver, '0:1'))
    await driver.wait(async () => (await onEditor(driver, 'const s = ed.cellSelection.value; return s && [s.r1, s.c1, s.r2, s.c2].join()')) === '0,0,0,1', 5000, 'dragging over the row selects it')
    await ribbonButton(driver, 'merge')
    await driver.wait(async () => (await tableState(driver)).merges.length === 1, 5000, 'merged')
    const merged = await tableState(driver)
    assert.deepEqual(merged.rows[0], ['工艺<br>工序', ''])
    assert.deepEqual(merged.merges, [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }])
    states.push(merged)

    await ribbonButton(driver, 'split')
    await driver.wait(async () => (await tableState(driver)).merges.length === 0, 5000, 'split')
    states.push(await tableState(driver))

    await ribbonButton(driver, 'row-below')
    await driver.wait(async () => (await tableState(driver)).rows.length === 3, 5000, 'a row below')
    const grown = await tableState(driver)
    assert.deepEqual(grown.rows, [['工艺<br>工序', ''], ['', ''], ['', '']])
    states.push(grown)
  })

  test('a grid line drags and the table pen draws a new line', async () => {
    const before = await tableState(driver)
    const grip = await js(driver, 'const g = [...document.querySelectorAll(".quon-edit-layer .line-grip.is-v")][0].getBoundingClientRect(); return { x: Math.round(g.left + g.width / 2), y: Math.round(g.top + g.height * 0.75) }')
    await drag(driver, grip, { x: grip.x + 40, y: grip.y })
    await driver.wait(async () => (await tableState(driver)).colWidths[0] > before.colWidths[0] + 5, 5000, 'the column line moved right')
    const dragged = await tableState(driver)
    assert.ok(Math.abs(dragged.colWidths[0] + dragged.colWidths[1] - (before.colWidths[0] + before.colWidths[1])) < 0.05, 'the pair keeps its width')
    states.push(dragged)

    await ribbonButton(driver, 'pen-draw')
    await waitFor(driver, 'return document.querySelector(".quon-edit-layer .table-pen-layer")')
    // A stroke through the middle of the last row, over the first column only.
    const row = await js(driver, 'const r = document.querySelector(\'.quon-edit-layer [data-cell="2:0"]\').getBoundingClientRect(); return { l: r.left, r: r.right, y: r.top + r.height / 2 }')
    await drag(driver, { x: Math.round(row.l + 24), y: Math.round(row.y) }, { x: Math.round(row.r - 8), y: Math.round(row.y) })
    await driver.wait(async () => (await tableState(driver)).rows.length === 4, 5000, 'the pen split the row')
    const drawn = await tableState(driver)
    assert.deepEqual(drawn.merges, [{ r: 2, c: 1, rowSpan: 2, colSpan: 1 }], 'the new line shows under the first column only')
    states.push(drawn)
    await driver.actions().sendKeys(Key.ESCAPE).perform()
    await waitFor(driver, `${SHOWN_EDITOR_CONTEXT}; return ed.tablePen.value === 'none'`)
  })

  test('undo takes back each step alone, redo brings them back', async () => {
    await driver.actions().sendKeys(Key.ESCAPE).perform()
    await waitFor(driver, 'return !document.querySelector(".quon-edit-layer")')
    assert.deepEqual(await tableState(driver), states.at(-1), 'leaving the table changes nothing')
    await js(driver, 'document.activeElement?.blur()')
    for (let i = states.length - 2; i >= 0; i--) {
      await chord(driver, 'z')
      await driver.wait(async () => JSON.stringify(await tableState(driver)) === JSON.stringify(states[i]), 5000, `undo back to step ${i}`)
    }
    for (let i = 1; i < states.length; i++) {
      await chord(driver, 'y')
      await driver.wait(async () => JSON.stringify(await tableState(driver)) === JSON.stringify(states[i]), 5000, `redo to step ${i}`)
    }
  })

  test('the table survives saving and reopening, and its grid and text are painted', async () => {
    await chord(driver, 's')
    await driver.wait(() => fs.existsSync(docPath), 15000, 'Ctrl+S writes the file')
    await waitFor(driver, 'return !document.querySelector(".ce-ribbon__dirty")')
    await (await driver.findElement(By.css('.doc-tab-close'))).click()
    await waitFor(driver, 'return !document.querySelector(".doc-tab") && document.querySelector(".recent-row")')
    await (await driver.findElement(By.css('.recent-row'))).click()
    await waitFor(driver, 'return document.querySelector(".ce-ribbon") && document.querySelectorAll(".paper canvas").length > 0')
    await driver.wait(async () => (await tableState(driver).catch(() => null)) !== null, 10000, 'the reopened document has the table')
    assert.deepEqual(await tableState(driver), states.at(-1))

    await sleep(500)
    const box = await onEditor(driver, `
      const page = ed.pages.value.find((p) => p.blocks.some((b) => b.block.kind === 'table'))
      const lb = page.blocks.find((b) => b.block.kind === 'table')
      const paper = document.querySelector('.paper[data-page="' + page.pageNo + '"]').getBoundingClientRect()
      const k = 96 / 25.4 * ed.scale.value
      const widths = lb.block.colWidths, heights = lb.block.rowHeights
      const sum = widths.reduce((a, b) => a + b, 0)
      return { x: paper.left + lb.x * k, y: paper.top + lb.y * k, w: lb.w * k, h: lb.h * k, split: (widths[0] / sum) * lb.w * k }`)
    const base64 = await driver.takeScreenshot()
    saveScreenshot('table-editing.png', base64)
    const shot = decodePng(Buffer.from(base64, 'base64'))
    const dark = (x, y) => {
      const [r, g, b] = shot.pixel(Math.round(x), Math.round(y))
      return r + g + b < 3 * 150
    }
    /** Whether a line of dark pixels runs near a position, along most of the given span. */
    const lineNear = (vertical, at, from, to) => {
      let hits = 0
      let total = 0
      for (let p = from + 3; p < to - 3; p += 2) {
        total++
        for (let d = -2; d <= 2; d++) if (vertical ? dark(at + d, p) : dark(p, at + d)) { hits++; break }
      }
      return hits / total > 0.8
    }
    assert.ok(lineNear(false, box.y, box.x, box.x + box.w), 'the top edge is drawn')
    assert.ok(lineNear(true, box.x, box.y, box.y + box.h), 'the left edge is drawn')
    assert.ok(lineNear(true, box.x + box.split, box.y, box.y + box.h), 'the dragged column line is drawn where it was dropped')
    // The first row holds the two typed words: ink inside the top-left cell, away from its edges.
    let ink = 0
    const rowH = box.h / 4
    for (let x = box.x + 4; x < box.x + box.split - 4; x++) for (let y = box.y + 3; y < box.y + rowH - 3; y++) if (dark(x, y)) ink++
    assert.ok(ink > 30, `the cell text is painted (${ink} dark pixels)`)
  })

  test('in a text-flow table typed text runs on into the next row and deleting pulls it back up', async () => {
    await onEditor(driver, 'ed.addBlock("table", { rows: 3, cols: 1 }); ed.patchSelected({ w: 30, colWidths: [30], textFlow: true })')
    await waitFor(driver, `${SHOWN_EDITOR_CONTEXT}; const b = ed.selectedBlock.value; return b?.kind === 'table' && b.textFlow === true`)
    const FLOW_STATE = `
      const t = ed.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.kind === 'table' && b.textFlow === true)
      return JSON.stringify({ rows: t.rows.map((row) => row[0]), cellFlow: t.cellFlow ?? null })`
    const flowState = async () => JSON.parse(await onEditor(driver, FLOW_STATE))
    const point = await selectedBlockPoint(driver, 1 / 4, 1 / 6)
    await clickAt(driver, point)
    await waitFor(driver, 'return document.activeElement?.matches(".quon-table-view .table-cell-text") && document.activeElement.dataset.r === "0"')
    // About seven characters fit 30 mm: ten run on into a continuation row, the caret with them.
    const typed = '工艺规程编制工具表格'
    for (const ch of typed) await driver.actions().sendKeys(ch).perform()
    await driver.wait(async () => (await flowState()).rows.join('') === typed, 5000, 'every typed character is stored')
    const pushed = await flowState()
    assert.ok(pushed.rows[0].length > 0 && pushed.rows[1].length > 0, `the text runs on into the second row: ${JSON.stringify(pushed.rows)}`)
    assert.deepEqual(pushed.cellFlow, { '1:0': true })
    assert.equal(pushed.rows.length, 3, 'the table keeps its rows: the empty last row made room')
    assert.equal(await js(driver, 'return document.activeElement.dataset.r'), '1', 'the caret went along into the second row')

    // Backspace at the end of the first row: each deletion pulls a character back up, and once the
    // second row is empty it goes away.
    const [first, second] = [pushed.rows[0].length, pushed.rows[1].length]
    await js(driver, `
      const el = document.querySelector('.quon-table-view [data-cell="0:0"] .table-cell-text')
      el.focus()
      const range = document.createRange()
      range.selectNodeContents(el)
      range.collapse(false)
      getSelection().removeAllRanges()
      getSelection().addRange(range)`)
    for (let i = 0; i <= second; i++) {
      await driver.actions().sendKeys(Key.BACK_SPACE).perform()
      await sleep(150)
    }
    const expected = typed.slice(0, first - 1 - second) + typed.slice(first)
    // Waits for the last pull; a timeout leaves the comparison below to show what was stored.
    await driver.wait(async () => (await flowState()).rows[0] === expected, 5000).catch(() => {})
    const pulled = await flowState()
    assert.deepEqual(pulled, { rows: [expected, '', ''], cellFlow: null })
  })

  test('a chip in a cell follows its data field while the table is open', async () => {
    const setMaterial = (value) => onEditor(driver, `ed.setObjectData({ type: 'doc' }, [{ name: '材料', type: 'text', value: '${value}', source: '' }])`)
    await setMaterial('45钢')
    const ref = await driver.wait(() => onEditor(driver, `return [...ed.dataFields.value.values()].find((f) => f.name === '材料' && f.value === '45钢')?.ref ?? null`), 5000, 'the field is published')
    const cell = `材料：<span class="quon-data" data-src="${ref}">45钢</span>`
    await onEditor(driver, `ed.addBlock("table", { rows: 1, cols: 2 }); ed.patchSelected({ w: 60, colWidths: [30, 30], rows: [[${JSON.stringify(cell)}, '']] })`)
    const point = await selectedBlockPoint(driver, 0.75, 1 / 2)
    await clickAt(driver, point)
    const liveChip = `document.querySelector('.quon-table-view [data-cell="0:0"] .quon-data')`
    await waitFor(driver, `return ${liveChip}?.textContent === '45钢'`)
    await setMaterial('40Cr')
    await waitFor(driver, `return ${liveChip}?.textContent === '40Cr'`, 5000)
    const stored = await onEditor(driver, `return ed.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.kind === 'table' && b.rows[0][0].includes('quon-data')).rows[0][0]`)
    assert.equal(stored, cell.replace('45钢</span>', '40Cr</span>'), 'the refreshed cell is stored')
  })
})
