// The property pane in the real tarnvale: a fixture document with a text block, a drawing (whose 宽 keeps it to scale), an
// image and a shape is opened; a click on each on the page shows its panel in the pane, and an
// edit made in that panel changes the painted page (shading, border widths typed with their
// precision, an outline width typed out of range and held to 3 mm). The section panel types the
// section and shows its page count, the page panel names the page and numbers it. A table shows
// its own panel (a thick outline chosen there), cells dragged over show the cell panel (a fill
// from it, a text alignment from the ribbon) and a picked grid line the divider panel (a double
// line). Everything is saved, and the reopened document keeps it. One app start.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { Key, Origin } from 'selenium-webdriver'
import { By } from 'selenium-webdriver'
import { acceptThemeChoice, clickText, exec, hostCall, makeXdgFolders, screenshotPng, SHOWN_EDITOR, sleep, startApp } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const xdg = makeXdgFolders()
const fixturePath = path.join(xdg.root, '属性窗格.tv')

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { invoke } from './src/host/index.ts'
window.__paneFixture = { desktopFiles, normaliseDocument, invoke }
`

const DXF = '  0\nSECTION\n  2\nENTITIES\n' +
  [[0, 0, 100, 0], [100, 0, 100, 60], [100, 60, 0, 60], [0, 60, 0, 0]]
    .map(([a, b, c, d]) => `  0\nLINE\n  8\n0\n 10\n${a}\n 20\n${b}\n 11\n${c}\n 21\n${d}\n`).join('') +
  '  0\nENDSEC\n  0\nEOF\n'

// Where each fixture block lies on its page, mm.
const BLOCKS = {
  text: { x: 20, y: 30, w: 60, h: 20 },
  drawing: { x: 100, y: 30, w: 60, h: 36 },
  image: { x: 180, y: 30, w: 40, h: 30 },
  shape: { x: 20, y: 100, w: 50, h: 30 },
  table: { x: 100, y: 100, w: 90, h: 30 },
}

const EDITOR = `${SHOWN_EDITOR}`
const blockOf = (id) => `(editor.doc.value.pages.flatMap((s) => s.blocks).find((b) => b.id === ${JSON.stringify(id)}) ?? null)`

const js = (driver, body, ...args) => driver.executeScript(body, ...args)
const waitFor = (driver, script, timeout = 15000, ...args) => driver.wait(async () => Boolean(await js(driver, script, ...args)), timeout, script)
const inEditor = (driver, body, ...args) => js(driver, `${EDITOR}; ${body}`, ...args)

describe('the property pane', () => {
  let app
  let driver
  let origin
  let contentSection = 0
  let contentPage = 1

  const screen = (p) => [String(Math.round(origin.x + p.x)), String(Math.round(origin.y + p.y))]
  const click = (p, button = '1') => exec('xdotool', ['mousemove', ...screen(p), 'click', button], app.env)
  const doubleClick = (p) => exec('xdotool', ['mousemove', ...screen(p), 'click', '--repeat', '2', '--delay', '80', '1'], app.env)
  const onPage = (x, y) =>
    js(driver, `const r = document.querySelector('.paper[data-page="' + arguments[2] + '"]').getBoundingClientRect(); const k = 96 / 25.4
      return { x: r.left + arguments[0] * k, y: r.top + arguments[1] * k }`, x, y, contentPage)
  /** The client rectangle of a block with a margin of 3 mm around it. */
  const blockRect = async (name) => {
    const b = BLOCKS[name]
    const a = await onPage(b.x - 3, b.y - 3)
    const z = await onPage(b.x + b.w + 3, b.y + b.h + 3)
    return { left: a.x, top: a.y, width: z.x - a.x, height: z.y - a.y }
  }
  const shot = (name) => screenshotPng(driver, name)
  /** A fingerprint of the pixels inside a client rectangle. */
  const pixels = (png, r) => {
    const out = []
    for (let y = Math.max(0, Math.floor(r.top)); y < Math.min(png.height, Math.ceil(r.top + r.height)); y += 1) {
      for (let x = Math.max(0, Math.floor(r.left)); x < Math.min(png.width, Math.ceil(r.left + r.width)); x += 1) out.push(png.pixel(x, y).join(','))
    }
    return out
  }
  const changedPixels = (a, b) => a.reduce((n, v, i) => n + (v !== b[i] ? 1 : 0), 0)
  const paneText = () => js(driver, 'return document.querySelector(".ce-props").innerText')

  /** Every labelled row the pane shows, checked to lie inside the pane's region on screen. */
  const paneFields = () =>
    js(driver, `
      const pane = document.querySelector('.ce-props').getBoundingClientRect()
      return [...document.querySelectorAll('.ce-props [data-field]')].filter((f) => f.offsetParent).map((f) => {
        const r = f.getBoundingClientRect()
        return { label: f.dataset.field, inside: r.left >= pane.left - 1 && r.right <= pane.right + 1 && r.top >= pane.top - 1 && r.width > 0 }
      })`)
  const expectFields = async (labels) => {
    const shown = await paneFields()
    for (const label of labels) {
      const field = shown.find((f) => f.label === label)
      assert.ok(field, `the pane shows "${label}": ${JSON.stringify(shown.map((f) => f.label))}`)
      assert.ok(field.inside, `"${label}" lies inside the pane`)
    }
  }
  /** Types into the nth text input of a labelled row and leaves the field. */
  const typeInto = async (label, value, nth = 0) => {
    const inputs = await driver.findElements(By.css(`.ce-props [data-field="${label}"] input`))
    assert.ok(inputs[nth], `an input in "${label}"`)
    // Selected from the page script: Ctrl+A would select every block of the page.
    await js(driver, 'arguments[0].focus(); arguments[0].select()', inputs[nth])
    await inputs[nth].sendKeys(value, Key.ENTER)
    await sleep(200)
  }
  const panel = () => js(driver, 'return document.querySelector(".quon-props")?.dataset.propsPanel ?? null')
  /** Double-clicks the block on the page (a loaded block is locked until then) and waits for its panel. */
  const selectOnPage = async (name, kind) => {
    const b = BLOCKS[name]
    await doubleClick(await onPage(b.x + b.w / 2, b.y + b.h / 2))
    await driver.wait(async () => (await panel()) === kind, 10000, `the ${kind} panel shows`)
  }
  /** Paints the block's region before and after an edit and checks that the page changed there. */
  const pageChangesWith = async (name, edit, done) => {
    const rect = await blockRect(name)
    const before = pixels(await shot(`property-pane-${name}-before.png`), rect)
    await edit()
    await waitFor(driver, `${EDITOR}; return (${done})`)
    await sleep(700)
    const after = pixels(await shot(`property-pane-${name}.png`), rect)
    assert.ok(changedPixels(before, after) > 20, `the ${name} looks different on the page`)
  }

  before(async () => {
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([fixturePath]) } })
    driver = app.driver
    await waitFor(driver, 'return document.querySelector(".app-shell")', 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(driver, await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    const written = await js(driver, `
      const road = window.__paneFixture
      const args = arguments
      return (async () => {
        const canvas = document.createElement('canvas')
        canvas.width = 80
        canvas.height = 60
        const g = canvas.getContext('2d')
        g.fillStyle = '#d0e4ff'
        g.fillRect(0, 0, 80, 60)
        g.fillStyle = '#1f5fbf'
        g.fillRect(20, 15, 40, 30)
        const png = new Uint8Array(await (await new Promise((r) => canvas.toBlob(r, 'image/png'))).arrayBuffer())
        const drawing = await road.invoke('asset_write', { data: new TextEncoder().encode(args[1]) })
        const picture = await road.invoke('asset_write', { data: png })
        const at = args[2]
        const doc = road.normaliseDocument({
          title: '属性窗格', paper: 'A4L',
          pages: [{ role: 'content', name: '内容', pageNames: [''], blocks: [
            { id: 'text-1', kind: 'text', layout: 'float', locked: false, ...at.text, fixedHeight: true, text: '<p>工艺说明</p>' },
            { id: 'drawing-1', kind: 'drawing', layout: 'float', locked: false, ...at.drawing, drawing: { md5: drawing, name: '框.dxf', imageMd5: '' } },
            { id: 'image-1', kind: 'image', layout: 'float', locked: false, ...at.image, image: { md5: picture, name: '图.png', crop: null } },
            { id: 'shape-1', kind: 'shape', layout: 'float', locked: false, ...at.shape, shape: 'rect', shapeFill: '#ffffff', shapeStroke: '#3370ff', shapeStrokeWidth: 0.35 },
            { id: 'table-1', kind: 'table', layout: 'float', locked: false, ...at.table, rows: [['工序', '名称', '设备'], ['10', '下料', '锯床'], ['20', '车削', '车床']],
              colWidths: [30, 30, 30], rowHeights: [10, 10, 10], borderWidth: 0.26 },
          ] }],
        })
        await road.desktopFiles.writeDocumentFile(args[0], doc, 'doc', null)
        return null
      })().catch((e) => String(e))
    `, fixturePath, DXF, BLOCKS)
    assert.equal(written, null)
    await js(driver, 'document.querySelector("[data-action=\\"openDoc\\"]").click()')
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0', 20000)
    await sleep(800)
    origin = (await hostCall(driver, 'window:outer_position')).value
    contentSection = await inEditor(driver, 'return editor.doc.value.pages.findIndex((s) => s.blocks.some((b) => b.id === "text-1"))')
    contentPage = await inEditor(driver, 'return editor.pages.value.find((p) => p.blocks.some((b) => b.block.id === "text-1")).pageNo')
    await js(driver, 'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView({ block: "start" })', contentPage)
    await sleep(500)
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('with nothing selected the pane shows the document panel', async () => {
    assert.equal(await panel(), 'doc')
    assert.ok((await paneText()).includes('属性窗格'))
  })

  test('the 数据 tab lists the document\'s data and hands its editing to the product properties dialog', async () => {
    await js(driver, '[...document.querySelectorAll(".quon-props__tab")].find((b) => b.textContent.trim() === "数据").click()')
    await waitFor(driver, 'return document.querySelector(".data-panel")?.offsetParent')
    assert.match(await js(driver, 'return document.querySelector("[data-role=\'data-count\']").textContent'), /^\d+ 项数据$/)
    await js(driver, 'document.querySelector("[data-command=\'data-edit\']").click()')
    await waitFor(driver, 'return document.querySelector(".product-props-dialog")?.offsetParent')
    await js(driver, 'document.querySelector(".product-props-dialog .el-dialog__headerbtn, .product-props-dialog [aria-label=Close]")?.click()')
    await waitFor(driver, 'return !document.querySelector(".product-props-dialog")?.offsetParent')
    await js(driver, '[...document.querySelectorAll(".quon-props__tab")].find((b) => b.textContent.trim() === "属性").click()')
    await waitFor(driver, 'return document.querySelector(".quon-props__body")')
  })

  test('a text block: its panel shows, and a shading preset paints it', async () => {
    await selectOnPage('text', 'text')
    await expectFields(['名称', 'X (mm)', 'Y (mm)', '宽 (mm)', '高 (mm)', '内边距 左右 / 上下 (mm)', '边框', '线宽', '圆角', '背景颜色'])
    await pageChangesWith('text', async () => {
      await js(driver, 'document.querySelector(".ce-props [data-shade-trigger]").click()')
      await waitFor(driver, 'return [...document.querySelectorAll("[data-shade=\'grid\']")].some((e) => e.offsetParent)')
      await js(driver, '[...document.querySelectorAll("[data-shade=\'grid\']")].find((e) => e.offsetParent).click()')
    }, `${blockOf('text-1')}.bgPattern === 'grid'`)
    assert.equal(await inEditor(driver, `return ${blockOf('text-1')}.bgColor`), '#8c8c8c')
  })

  test('a drawing: a border width chosen in its panel draws a frame around it', async () => {
    await selectOnPage('drawing', 'drawing')
    await expectFields(['名称', '宽 (mm)', '边框', '背景颜色', '图纸', '引用对象'])
    assert.ok((await paneText()).includes('框.dxf'))
    await pageChangesWith('drawing', async () => {
      await js(driver, 'document.querySelector(".ce-props [data-border-trigger]").click()')
      await waitFor(driver, 'return [...document.querySelectorAll("[data-border-width=\'1.5\']")].some((e) => e.offsetParent)')
      await js(driver, '[...document.querySelectorAll("[data-border-width=\'1.5\']")].find((e) => e.offsetParent).click()')
    }, `${blockOf('drawing-1')}.borderWidth === 1.5`)
    // A drawing excerpt stays to scale: 宽 made 1.2 times wider makes it 1.2 times higher too.
    const { w, h } = BLOCKS.drawing
    await typeInto('宽 (mm)', String(w * 1.2))
    await waitFor(driver, `${EDITOR}; return ${blockOf('drawing-1')}.w === ${w * 1.2}`)
    const ratio = await inEditor(driver, `const b = ${blockOf('drawing-1')}; return b.h / b.w`)
    assert.ok(Math.abs(ratio / (h / w) - 1) < 0.005, `the drawing keeps its proportions: h/w ${ratio}, was ${h / w}`)
  })

  test('an image: a line width typed as 0.26 mm is stored as 0.26 and draws its frame', async () => {
    await selectOnPage('image', 'image')
    await expectFields(['名称', '边框', '线宽', '图片', '裁剪', '引用对象'])
    assert.ok((await paneText()).includes('图.png'))
    await pageChangesWith('image', () => typeInto('线宽', '0.26'), `${blockOf('image-1')}.borderWidth === 0.26`)
    const shown = await js(driver, 'return document.querySelector(\'.ce-props [data-field="线宽"] input\').value')
    assert.equal(shown, '0.26')
  })

  test('a shape: its own panel, and an outline width typed past 3 mm is held to 3 mm', async () => {
    await selectOnPage('shape', 'shape')
    await expectFields(['填充', '填充方式', '轮廓'])
    const shown = await paneFields()
    assert.ok(!shown.some((f) => f.label === 'X (mm)'), 'a shape has no block frame')
    await typeInto('轮廓', '7')
    await waitFor(driver, `${EDITOR}; return ${blockOf('shape-1')}.shapeStrokeWidth === 3`)
    assert.equal(await js(driver, 'return document.querySelector(\'.ce-props [data-field="轮廓"] input\').value'), '3.00')
  })

  test('a shape: a linear gradient chosen in its panel shows on the page', async () => {
    await pageChangesWith('shape', () => clickText(driver, '.ce-props .el-radio-button', '线性渐变'), `${blockOf('shape-1')}.shapeGradient?.type === 'linear'`)
  })

  /** The centre of a live cell of the open table on the screen. */
  const cellCentre = (key) =>
    js(driver, `const r = document.querySelector('.quon-edit-layer [data-cell="${key}"]').getBoundingClientRect(); return { x: Math.round(r.left + r.width / 2), y: Math.round(r.top + r.height / 2) }`)
  const pointerDrag = (from, to) => driver.actions({ async: true })
    .move({ x: from.x, y: from.y, origin: Origin.VIEWPORT }).press()
    .move({ x: Math.round((from.x + to.x) / 2), y: Math.round((from.y + to.y) / 2), origin: Origin.VIEWPORT, duration: 100 })
    .move({ x: to.x, y: to.y, origin: Origin.VIEWPORT, duration: 100 })
    .release().perform()
  /** Opens a popover of the pane by its trigger and clicks the shown choice. */
  const choose = async (trigger, choice) => {
    await js(driver, `document.querySelector(".ce-props ${trigger}").click()`)
    await waitFor(driver, `return [...document.querySelectorAll('${choice}')].some((e) => e.offsetParent)`)
    await js(driver, `[...document.querySelectorAll('${choice}')].find((e) => e.offsetParent).click()`)
  }
  const table = blockOf('table-1')

  test('a table: its own panel, and a thick outline chosen in its border chooser draws on the page', async () => {
    await selectOnPage('table', 'table')
    await expectFields(['名称', 'X (mm)', '高 (mm)', '边框', '外框', '内框', '圆角', '整表数据（表格数据）', '行高 (mm，0 = 按字号自适应)', '引用对象'])
    assert.ok((await paneText()).includes('所有框线'))
    await pageChangesWith('table', () => choose('[data-border-presets]', '[data-border-preset="thick"]'), `${table}.cellBorders?.['0:0:t'] === 0.53`)
    // With every side drawn the trigger still reads 所有框线; the thick outline is marked among the presets.
    await waitFor(driver, 'return document.querySelector(\'[data-border-preset="thick"]\').classList.contains("is-active")')
  })

  test('cells of a table: the cell panel fills them and the ribbon centres their text', async () => {
    // A click on the selected table opens it for editing on the page.
    await click(await onPage(BLOCKS.table.x + 45, BLOCKS.table.y + 15))
    await waitFor(driver, 'return document.querySelector(".quon-edit-layer [data-cell=\'0:0\']")', 10000)
    await pointerDrag(await cellCentre('0:0'), await cellCentre('0:1'))
    await waitFor(driver, `${EDITOR}; const s = editor.cellSelection.value; return s && [s.r1, s.c1, s.r2, s.c2].join() === '0,0,0,1'`, 5000)
    await driver.wait(async () => (await panel()) === 'cells', 10000, 'the cell panel shows')
    await expectFields(['名称（第 1 行 · 第 1 列）', '列宽', '行高', '边框（选中单元格）', '线宽', '底纹（选中单元格）'])
    assert.ok((await paneText()).includes('第 1 行 · 第 1~2 列'))
    await pageChangesWith('table', () => choose('[data-cell-shade-trigger]', '[data-cell-shade=""]'), `${table}.cellFills?.['0:1'] === '#d9d9d9'`)
    await js(driver, 'document.querySelector(\'.ce-ribbon__tab[data-tab="home"]\')?.click()')
    await waitFor(driver, 'return document.querySelector(\'.ce-ribbon__panel [data-command="align-center"]:not([aria-disabled="true"])\')')
    await pageChangesWith('table', () => js(driver, 'document.querySelector(\'.ce-ribbon__panel [data-command="align-center"] button, .ce-ribbon__panel [data-command="align-center"]\').click()'),
      `${table}.cellTextStyles?.['0:1']?.align === 'center'`)
  })

  test('a grid line of a table: the divider panel draws it double over the selected row', async () => {
    const grip = await js(driver, 'const g = [...document.querySelectorAll(".quon-edit-layer .line-grip.is-v")][0].getBoundingClientRect(); return { x: Math.round(g.left + g.width / 2), y: Math.round(g.top + g.height / 2) }')
    await driver.actions({ async: true }).move({ x: grip.x, y: grip.y, origin: Origin.VIEWPORT }).press().release().perform()
    await driver.wait(async () => (await panel()) === 'divider', 10000, 'the divider panel shows')
    await expectFields(['位置（距表格左边，占总宽）', '样式', '粗细', '颜色'])
    assert.ok((await paneText()).includes('表格分界线'))
    await pageChangesWith('table', () => choose('[data-divider-style-trigger]', '[data-divider-style="double"]'),
      `Object.entries(${table}.dividerStyles ?? {}).some(([k, v]) => k.startsWith('v:') && v.style === 'double')`)
  })

  test('the section panel types the section and counts its pages; the page panel names and numbers the page', async () => {
    await inEditor(driver, 'editor.selectSectionTarget(arguments[0])', contentSection)
    await driver.wait(async () => (await panel()) === 'section', 10000)
    await expectFields(['节内页类型', '节内页数', '节名称', '纸张', '页边距'])
    const count = await inEditor(driver, 'return editor.pages.value.filter((p) => p.section === arguments[0]).length', contentSection)
    assert.ok((await paneText()).includes(`${count} 页`))
    await js(driver, 'document.querySelector(".ce-props [data-section-type-select] .el-select__wrapper").click()')
    await waitFor(driver, 'return [...document.querySelectorAll(".el-select-dropdown__item")].some((e) => e.offsetParent && e.textContent.trim() === "检验记录")')
    await js(driver, '[...document.querySelectorAll(".el-select-dropdown__item")].find((e) => e.offsetParent && e.textContent.trim() === "检验记录").click()')
    await waitFor(driver, `${EDITOR}; return editor.doc.value.pages[arguments[0]].templateType === '检验记录'`, 10000, contentSection)
    await waitFor(driver, 'const tag = document.querySelector(".ce-props [data-section-type]"); return tag?.textContent.trim() === "检验记录" && tag.getBoundingClientRect().width > 0')
    await shot('property-pane-section.png')

    await inEditor(driver, 'editor.selectPageTarget(arguments[0], 0)', contentSection)
    await driver.wait(async () => (await panel()) === 'page', 10000)
    await expectFields(['页名称', '节内页码', '全文页码'])
    await typeInto('页名称', '检验页')
    await waitFor(driver, `${EDITOR}; return editor.doc.value.pages[arguments[0]].pageNames[0] === '检验页'`, 10000, contentSection)
    const text = await paneText()
    assert.ok(text.includes('第 1 页') && text.includes(`第 ${contentPage} 页`), text)
    await shot('property-pane-page.png')
  })

  test('saved and reopened, every edit made in the pane is kept', async () => {
    const tab = await js(driver, 'const r = document.querySelector(".doc-tab").getBoundingClientRect(); return { x: Math.round(r.left + 30), y: Math.round(r.top + r.height / 2) }')
    const before = fs.statSync(fixturePath).mtimeMs
    await click(tab, '3')
    await waitFor(driver, 'return [...document.querySelectorAll(".tab-menu li")].some((li) => li.offsetParent && li.textContent.trim() === "保存")')
    await js(driver, '[...document.querySelectorAll(".tab-menu li")].find((li) => li.offsetParent && li.textContent.trim() === "保存").click()')
    await driver.wait(() => fs.statSync(fixturePath).mtimeMs > before, 15000, 'the file is written')
    await waitFor(driver, 'return !document.querySelector(".doc-tab .doc-tab-dirty")')
    await js(driver, 'document.querySelector(".doc-tab-close").click()')
    await waitFor(driver, 'return !document.querySelector(".doc-tab") && document.querySelector(".recent-row")')
    await js(driver, 'document.querySelector(".recent-row").click()')
    await waitFor(driver, 'return document.querySelectorAll(".paper canvas").length > 0', 20000)
    const kept = await inEditor(driver, `
      const s = editor.doc.value.pages[arguments[0]]
      return {
        shade: [${blockOf('text-1')}.bgPattern, ${blockOf('text-1')}.bgColor],
        drawing: ${blockOf('drawing-1')}.borderWidth,
        drawingSize: [${blockOf('drawing-1')}.w, ${blockOf('drawing-1')}.h],
        image: ${blockOf('image-1')}.borderWidth,
        shape: ${blockOf('shape-1')}.shapeStrokeWidth,
        type: s.templateType,
        page: s.pageNames[0],
        outline: ${table}.cellBorders?.['2:2:r'],
        fill: ${table}.cellFills?.['0:0'],
        align: ${table}.cellTextStyles?.['0:0']?.align,
        divider: Object.values(${table}.dividerStyles ?? {}).map((v) => v.style),
      }`, contentSection)
    assert.deepEqual(kept, {
      shade: ['grid', '#8c8c8c'], drawing: 1.5, drawingSize: [72, 43.2], image: 0.26, shape: 3, type: '检验记录', page: '检验页',
      outline: 0.53, fill: '#d9d9d9', align: 'center', divider: ['double'],
    })
    await sleep(500)
    await shot('property-pane-reopened.png')
  })
})
