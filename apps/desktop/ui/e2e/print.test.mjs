// Printing from the real tarnvale: "打印" in the File tab prints a document of two A4 landscape pages
// and one A3 portrait page to a PDF file (the print answers stand in for the native print dialog, as
// the dialog answers do for the file dialogs). Debian's PDF tools then check the pages' sizes and
// orientation, the Chinese text (in a Chinese font's glyph forms), ink where the drawing block and the
// table stand and none of the editor's own marks (selection frame, grips, caret, placeholders); the
// drawing shown on two pages is one image in the PDF. A print cancelled in the dialog ends silently, a failing one says why, a
// second 打印 while one runs is ignored, and no print leaves a temporary file. One app start.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { By } from 'selenium-webdriver'
import { acceptThemeChoice, decodePng, exec, makeXdgFolders, openDocumentAt, saveScreenshot, sleep, startApp, SHOWN_EDITOR } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const docPath = path.join(xdg.root, '打印工艺.tv')
const printed = path.join(xdg.root, '打印', '工艺卡片.pdf')
const afterDoubleClick = path.join(xdg.root, '打印', '第二次.pdf')
const lastPrint = path.join(xdg.root, '打印', '第三次.pdf')
const unwritable = path.join(xdg.root, '没有这个文件夹', '失败.pdf')
fs.mkdirSync(path.dirname(printed), { recursive: true })
// Each print takes the next answer: a PDF file to print to, or null for a print cancelled in the dialog.
const printAnswers = [printed, null, unwritable, afterDoubleClick, lastPrint]

const fixtureEntry = `
import { desktopFiles, desktopAdapter } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
window.__printFixture = { desktopFiles, desktopAdapter, normaliseDocument }
`

// Page-local places in millimetres; the first section is A4 landscape (297 x 210), the second A3 portrait.
const DRAWING = { x: 160, y: 30, w: 110, h: 80 }
const TABLE = { x: 20, y: 120, w: 120, h: 40 }
const SHAPE = { x: 180, y: 130, w: 60, h: 40 }

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) =>
  driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script)
const messages = (driver) => js(driver, 'return [...document.querySelectorAll(".el-message")].map((m) => m.innerText.trim())')
const printing = (driver) => js(driver, 'return Boolean(document.querySelector(".quon-editor.printing"))')

const pdfPages = async (file) => {
  const stdout = await exec('pdfinfo', ['-f', '1', '-l', '10', file])
  const pages = Number(/Pages:\s+(\d+)/.exec(stdout)[1])
  const sizes = [...stdout.matchAll(/Page\s+\d+ size:\s+([\d.]+) x ([\d.]+) pts/g)].map((m) => [Math.round(Number(m[1])), Math.round(Number(m[2]))])
  return { pages, sizes }
}

/** Page `n` of the PDF rendered at `dpi`, decoded. */
async function pdfPixels(file, n, dpi) {
  const stem = path.join(xdg.root, `page-${n}`)
  await exec('pdftoppm', ['-r', String(dpi), '-f', String(n), '-l', String(n), '-singlefile', '-png', file, stem])
  return decodePng(fs.readFileSync(`${stem}.png`))
}

/** Dark pixels inside a millimetre rectangle of a page rendered at `dpi`. */
function darkIn(png, rect, dpi) {
  const k = dpi / 25.4
  let dark = 0
  for (let y = Math.round(rect.y * k); y < Math.round((rect.y + rect.h) * k); y++) {
    for (let x = Math.round(rect.x * k); x < Math.round((rect.x + rect.w) * k); x++) {
      const [r, g, b] = png.pixel(x, y)
      if (r + g + b < 300) dark++
    }
  }
  return dark
}

/** Pixels of the editor's own blue (selection frames, grips, the caret) anywhere on the page. */
function bluish(png) {
  let count = 0
  for (let y = 0; y < png.height; y++) {
    for (let x = 0; x < png.width; x++) {
      const [r, g, b] = png.pixel(x, y)
      if (b > 150 && b > r + 60 && b > g + 30) count++
    }
  }
  return count
}

describe('printing to a PDF file', () => {
  let app
  let driver

  const clickPrint = async () => {
    const button = await driver.findElement(By.css('.ce-ribbon__panel [data-command=print]'))
    await driver.wait(async () => {
      try {
        await button.click()
        return true
      } catch (error) {
        if (error.name === 'ElementClickInterceptedError') return false
        throw error
      }
    }, 10000, 'the print button can be clicked')
  }
  const printEnds = () => driver.wait(async () => !(await printing(driver)), 60000, 'the print ends')

  before(async () => {
    app = await startApp({
      xdg,
      env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([docPath]), TARNVALE_TEST_PRINT_ANSWERS: JSON.stringify(printAnswers) },
    })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const f = window.__printFixture
      const [file, drawingBox, tableBox, shapeBox] = arguments
      return (async () => {
        // An excerpt of a drawing as its stored preview: black border and cross on white.
        const canvas = document.createElement('canvas')
        canvas.width = 440
        canvas.height = 320
        const c = canvas.getContext('2d')
        c.fillStyle = '#fff'
        c.fillRect(0, 0, 440, 320)
        c.strokeStyle = '#000'
        c.lineWidth = 12
        c.strokeRect(6, 6, 428, 308)
        c.beginPath(); c.moveTo(0, 0); c.lineTo(440, 320); c.moveTo(440, 0); c.lineTo(0, 320); c.stroke()
        const png = await new Promise((resolve) => canvas.toBlob(resolve, 'image/png'))
        const md5 = await f.desktopAdapter.uploadAsset(png)
        const text = (id, x, y, value) => ({ id, kind: 'text', layout: 'float', x, y, w: 120, h: 12, locked: false, fixedHeight: true, fontSize: 14, color: '#000000', text: value })
        const doc = f.normaliseDocument({
          title: '打印工艺', paper: 'A4L',
          pages: [
            // The editor completes a document's special sections; its cover is the first A4 page.
            { role: 'cover', name: '封面', paper: 'A4L', blocks: [
              text('title', 20, 15, '机械加工工艺过程卡片'),
              { id: 'drawing', kind: 'drawing', layout: 'float', locked: false, ...drawingBox, drawing: { md5, name: '底座.dwg', window: null, style: 'light', quality: 2, imageMd5: md5 } },
              { id: 'table', kind: 'table', layout: 'float', locked: false, ...tableBox, borderWidth: 0.5, borderColor: '#000000', rows: [['工序号', '工序名称', '设备'], ['10', '粗车外圆', '车床'], ['20', '精铣端面', '铣床']] },
              { id: 'shape', kind: 'shape', layout: 'float', locked: false, ...shapeBox, shape: 'rect', shapeFill: '#2e8b57', shapeStroke: '#000000' },
            ] },
            { role: 'content', name: '工序卡', paper: 'A4L', blocks: [text('second', 20, 30, '第二页：热处理与检验')] },
            // The same drawing again: one picture for both pages in the PDF.
            { role: 'content', name: '总图', paper: 'A3P', blocks: [text('a3', 30, 40, '总装配图说明'),
              { id: 'drawing3', kind: 'drawing', layout: 'float', locked: false, ...drawingBox, y: 200, drawing: { md5, name: '底座.dwg', window: null, style: 'light', quality: 2, imageMd5: md5 } }] },
          ],
        })
        await f.desktopFiles.writeDocumentFile(file, doc, 'doc', null)
        return null
      })().catch((e) => String(e))
    `, docPath, DRAWING, TABLE, SHAPE)
    assert.equal(written, null)
    await openDocumentAt(driver, 'table', { scroll: false })
    // What the editor shows around a selected block must stay off the paper: select the table.
    await js(driver, `${SHOWN_EDITOR}; const s = editor.pages.value.find((p) => p.blocks.some((b) => b.block.id === 'table')).section; editor.selectMany([{ section: s, block: 'table' }])`)
    await (await driver.findElement(By.css('.ce-ribbon__tab[data-tab="file"]'))).click()
    await waitFor(driver, 'return document.querySelector(".ce-ribbon__panel[data-panel=file] [data-command=print]")')
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('prints three pages on their own paper with the text, the table and the drawing, and nothing of the editor', async () => {
    const shown = await js(driver, `${SHOWN_EDITOR}; return editor.pages.value.map((p) => [p.section, p.w, p.h, p.blocks.map((b) => b.block.id).join()])`)
    assert.equal(shown.length, 3, JSON.stringify(shown))
    await clickPrint()
    await driver.wait(() => fs.existsSync(printed), 60000, 'the print writes the PDF file')
    await printEnds()
    // The PDF is written completely before the print reports its end.
    const { pages, sizes } = await pdfPages(printed)
    assert.equal(pages, 3)
    assert.deepEqual(sizes, [[842, 595], [842, 595], [842, 1191]], 'two A4 landscape pages, then one A3 portrait page')

    const text = await exec('pdftotext', ['-layout', printed, '-'])
    for (const words of ['机械加工工艺过程卡片', '工序名称', '粗车外圆', '第二页：热处理与检验', '总装配图说明']) {
      assert.ok(text.includes(words), `the PDF's text holds ${words}:\n${text}`)
    }
    assert.ok(!/未选择|未解析/.test(text), 'no placeholder text is printed')
    // Chinese text is set in a Chinese font's glyph forms (punctuation in the corner, not centred as in
    // Japanese), as on the screen: where a font names the language it is for, that is Simplified Chinese.
    const fonts = await exec('pdffonts', [printed])
    const locales = [...fonts.matchAll(/CJK(jp|kr|sc|tc|hk)\b/gi)].map((m) => m[1].toLowerCase())
    assert.ok(locales.every((l) => l === 'sc'), `the CJK fonts are the Chinese ones:\n${fonts}`)
    // pdfimages -list: page num type width height color comp bpc enc interp object ID ...
    const images = (await exec('pdfimages', ['-list', printed])).split('\n').slice(2).filter((line) => line.trim()).map((line) => line.trim().split(/\s+/))
    assert.deepEqual(images.map((row) => row[0]), ['1', '3'], 'the drawing shows on pages 1 and 3')
    assert.equal(new Set(images.map((row) => row[10])).size, 1, `the drawing is one image object in the PDF:\n${images.join('\n')}`)

    const dpi = 50
    const first = await pdfPixels(printed, 1, dpi)
    assert.equal(first.width, Math.round((297 / 25.4) * dpi))
    const drawingInk = darkIn(first, DRAWING, dpi)
    const tableInk = darkIn(first, TABLE, dpi)
    const blank = darkIn(first, { x: 20, y: 60, w: 110, h: 45 }, dpi)
    assert.ok(drawingInk > 400, `ink where the drawing stands: ${drawingInk}`)
    assert.ok(tableInk > 150, `ink where the table stands: ${tableInk}`)
    assert.equal(blank, 0, 'paper without blocks stays white')
    const [r, g, b] = first.pixel(Math.round((SHAPE.x + SHAPE.w / 2) * dpi / 25.4), Math.round((SHAPE.y + SHAPE.h / 2) * dpi / 25.4))
    assert.ok(g > r + 40 && g > b + 20, `the shape is printed in its fill: ${[r, g, b]}`)
    for (const n of [1, 2, 3]) {
      const png = n === 1 ? first : await pdfPixels(printed, n, dpi)
      assert.equal(bluish(png), 0, `page ${n} shows no selection frame, grip or caret`)
    }
    assert.ok(!(await messages(driver)).some((m) => m.includes('打印')), 'a print that went through says nothing')
  })

  test('a print cancelled in the dialog ends silently', async () => {
    await sleep(3500) // earlier messages fade
    await clickPrint()
    await printEnds()
    await sleep(500)
    const shown = await messages(driver)
    assert.ok(!shown.some((m) => m.includes('打印失败') || m.includes('当前浏览器不支持打印。')), shown.join(' | '))
  })

  test('a print that fails says why', async () => {
    await clickPrint()
    await driver.wait(async () => (await messages(driver)).some((m) => m.startsWith('打印失败')), 60000, 'the failure is shown')
    await printEnds()
    assert.ok(!fs.existsSync(unwritable))
  })

  test('a second 打印 while one runs is ignored', async () => {
    await clickPrint()
    await js(driver, 'document.querySelector(".ce-ribbon__panel [data-command=print]").click()')
    await driver.wait(() => fs.existsSync(afterDoubleClick), 60000, 'the first print writes its file')
    await printEnds()
    await sleep(1000)
    assert.ok(!fs.existsSync(lastPrint), 'the second click took no print answer')
    await clickPrint()
    await driver.wait(() => fs.existsSync(lastPrint), 60000, 'the next print takes the next answer')
    await printEnds()
    // Printed, cancelled or failed: no print leaves a file in the application data's temporary folder.
    const data = path.join(xdg.root, 'data')
    for (const tmp of fs.readdirSync(data).map((name) => path.join(data, name, 'tmp')).filter((folder) => fs.existsSync(folder))) {
      assert.deepEqual(fs.readdirSync(tmp), [], tmp)
    }
    saveScreenshot('print-after.png', await driver.takeScreenshot())
  })
})
