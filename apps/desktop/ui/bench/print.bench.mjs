// Prints a 200-page document to a PDF file in the real tarnvale and reports the time from "打印" to
// the finished file, and the resident memory of the app and its web process before and at the peak
// of the print (sampled every 50 ms). Every page holds a title, a table, a drawing preview and text.
// Run from apps/desktop/ui after a build:  node bench/print.bench.mjs [pages]   (TARNVALE_BUILD names the build)
import fs from 'node:fs'
import path from 'node:path'
import { By } from 'selenium-webdriver'
import { acceptThemeChoice, exec, makeXdgFolders, openDocumentAt, sleep, startApp } from '../e2e/helper.mjs'
import { bundlePageScript, loadBuildSettings } from '../e2e/pageBundle.mjs'
import { appProcesses, rssMiB } from './realAppSession.mjs'

const pageCount = Number(process.argv[2] ?? 200)
const xdg = makeXdgFolders()
const docPath = path.join(xdg.root, '长文档.tv')
const pdfPath = path.join(xdg.root, '长文档.pdf')

const fixtureEntry = `
import { desktopFiles, desktopAdapter } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
window.__benchFixture = { desktopFiles, desktopAdapter, normaliseDocument }
`

const app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([docPath]), TARNVALE_TEST_PRINT_ANSWERS: JSON.stringify([pdfPath]) } })
const driver = app.driver
try {
  await driver.wait(() => driver.executeScript('return Boolean(document.querySelector(".app-shell"))'), 30000)
  await acceptThemeChoice(driver)
  await driver.executeScript(await bundlePageScript(fixtureEntry, await loadBuildSettings()))
  const written = await driver.executeScript(`
    const f = window.__benchFixture
    const [file, count] = arguments
    return (async () => {
      const canvas = document.createElement('canvas')
      canvas.width = 880
      canvas.height = 640
      const c = canvas.getContext('2d')
      c.fillStyle = '#fff'
      c.fillRect(0, 0, 880, 640)
      c.strokeStyle = '#000'
      c.lineWidth = 4
      for (let i = 0; i < 40; i++) { c.beginPath(); c.arc(440, 320, 10 + i * 7, 0, Math.PI * 2); c.stroke() }
      const md5 = await f.desktopAdapter.uploadAsset(await new Promise((resolve) => canvas.toBlob(resolve, 'image/png')))
      const blocks = []
      for (let p = 0; p < count; p++) {
        const top = p * 210
        blocks.push(
          { id: 't' + p, kind: 'text', layout: 'float', x: 20, y: top + 15, w: 200, h: 12, fontSize: 14, text: '机械加工工艺过程卡片 第 ' + (p + 1) + ' 页' },
          { id: 'd' + p, kind: 'drawing', layout: 'float', x: 170, y: top + 35, w: 110, h: 80, drawing: { md5, name: '底座.dwg', window: null, style: 'light', quality: 2, imageMd5: md5 } },
          { id: 'g' + p, kind: 'table', layout: 'float', x: 20, y: top + 35, w: 140, h: 60, borderWidth: 0.3, rows: Array.from({ length: 6 }, (_, r) => ['工序 ' + (r + 1) * 10, '粗车外圆、精铣端面', '车床', '0.5']) },
          { id: 'x' + p, kind: 'text', layout: 'float', x: 20, y: top + 125, w: 250, h: 60, fontSize: 10.5, text: '技术要求：未注倒角 C1，未注圆角 R2；热处理后硬度 HRC 45～50；去毛刺，锐边倒钝。'.repeat(3) },
        )
      }
      const doc = f.normaliseDocument({ title: '长文档', paper: 'A4L', pages: [{ role: 'content', name: '工序卡', blocks }] })
      await f.desktopFiles.writeDocumentFile(file, doc, 'doc', null)
      return null
    })().catch((e) => String(e))
  `, docPath, pageCount)
  if (written !== null) throw new Error(written)
  await openDocumentAt(driver, 'g0', { scroll: false, settle: 2000 })
  const shown = await driver.executeScript(`
    const el = [...document.querySelectorAll('.paper')]
    return el.length`)
  if (shown < pageCount) throw new Error(`the document shows ${shown} pages, not ${pageCount}`)
  await (await driver.findElement(By.css('.ce-ribbon__tab[data-tab="file"]'))).click()
  await sleep(1000)

  const { app: appPid, web } = appProcesses(xdg.root)
  const before = { app: rssMiB(appPid), web: Math.max(...web.map(rssMiB)) }
  const peak = { ...before }
  const sampler = setInterval(() => {
    peak.app = Math.max(peak.app, rssMiB(appPid))
    for (const pid of web) peak.web = Math.max(peak.web, rssMiB(pid))
  }, 50)
  const started = Date.now()
  await driver.executeScript('document.querySelector(".ce-ribbon__panel [data-command=print]").click()')
  await driver.wait(() => driver.executeScript('return Boolean(document.querySelector(".quon-editor.printing"))'), 10000)
  let renderedAt = 0
  await driver.wait(async () => {
    const masked = await driver.executeScript('return [...document.querySelectorAll(".el-loading-mask")].some((m) => m.offsetParent !== null || getComputedStyle(m).display !== "none")')
    if (!masked) renderedAt = Date.now()
    return !masked
  }, 600000)
  await driver.wait(async () => !(await driver.executeScript('return Boolean(document.querySelector(".quon-editor.printing"))')), 600000)
  const seconds = (Date.now() - started) / 1000
  const rendered = renderedAt ? (renderedAt - started) / 1000 : NaN
  clearInterval(sampler)
  const stdout = await exec('pdfinfo', [pdfPath])
  const pages = Number(/Pages:\s+(\d+)/.exec(stdout)?.[1] ?? 0)
  const megabytes = fs.statSync(pdfPath).size / 1e6
  console.log(`printed ${pages} pages to PDF (${megabytes.toFixed(1)} MB) in ${seconds.toFixed(1)} s (pages rendered in the page after ${rendered.toFixed(1)} s)`)
  console.log(`resident memory, before -> peak: app ${before.app.toFixed(0)} -> ${peak.app.toFixed(0)} MiB, web process ${before.web.toFixed(0)} -> ${peak.web.toFixed(0)} MiB`)
} finally {
  await app.close()
  xdg.remove()
}
