// The system clipboard of the real tarnvale under Xvfb: blocks copied in one document window paste as
// blocks in another, table cells copied in one window paste as cells into a table opened in another,
// and, with a clipboard manager from Debian's packages on the display, copied blocks outlive the program
// and paste after it has started again. Another X client (xclip) stands for the other programs: it reads
// the copied cells as tab-separated text and as an HTML table, and offers HTML (a spreadsheet's range
// too), a picture and hostile contents (a huge blocks item, JSON nested 10,000 deep, a picture claiming
// 100,000 x 100,000 pixels).
// Copying and pasting go through the keys.
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { Key, Origin } from 'selenium-webdriver'
import { acceptThemeChoice, exec, hostCall, makeXdgFolders, processAlive, sleep, startApp, SHOWN_EDITOR_CONTEXT, xprop, xWindowOfLabel } from './helper.mjs'

const BLOCKS = 'web application/x-rovel-quon-blocks'
const CELLS = 'web application/x-quon-cells+json'

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const onEditor = (driver, body, ...args) => js(driver, `${SHOWN_EDITOR_CONTEXT}\n${body}`, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script)
const blocksOf = (driver) => onEditor(driver, 'return JSON.parse(JSON.stringify(ed.doc.value.pages.flatMap((s) => s.blocks)))')

const doc = (title, blocks) => ({ title, pages: [{ role: 'content', name: '内容', blocks }] })
const TABLE = (id, x, y, rows) => ({
  id, kind: 'table', layout: 'float', x, y, w: 120, h: rows.length * 10, borderWidth: 0.26, text: '', fontSize: 10.5, locked: false,
  rows, colWidths: rows[0].map(() => 120 / rows[0].length),
})

describe('the system clipboard between windows, program starts and other programs', () => {
  const xdg = makeXdgFolders()
  let app
  let restarted
  let manager
  let driver
  const handles = {}

  // xclip waits for the owner's answer without end; an owner that never answers fails the read instead.
  const readAs = (type) => exec('xclip', ['-selection', 'clipboard', '-o', '-t', type], app.env, 5000)
  let offering
  /** Another program owns the clipboard with `file` under `type` (and nothing else), until something else is copied. */
  async function offer(type, file) {
    // The last offer ends first: an xclip that lost the clipboard still serves whoever is reading its
    // contents (the clipboard manager copies each new owner's), and a reader stuck in a 50 MB transfer
    // would hold up the next.
    await endOffer()
    offering = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', type, '-i', file], { env: app.env, stdio: 'ignore' })
    await driver.wait(async () => (await readAs('TARGETS').catch(() => '')).split('\n').includes(type), 10000, `xclip offers ${type}`)
  }
  async function endOffer() {
    const last = offering
    offering = null
    if (!last || last.exitCode !== null || last.signalCode !== null) return
    const ended = new Promise((resolve) => last.once('exit', resolve))
    last.kill()
    await ended
  }
  const fixture = (name, content) => {
    const file = path.join(xdg.root, name)
    fs.writeFileSync(file, content)
    return file
  }
  /** The centre of a cell of the open table grid, in the view. */
  const cellCentre = (key) =>
    js(driver, `const r = document.querySelector('.quon-edit-layer [data-cell="' + arguments[0] + '"]').getBoundingClientRect(); return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) }`, key)
  /** The point at the fractions fx, fy of a laid-out block, in the view. */
  const blockPoint = (id, fx, fy) =>
    onEditor(driver, `
      const page = ed.pages.value.find((p) => p.blocks.some((b) => b.block.id === arguments[0]))
      const lb = page.blocks.find((b) => b.block.id === arguments[0])
      const sheet = document.querySelector('.paper[data-page="' + page.pageNo + '"]')
      const k = 96 / 25.4 * ed.scale.value
      let paper = sheet.getBoundingClientRect()
      const at = () => ({ x: Math.round(paper.left + (lb.x + lb.w * arguments[1]) * k), y: Math.round(paper.top + (lb.y + lb.h * arguments[2]) * k) })
      if (at().x < 0 || at().y < 0 || at().x >= innerWidth || at().y >= innerHeight) {
        sheet.scrollIntoView({ block: 'start', inline: 'start' })
        paper = sheet.getBoundingClientRect()
      }
      return at()`, id, fx, fy)
  const pointer = () => driver.actions({ async: true })
  const clickAt = (p) => pointer().move({ x: p.x, y: p.y, origin: Origin.VIEWPORT }).press().release().perform()
  const dragOver = (from, to) =>
    pointer().move({ x: from.x, y: from.y, origin: Origin.VIEWPORT }).press()
      .move({ x: Math.round((from.x + to.x) / 2), y: Math.round((from.y + to.y) / 2), origin: Origin.VIEWPORT, duration: 100 })
      .move({ x: to.x, y: to.y, origin: Origin.VIEWPORT, duration: 100 }).release().perform()
  /** Selects the table and clicks into its cell at fx, fy: the grid opens with the caret in that cell. */
  async function openTable(id, fx, fy) {
    await selectBlock(id)
    await clickAt(await blockPoint(id, fx, fy))
    await waitFor(driver, 'return document.querySelector(".quon-edit-layer .quon-table-view") && document.activeElement?.matches(".table-cell-text")', 10000)
  }
  const rowsOf = async (id) => (await blocksOf(driver)).find((b) => b.id === id).rows.map((r) => r.map((c) => String(c).replace(/<[^>]*>/g, '')))
  const messages = () => js(driver, 'return [...document.querySelectorAll(".el-message")].map((m) => m.textContent.trim())')

  async function openWindow(token, title, blocks) {
    const payload = JSON.stringify({ title, kind: 'doc', doc: doc(title, blocks), dirty: false })
    const answer = await hostCall(driver, 'open_doc_window', { token, title, payload })
    assert.equal(answer.ok, true, JSON.stringify(answer))
    await driver.wait(async () => {
      for (const handle of await driver.getAllWindowHandles()) {
        await driver.switchTo().window(handle)
        if ((await js(driver, 'return window.__TARNVALE__ && window.__TARNVALE__.label')) === `doc-${token}`) return (handles[token] = handle)
      }
      return false
    }, 15000, `window doc-${token}`)
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0 && document.querySelector(".ce-ribbon")', 20000)
    // A document locks the blocks it was given on loading; these stand for blocks the user made.
    await onEditor(driver, 'for (const s of ed.doc.value.pages) for (const b of s.blocks) b.locked = false')
    await sleep(500)
  }
  const showWindow = (token) => driver.switchTo().window(handles[token])

  const chord = (key) => driver.actions().keyDown(Key.CONTROL).sendKeys(key).keyUp(Key.CONTROL).perform()
  /** Selects one block (as a click on it would) and leaves the focus on the page. */
  async function selectBlock(id) {
    await onEditor(driver, 'const i = ed.doc.value.pages.findIndex((s) => s.blocks.some((b) => b.id === arguments[0])); ed.selectBlockById(i, arguments[0])', id)
    await driver.wait(async () => (await onEditor(driver, 'return ed.selectedIds.value.join()')) === id, 5000, 'the block is selected')
  }
  /** Nothing selected, no dialog or message in the way. */
  async function pressEmptyPaper() {
    await driver.actions().sendKeys(Key.ESCAPE).perform()
    await onEditor(driver, 'ed.selectMany([]); document.activeElement?.blur?.()')
    await sleep(200)
  }
  const newBlocks = async (known, count = 1, timeout = 10000) => {
    let found = []
    await driver.wait(async () => (found = (await blocksOf(driver)).filter((b) => !known.has(b.id))).length >= count, timeout, 'the pasted blocks')
    return found
  }

  before(async () => {
    app = await startApp({ xdg, width: 1600, height: 1000 })
    driver = app.driver
    await acceptThemeChoice(driver)
    handles.main = await driver.getWindowHandle()
    // xfsettingsd's clipboard manager keeps every target a program hands over when it ends; it needs a
    // session bus for its settings store.
    manager = spawn('dbus-run-session', ['--', 'xfsettingsd', '--disable-wm-check', '--sm-client-disable'], {
      env: { ...app.env, NO_AT_BRIDGE: '1' },
      stdio: 'ignore',
      detached: true,
    })
    await openWindow('clipA', '甲', [
      { id: 'src', kind: 'shape', layout: 'float', x: 30, y: 30, w: 50, h: 20, text: '来源块', fontSize: 10.5, locked: false },
      TABLE('cellsA', 30, 70, [['甲一', '甲二'], ['甲三', '甲四']]),
    ])
    await openWindow('clipB', '乙', [TABLE('cellsB', 30, 40, [['', '', ''], ['', '', ''], ['', '', '']])])
  })
  after(async () => {
    if (manager) {
      try {
        process.kill(-manager.pid, 'SIGTERM')
      } catch {}
    }
    await endOffer()
    await restarted?.close()
    await app?.close()
    xdg.remove()
  })

  test('blocks copied in one window paste as blocks, not a picture, in another', { timeout: 60_000 }, async () => {
    await showWindow('clipA')
    await selectBlock('src')
    await chord('c')
    await driver.wait(async () => (await readAs('TARGETS')).includes(BLOCKS), 5000, 'the blocks are on the clipboard')
    const targets = await readAs('TARGETS')
    assert.ok(targets.includes('image/png'), `a picture for other programs beside the blocks: ${targets}`)

    await showWindow('clipB')
    const known = new Set((await blocksOf(driver)).map((b) => b.id))
    await pressEmptyPaper()
    await chord('v')
    const [pasted] = await newBlocks(known)
    assert.deepEqual([pasted.kind, pasted.w, pasted.h, pasted.text], ['shape', 50, 20, '来源块'])
    assert.notEqual(pasted.id, 'src')
  })

  test('cells copied in one window paste as cells into a table opened in another; other programs read them as text and as a table', { timeout: 90_000 }, async () => {
    await showWindow('clipA')
    await pressEmptyPaper()
    await openTable('cellsA', 0.25, 0.25)
    await dragOver(await cellCentre('0:0'), await cellCentre('1:1'))
    await driver.wait(async () => (await onEditor(driver, 'const s = ed.cellSelection.value; return s && [s.r1, s.c1, s.r2, s.c2].join()')) === '0,0,1,1', 5000, 'the four cells are selected')
    await chord('c')
    await driver.wait(async () => (await readAs('TARGETS')).split('\n').includes(CELLS), 5000, 'the cells are on the clipboard')
    assert.equal((await readAs('UTF8_STRING')).trim(), '甲一\t甲二\n甲三\t甲四')
    const table = await readAs('text/html')
    assert.match(table, /^<table>.*<\/table>$/s, table)
    const rows = [...table.matchAll(/<tr>(.*?)<\/tr>/g)].map((r) => [...r[1].matchAll(/<td>(.*?)<\/td>/g)].map((c) => c[1].replace(/<[^>]*>/g, '')))
    assert.deepEqual(rows, [['甲一', '甲二'], ['甲三', '甲四']], table)
    await pressEmptyPaper()

    await showWindow('clipB')
    await pressEmptyPaper()
    const known = new Set((await blocksOf(driver)).map((b) => b.id))
    // The caret in the middle cell, as a user clicks it; the cells paste from there.
    await openTable('cellsB', 0.5, 0.5)
    assert.equal(await js(driver, 'return document.activeElement.closest("[data-cell]").dataset.cell'), '1:1')
    await chord('v')
    await driver.wait(async () => (await rowsOf('cellsB'))[2][2] === '甲四', 5000, 'the cells are pasted into the open table')
    assert.deepEqual(await rowsOf('cellsB'), [['', '', ''], ['', '甲一', '甲二'], ['', '甲三', '甲四']])
    assert.deepEqual((await blocksOf(driver)).filter((b) => !known.has(b.id)), [], 'no new block')
    await pressEmptyPaper()
  })

  test('HTML another program offers pastes as formatted text, without scripts, handlers or script links', { timeout: 60_000 }, async () => {
    await showWindow('clipB')
    await pressEmptyPaper()
    await offer('text/html', fixture('offered.html',
      '<p><b onmouseover="steal()">粗体工步</b> 与 <a href="javascript:alert(2)" onclick="alert(3)">链接</a><script>alert(1)</script><img src="x" onerror="bad()"></p>'))
    const known = new Set((await blocksOf(driver)).map((b) => b.id))
    await chord('v')
    const [pasted] = await newBlocks(known)
    assert.equal(pasted.kind, 'text')
    assert.match(pasted.text, /<(b|strong)>粗体工步<\/(b|strong)>|font-weight: ?(bold|700)[^>]*>粗体工步/, pasted.text)
    assert.ok(pasted.text.includes('链接'), pasted.text)
    assert.doesNotMatch(pasted.text, /script|onmouseover|onclick|onerror|javascript:|alert|steal/i)
  })

  test('a spreadsheet range another program offers as HTML pastes as a line per row, its cells apart', { timeout: 60_000 }, async () => {
    await showWindow('clipB')
    await pressEmptyPaper()
    await offer('text/html', fixture('range.html',
      '<html><body><table><tr><td colspan="2"><b>工序</b></td><td>设备</td></tr>\n<tr><td rowspan="2">10</td><td>粗车</td><td>CA6140</td></tr><tr><td>精车</td><td>CK6150</td></tr></table></body></html>'))
    const known = new Set((await blocksOf(driver)).map((b) => b.id))
    await chord('v')
    const [pasted] = await newBlocks(known)
    assert.equal(pasted.kind, 'text')
    assert.equal(pasted.text.replace(/<br>/g, '\n').replace(/<[^>]*>/g, ''), '工序\t设备\n10\t粗车\tCA6140\n精车\tCK6150', pasted.text)
  })

  test('a picture another program offers pastes as an image block', { timeout: 60_000 }, async () => {
    const png = await js(driver, `const c = document.createElement('canvas'); c.width = 240; c.height = 120
      const g = c.getContext('2d'); g.fillStyle = '#2060c0'; g.fillRect(0, 0, 240, 120); g.fillStyle = '#000'; g.fillRect(20, 20, 40, 80)
      return c.toDataURL('image/png').split(',')[1]`)
    await pressEmptyPaper()
    await offer('image/png', fixture('offered.png', Buffer.from(png, 'base64')))
    const known = new Set((await blocksOf(driver)).map((b) => b.id))
    await chord('v')
    const [pasted] = await newBlocks(known)
    assert.equal(pasted.kind, 'image')
    assert.equal(pasted.image.name, '剪贴板图片')
    assert.ok(Math.abs(pasted.h / pasted.w - 0.5) < 0.01, `${pasted.w} x ${pasted.h}`)
  })

  test('hostile contents from another program end in the paste rules or a clear message, and the window goes on', { timeout: 120_000 }, async () => {
    await showWindow('clipB')
    const deep = '['.repeat(10_000) + ']'.repeat(10_000)
    const block = JSON.stringify({ kind: 'text', layout: 'float', x: 10, y: 10, w: 40, h: 8, text: '<p>' + '工'.repeat(300) + '</p>' })
    const huge = '[' + Array.from({ length: Math.ceil((50 * 1024 * 1024) / (block.length + 1)) }, () => block).join(',') + ']'
    // A PNG signature and header claiming 100,000 x 100,000 pixels, with no picture behind it.
    const claim = Buffer.alloc(33)
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82]).copy(claim)
    claim.writeUInt32BE(100_000, 16)
    claim.writeUInt32BE(100_000, 20)
    claim.set([8, 6, 0, 0, 0], 24)
    const cases = [
      ['a blocks item of 50 MB', BLOCKS, fixture('huge-blocks.json', huge), null],
      ['blocks nested 10,000 deep', BLOCKS, fixture('deep-blocks.json', `[{"kind":"text","x":1,"y":1,"v":${deep}}]`), null],
      ['cells nested 10,000 deep', CELLS, fixture('deep-cells.json', `[[${deep}]]`), null],
      ['a picture claiming 100,000 x 100,000 pixels', 'image/png', fixture('claim.png', claim), '无法读取该图片：图片尺寸过大（超过 6700 万像素）。'],
    ]
    for (const [what, type, file, message] of cases) {
      await pressEmptyPaper()
      await offer(type, file)
      const known = new Set((await blocksOf(driver)).map((b) => b.id))
      await chord('v')
      if (message) await driver.wait(async () => (await messages()).includes(message), 15000, `${what}: the message`)
      else await sleep(2500)
      assert.deepEqual((await blocksOf(driver)).filter((b) => !known.has(b.id)).map((b) => b.kind), [], `${what}: nothing is pasted`)
    }
    // The window still answers: text copied now pastes at once.
    await offer('UTF8_STRING', fixture('after.txt', '工步五'))
    const known = new Set((await blocksOf(driver)).map((b) => b.id))
    await pressEmptyPaper()
    await chord('v')
    const [pasted] = await newBlocks(known)
    assert.match(pasted.text, /工步五/)
  })

  test('with a clipboard manager running, copied blocks paste after the program has ended and started again', { timeout: 120_000 }, async () => {
    await showWindow('clipA')
    await pressEmptyPaper()
    await selectBlock('src')
    await chord('c')
    await driver.wait(async () => (await readAs('TARGETS')).includes(BLOCKS), 5000, 'the blocks are on the clipboard')
    const pid = Number((await xprop(app.env, await xWindowOfLabel(app.env, 'main'), '_NET_WM_PID')).match(/= (\d+)/)[1])
    // Ends the program the way an update does; on its way out it hands the clipboard to the manager.
    await hostCall(driver, 'process:exit', { code: 0 }).catch(() => {})
    for (let i = 0; i < 200 && processAlive(pid); i++) await sleep(50)
    assert.equal(processAlive(pid), false, 'the program has ended')
    const kept = await readAs('TARGETS').catch((error) => String(error))
    assert.ok(kept.includes(BLOCKS), `the clipboard manager keeps the blocks after the program ended: ${kept}`)

    restarted = await startApp({ on: app })
    driver = restarted.driver
    await openWindow('clipC', '丙', [])
    await pressEmptyPaper()
    await chord('v')
    const [pasted] = await newBlocks(new Set())
    assert.deepEqual([pasted.kind, pasted.w, pasted.h, pasted.text], ['shape', 50, 20, '来源块'])
  })
})
