// Road 2: key presses typed into a text block on page 150 of the large document and on page 1 of
// a one-page document. Each key is timed in the page, from its keydown to the end of the first
// frame painted after the app has handled its input (the frame that shows the glyph); the keys go
// one at a time, each after the last one's frame.
import { AFTER_NEXT_FRAME } from '../realAppSession.mjs'

export const road = 2
export const title = 'a key press in a text block until the glyph is painted'
export const targets = { 'key p150 median ms': 16, 'key p150 p95 ms': 33 }

/** The second tab's document is opened through the dialog. */
export const dialogAnswers = (folder, opts) => [opts.documents.small]

const SHOWN_PAPER = (pageNo) => `[...document.querySelectorAll('.paper[data-page="${pageNo}"]')].find((p) => p.offsetParent !== null)`

/**
 * In the page: times each key from its keydown to the end of the frame after its input
 * (window.__benchKeys.samples) and splits each into its phases (window.__benchKeys.phases): the
 * web view's editing up to the input event; the input's handlers, with the editor's reactive flush
 * (watchers, layout, render), which runs as soon as the handler that queued it returns; what is
 * still queued after the last handler; the wait for the frame; the canvases' paint in it; and the
 * rest of the frame (the web view's style, layout and painting). `--verbose` prints their medians.
 */
export const INSTALL_TIMER = `
  const samples = []
  const phases = []
  let t0 = null
  const down = (e) => {
    if (e.key.length !== 1 || e.ctrlKey || e.metaKey || e.altKey) return
    const now = performance.now()
    t0 = e.timeStamp > 0 && now - e.timeStamp >= 0 && now - e.timeStamp < 5000 ? e.timeStamp : now
  }
  const drawn = () => (window.__tarnvaleAutomation ? window.__tarnvaleAutomation.lastDraw() : null)
  const input = () => {
    if (t0 === null) return
    const start = t0
    t0 = null
    const inputAt = performance.now()
    const before = drawn()
    let handled = inputAt
    let flushed = inputAt
    let frameAt = inputAt
    // Runs after the input's handlers (bubbling to the window last).
    window.addEventListener('input', () => {
      handled = performance.now()
      Promise.resolve().then(() => (flushed = performance.now()))
    }, { once: true })
    requestAnimationFrame(() => (frameAt = performance.now()))
    ${AFTER_NEXT_FRAME}.then((t) => {
      samples.push(t - start)
      const after = drawn()
      const paint = after && before && after.count !== before.count && after.at >= frameAt ? after.ms : 0
      phases.push({ editing: inputAt - start, handlers: handled - inputAt, flush: flushed - handled, wait: frameAt - flushed, paint, rest: t - frameAt - paint })
    })
  }
  window.addEventListener('keydown', down, true)
  window.addEventListener('input', input, true)
  window.__benchKeys = { samples, phases, stop() { window.removeEventListener('keydown', down, true); window.removeEventListener('input', input, true) } }
`

const phaseMedians = (phases) => Object.keys(phases[0]).map((name) => `${name} ${quantile(phases.map((p) => p[name]), 0.5).toFixed(1)}`).join(', ')

/** The median of each phase over the keys, and over the slowest tenth of them, as one line. */
export function phaseLine(phases) {
  if (!phases || phases.length === 0) return 'no phases'
  const total = (p) => Object.values(p).reduce((a, b) => a + b, 0)
  const slowest = [...phases].sort((a, b) => total(b) - total(a)).slice(0, Math.max(1, Math.round(phases.length / 10)))
  return `${phaseMedians(phases)}; the slowest tenth: ${phaseMedians(slowest)}`
}

export const quantile = (values, q) => {
  const sorted = [...values].sort((a, b) => a - b)
  return sorted[Math.min(sorted.length - 1, Math.ceil(q * sorted.length) - 1)]
}

/** Opens the body text block of page `pageNo` for typing and times `keys` key presses in it. */
async function typeOnPage(session, pageNo, keys, opts) {
  const { js, waitFor, inEditor, driver } = session
  const target = await inEditor(`
    const page = editor.pages.value.find((p) => p.pageNo === arguments[0])
    const lb = page && page.blocks.find((b) => b.block.id.startsWith('text-'))
    return lb ? { id: lb.block.id, x: lb.x + 20, y: lb.y + 3, w: page.w } : null`, pageNo)
  if (!target) throw new Error(`page ${pageNo} holds no process text`)
  await js(`${SHOWN_PAPER(pageNo)}.scrollIntoView({ block: 'start' })`)
  await session.paintsSettled({ quiet: 500 })
  const place = async () =>
    js(`const r = ${SHOWN_PAPER(pageNo)}.getBoundingClientRect(); const k = r.width / arguments[2]
        return { x: r.left + arguments[0] * k, y: r.top + arguments[1] * k }`, target.x, target.y, target.w)
  const blockLocked = `${'const b = editor.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.id === arguments[0]); return b && b.locked === false'}`
  // A loaded block is locked: a double-click unlocks it, a click then opens it for typing.
  await session.doubleClick(await place())
  await driver.wait(() => inEditor(blockLocked, target.id), 10000, `${target.id} is not unlocked`)
  await session.click(await place())
  await waitFor('return document.activeElement && document.activeElement.matches(".quon-edit-layer [contenteditable=true]")', 10000)
  await session.sleep(300)
  await js(INSTALL_TIMER)
  const { Key } = await import('selenium-webdriver')
  for (let i = 0; i < keys; i++) {
    await driver.actions().sendKeys('abcdefghij'[i % 10]).perform()
    await driver.wait(() => js('return window.__benchKeys.samples.length > arguments[0]', i), 10000, `key ${i + 1} was not painted`)
  }
  const samples = await js('window.__benchKeys.stop(); return window.__benchKeys.samples')
  opts.log?.(`key on page ${pageNo}, median phases (ms): ${phaseLine(await js('return window.__benchKeys.phases'))}`)
  await driver.actions().sendKeys(Key.ESCAPE).perform()
  await waitFor('return !document.querySelector(".document-pane:not([style*=none]) .quon-edit-layer")', 10000).catch(() => {})
  return { median: quantile(samples, 0.5), p95: quantile(samples, 0.95) }
}

export async function measure(session, opts) {
  const { js, waitFor } = session
  const large = await typeOnPage(session, 150, opts.keys, opts)
  // The one-page document in a second tab, saved and closed again.
  const tabs = await session.tabCount()
  await js('document.querySelector(".bar-button[title=\\"新建 / 打开\\"]").click()')
  await session.clickShownText('.el-dropdown-menu__item', '打开工艺规程文件')
  await waitFor(`return document.querySelectorAll(".doc-tab").length === ${tabs + 1} && document.querySelector(".document-pane:not([style*=none]) .paper canvas")`, 30000)
  await session.paintsSettled({ quiet: 500 })
  const small = await typeOnPage(session, 1, opts.keys, opts)
  await session.timeSave()
  await js('document.querySelector(".doc-tab.is-active .doc-tab-close").click()')
  await waitFor(`return document.querySelectorAll(".doc-tab").length === ${tabs}`, 20000)
  return {
    figures: {
      'key p150 median ms': large.median,
      'key p150 p95 ms': large.p95,
      'key 1-page median ms': small.median,
      'key 1-page p95 ms': small.p95,
    },
  }
}
