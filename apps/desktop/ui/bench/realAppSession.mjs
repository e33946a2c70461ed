// What the roads of the real-app benchmark share: the running tarnvale (started as the real-app
// tests start it), the generated documents, page-side timing, the app's processes and their memory.
import fs from 'node:fs'
import path from 'node:path'
import { acceptThemeChoice, appPath, exec, hostCall, SHOWN_EDITOR, sleep, startApp } from '../e2e/helper.mjs'
import { bundlePageScript, loadBuildSettings } from '../e2e/pageBundle.mjs'
import { benchDocument } from './benchDocument.mjs'

/** A file of a process under /proc as text, or empty when it is gone. */
export const readProc = (pid, file) => {
  try {
    return fs.readFileSync(`/proc/${pid}/${file}`, 'utf8')
  } catch {
    return ''
  }
}
const parentOf = (pid) => Number(/PPid:\s+(\d+)/.exec(readProc(pid, 'status'))?.[1] ?? 0)
export const rssMiB = (pid) => Number(/VmRSS:\s+(\d+)/.exec(readProc(pid, 'status'))?.[1] ?? 0) / 1024

/** The app started in `root` and its web processes (under the sandbox they are grandchildren). */
export function appProcesses(root) {
  const all = fs.readdirSync('/proc').filter((d) => /^\d+$/.test(d)).map(Number)
  const app = all.find((pid) => readProc(pid, 'cmdline').split('\0')[0] === appPath && readProc(pid, 'environ').includes(root))
  const descends = (pid) => {
    for (let p = parentOf(pid), depth = 0; p > 1 && depth < 5; p = parentOf(p), depth++) if (p === app) return true
    return false
  }
  const web = all.filter((pid) => descends(pid) && readProc(pid, 'cmdline').split('\0')[0].endsWith('WebKitWebProcess'))
  return { app, web }
}

/** Resident memory of the host and of its largest web process, MiB. */
export function residentMemory(root) {
  const { app, web } = appProcesses(root)
  return { host: app ? rssMiB(app) : 0, web: Math.max(0, ...web.map(rssMiB)) }
}

/** Samples the resident memory every `ms` and keeps the peaks; `stop()` ends it. */
export function memorySampler(root, ms = 100) {
  const peak = { host: 0, web: 0 }
  const take = () => {
    const now = residentMemory(root)
    peak.host = Math.max(peak.host, now.host)
    peak.web = Math.max(peak.web, now.web)
  }
  take()
  const timer = setInterval(take, ms)
  return { peak, stop: () => clearInterval(timer) }
}

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { invoke } from './src/host/index.ts'
window.__benchFixture = { desktopFiles, normaliseDocument, invoke }
`

/** A small drawing: a frame, a diagonal and a few circles, as DXF text. */
const DRAWING_DXF =
  '  0\nSECTION\n  2\nENTITIES\n' +
  [[0, 0, 100, 0], [100, 0, 100, 60], [100, 60, 0, 60], [0, 60, 0, 0], [0, 0, 100, 60]]
    .map(([a, b, c, d]) => `  0\nLINE\n  8\n0\n 10\n${a}\n 20\n${b}\n 11\n${c}\n 21\n${d}\n`)
    .join('') +
  [10, 20, 30].map((r) => `  0\nCIRCLE\n  8\n0\n 10\n50\n 20\n30\n 40\n${r}\n`).join('') +
  '  0\nENDSEC\n  0\nEOF\n'

// Runs in the page: writes the benchmark documents (benchDocument) with the app's own file code.
const WRITE_DOCUMENTS = `
const f = window.__benchFixture
const [largePath, smallPath, sections, dxf] = arguments
return (async () => {
  const canvas = document.createElement('canvas')
  canvas.width = 600
  canvas.height = 360
  const c = canvas.getContext('2d')
  c.fillStyle = '#fff'
  c.fillRect(0, 0, 600, 360)
  c.strokeStyle = '#000'
  c.lineWidth = 3
  c.strokeRect(6, 6, 588, 348)
  for (const r of [60, 120, 180]) { c.beginPath(); c.arc(300, 180, r * 0.9, 0, Math.PI * 2); c.stroke() }
  const imageMd5 = await f.invoke('asset_write', { data: new Uint8Array(await (await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'))).arrayBuffer()) })
  const md5 = await f.invoke('asset_write', { data: new TextEncoder().encode(dxf) })
  const { large, small } = (${benchDocument.toString()})(sections, { md5, imageMd5 })
  await f.desktopFiles.writeDocumentFile(largePath, f.normaliseDocument(large), 'doc', null)
  await f.desktopFiles.writeDocumentFile(smallPath, f.normaliseDocument(small), 'doc', null)
  return null
})().catch((e) => String(e && e.stack || e))
`

/** In the page: a promise that settles once the frame after now has been painted (rAF, then a task). */
export const AFTER_NEXT_FRAME = `new Promise((resolve) => requestAnimationFrame(() => { const ch = new MessageChannel(); ch.port1.onmessage = () => resolve(performance.now()); ch.port2.postMessage(0) }))`

/**
 * Starts tarnvale, accepts the first-start colour scheme and writes the documents. `answers` are the
 * file dialog answers in the order the roads ask for them.
 */
export async function openSession({ xdg, documents, answers, sections }) {
  const app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify(answers) } })
  const driver = app.driver
  // A road's script in the page (a scroll through 200 pages) runs for longer than the default 30 s.
  await driver.manage().setTimeouts({ script: 600000 })
  const js = (body, ...args) => driver.executeScript(body, ...args)
  // Only a boolean comes back, so no element is handed to the driver: a reference the driver holds
  // to an element of a closed tab could keep its whole editor alive, which the memory road would
  // then count as the app's.
  const waitFor = (script, timeout = 30000, ...args) =>
    driver.wait(async () => await js(`return Promise.resolve((() => { ${script}\n })()).then(Boolean)`, ...args), timeout, script)
  await waitFor('return document.querySelector(".app-shell")')
  await acceptThemeChoice(driver)
  await js(await bundlePageScript(fixtureEntry, await loadBuildSettings()))
  const written = await js(WRITE_DOCUMENTS, documents.large, documents.small, sections, DRAWING_DXF)
  if (written !== null) throw new Error(`the documents were not written: ${written}`)

  let origin = null
  const screen = async (p) => {
    origin ??= (await hostCall(driver, 'window:outer_position')).value
    return [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))]
  }
  const session = {
    app,
    driver,
    xdg,
    documents,
    js,
    waitFor,
    sleep,
    /** Runs `body` in the page with `editor` bound to the shown tab's editor. */
    inEditor: (body, ...args) => js(`${SHOWN_EDITOR}; ${body}`, ...args),
    memory: () => residentMemory(xdg.root),
    click: async (p) => exec('xdotool', ['mousemove', ...(await screen(p)), 'click', '1'], app.env),
    doubleClick: async (p) => exec('xdotool', ['mousemove', ...(await screen(p)), 'click', '--repeat', '2', '--delay', '80', '1'], app.env),
    /** Paints done so far and the last one ({count, at, ms, pages}). */
    lastDraw: () => js('return window.__tarnvaleAutomation.lastDraw()'),
    /**
     * Waits until the canvases have not painted for `quiet` ms and gives the end of their last
     * paint (page clock), at most `timeout` ms.
     */
    async paintsSettled({ quiet = 1000, timeout = 60000 } = {}) {
      const end = Date.now() + timeout
      let last = await session.lastDraw()
      let since = Date.now()
      while (Date.now() < end) {
        await sleep(100)
        const now = await session.lastDraw()
        if (now.count !== last.count) {
          last = now
          since = Date.now()
        } else if (Date.now() - since >= quiet) {
          return last
        }
      }
      throw new Error(`the pages kept painting for ${timeout} ms`)
    },
    /** Clicks the shown element of `selector` whose text is `text`, found in the page (no element handed to the driver, as in waitFor). */
    clickShownText: (selector, text, timeout = 8000) =>
      waitFor(
        'const e = [...document.querySelectorAll(arguments[0])].find((e) => e.offsetParent !== null && e.textContent.trim() === arguments[1]); if (e) e.click(); return !!e',
        timeout,
        selector,
        text,
      ),
    /** The tabs open now. */
    tabCount: () => js('return document.querySelectorAll(".doc-tab").length'),
    /** Closes every document tab (each saved, so none asks) and waits for the start page. */
    async closeTabs() {
      for (let n = await session.tabCount(); n > 0; n = await session.tabCount()) {
        await js('document.querySelector(".doc-tab.is-active .doc-tab-close, .doc-tab .doc-tab-close").click()')
        // A document left unsaved (the special sections it lacks are added on opening) is closed unsaved.
        const closed = async () => {
          if ((await session.tabCount()) < n) return true
          await js('const b = [...document.querySelectorAll(".el-message-box button")].find((e) => e.offsetParent !== null && e.textContent.trim() === "不保存"); b?.click()')
          return false
        }
        await driver.wait(closed, 20000, 'a document tab does not close')
      }
      await waitFor('return document.querySelector("[data-action=\\"openDoc\\"]")', 20000)
    },
    /** Times Ctrl+S in the page, from the key to the frame showing "已保存。". */
    async timeSave() {
      await js(`
        window.__benchSave = new Promise((resolve) => {
          let t0 = 0
          const key = (e) => { if ((e.ctrlKey || e.metaKey) && (e.key === 's' || e.key === 'S')) t0 = performance.now() }
          window.addEventListener('keydown', key, true)
          const seen = new MutationObserver(() => {
            if (!t0 || ![...document.querySelectorAll('.el-message')].some((m) => m.textContent.trim() === '已保存。')) return
            seen.disconnect()
            window.removeEventListener('keydown', key, true)
            ${AFTER_NEXT_FRAME}.then((t) => resolve(t - t0))
          })
          seen.observe(document.body, { childList: true, subtree: true, characterData: true })
        })`)
      const { Key } = await import('selenium-webdriver')
      await driver.actions().keyDown(Key.CONTROL).sendKeys('s').keyUp(Key.CONTROL).perform()
      const ms = await driver.wait(() => js('return Promise.race([window.__benchSave, new Promise((r) => setTimeout(() => r(null), 200))])'), 60000, 'no "已保存。" after Ctrl+S')
      // The message goes away by itself: the next save waits for a fresh one.
      await waitFor('return ![...document.querySelectorAll(".el-message")].some((m) => m.textContent.trim() === "已保存。")', 20000).catch(() => {})
      return ms
    },
    close: () => app.close(),
  }
  return session
}

export { path }
