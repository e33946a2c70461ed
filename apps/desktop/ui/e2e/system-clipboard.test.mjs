// The system clipboard of the real tarnvale under Xvfb: blocks copied in one document window paste as
// blocks in another, and, with a clipboard manager from Debian's packages on the display, copied blocks
// outlive the program and paste after it has started again. Copying and pasting go through the keys;
// another X client (xclip) reads what the program offers.
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import { after, before, describe, test } from 'node:test'
import { Key } from 'selenium-webdriver'
import { acceptThemeChoice, exec, hostCall, makeXdgFolders, processAlive, sleep, startApp, SHOWN_EDITOR_CONTEXT, xprop, xWindowOfLabel } from './helper.mjs'

const BLOCKS = 'web application/x-rovel-quon-blocks'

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

  const readAs = (type) => exec('xclip', ['-selection', 'clipboard', '-o', '-t', type], app.env)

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
    await restarted?.close()
    await app?.close()
    xdg.remove()
  })

  test('blocks copied in one window paste as blocks, not a picture, in another', { timeout: 60_000 }, async () => {
    await showWindow('clipA')
    await selectBlock('src')
    await chord('c')
    await driver.wait(async () => (await exec('xclip', ['-selection', 'clipboard', '-o', '-t', 'TARGETS'], app.env)).includes(BLOCKS), 5000, 'the blocks are on the clipboard')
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
