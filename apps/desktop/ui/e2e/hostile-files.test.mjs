// Damaged and foreign files met in the real tarnvale, one app start: with a document open, files cut
// short, empty, of another program, of another kind of package, with a document that is no record,
// or larger than the host reads, are opened through 文件 → 打开工艺规程文件; each gives its own
// sentence and the open document stays as it was, on screen and on disk. A package naming paths
// outside itself opens with the entries it may keep and writes nothing outside the asset store. A
// drawing over the converter's bound and a picture over the pictures' bound, a drawing cut short, a
// text named ".dxf" and a PNG that does not decode are picked from the Insert tab, and a picture too
// large to read from the picture dialog: each ends with its sentence, and no block is added.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import path from 'node:path'
import { after, afterEach, before, describe, test } from 'node:test'
import { acceptThemeChoice, clickText, clickWhenStill, closeLeftovers, corpusCopy, makeXdgFolders, NO_SHOWN_OVERLAY, saveScreenshot, SHOWN_EDITOR, sleep, startApp } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const IDENTIFIER = 'org.tarnvale.editor'
const xdg = makeXdgFolders()
const folder = path.join(xdg.root, 'files')
fs.mkdirSync(folder)
const at = (name) => path.join(folder, name)
const goodPath = at('好文件.tv')
const { path: drawingCopy, missing } = corpusCopy('AC1018/ngs__ellipse_2004.dwg', xdg.root)
const GIB = 1024 * 1024 * 1024
const TOO_LARGE = '读取文件失败：文件过大（超过 1024 MB）'
// A drawing over what the converter takes and a picture over the pictures' bound are judged by their
// size before the host reads them.
const MIB = 1024 * 1024
const DRAWING_TOO_LARGE = '图纸文件过大（超过 200 MB），请先在 CAD 里精简后再插入。'
const PICTURE_TOO_LARGE = '读取文件失败：文件过大（超过 256 MB）'

const fixtureEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { quonTransport } from './src/codec/quonTransport.ts'
import { zipStore } from './src/xlsx/zipStore.ts'
window.__hostile = { desktopFiles, normaliseDocument, quonTransport, zipStore }
`

// The files opened, in the order the open dialog answers them: each made from the good file's bytes
// (or from nothing), and the sentence the user must see.
const openCases = [
  { name: '空文件.tv', make: () => Buffer.alloc(0), shown: /^不是有效的 \.tv 包：/ },
  { name: '只剩文件头.tv', make: (good) => good.subarray(0, 40), shown: /^文件不完整或已损坏，无法打开。$/ },
  { name: '截断的包.tv', make: (_good, pkg) => pkg.subarray(0, pkg.length >> 1), shown: /^不是有效的 \.tv 包：/ },
  { name: '改名的图片.tv', make: () => Buffer.from('89504e470d0a1a0a0000000d4948445200000001000000010806000000', 'hex'), shown: /^不是有效的 \.tv 包：/ },
  { name: '别的压缩包.tv', make: (_good, _pkg, zips) => zips.foreign, shown: /^包内缺少 document\.bin$/ },
  { name: '不是文档.tv', make: (_good, _pkg, zips) => zips.notRecord, shown: /^文档数据无效：内容不是文档记录。$/ },
  { name: '超大.tv', make: () => null, size: GIB + 1, shown: new RegExp(`^${TOO_LARGE}$`) },
]
const escapePath = at('越界条目.tv')
// Picked again from inside the picture dialog.
const repickPath = at('再选的超大图片.png')
const insertCases = [
  { name: '超大图纸.dwg', kind: 'drawing', size: 200 * MIB + 1, shown: DRAWING_TOO_LARGE },
  { name: '超大图片.png', kind: 'image', size: 256 * MIB + 1, shown: PICTURE_TOO_LARGE },
  { name: '截断的图纸.dwg', kind: 'drawing', bytes: () => fs.readFileSync(drawingCopy).subarray(0, 1000), inDialog: /^DWG 转换失败：/ },
  { name: '说明文字.dxf', kind: 'drawing', bytes: () => Buffer.from('这是一份说明，不是图纸。\n第二行。\n'), inDialog: /^离线版只支持 DWG \/ DXF 图纸/ },
  { name: '不是图片.png', kind: 'image', bytes: () => Buffer.from('89504e470d0a1a0a' + '00'.repeat(64), 'hex'), inDialog: /^无法读取该图片：文件已损坏或不是受支持的图片格式。$/ },
]

describe('damaged and foreign files', { skip: missing }, () => {
  let app
  let driver
  let goodBytes
  const js = (body, ...args) => driver.executeScript(body, ...args)
  const waitFor = (script, timeout = 20000, ...args) =>
    driver.wait(async () => Boolean(await js(script, ...args)), timeout, script).catch(async (error) => {
      saveScreenshot('hostile-files-timeout.png', await driver.takeScreenshot().catch(() => ''))
      throw error
    })
  const tabTitles = () => js('return [...document.querySelectorAll(".doc-tab .doc-tab-title")].map((t) => t.textContent.trim())')
  const messages = () => js('return [...document.querySelectorAll(".el-message")].map((m) => [m.className.match(/el-message--(\\w+)/)?.[1], m.textContent.trim()])')
  const clearMessages = () => js('document.querySelectorAll(".el-message").forEach((m) => m.remove())')
  /** The one message shown since the last clear, once there is one. */
  async function shownMessage() {
    await driver.wait(async () => (await messages()).length > 0, 30000, 'no message is shown')
    await sleep(300)
    return messages()
  }
  /** The texts of the shown tab's blocks. */
  const shownTexts = () => js(`${SHOWN_EDITOR}; return editor ? editor.doc.value.pages.flatMap((s) => s.blocks).map((b) => b.text) : null`)
  const openThroughMenu = async () => {
    await js('document.querySelector(".bar-button[title=\\"新建 / 打开\\"]").click()')
    await clickText(driver, '.el-dropdown-menu__item', '打开工艺规程文件')
  }

  before(async () => {
    const answers = [goodPath, ...openCases.map((c) => at(c.name)), escapePath, ...insertCases.map((c) => at(c.name)), repickPath]
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify(answers) } })
    driver = app.driver
    await waitFor('return document.querySelector(".app-shell")', 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js(await bundlePageScript(fixtureEntry, await loadBuildSettings()))
    // The good file is written by the app itself; the packages are zipped by the page with the
    // installation's own codec, as a crafted file would be.
    const made = await js(`
      const h = window.__hostile
      const args = arguments
      const base64 = (bytes) => { let s = ''; for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000)); return btoa(s) }
      const utf8 = (text) => new TextEncoder().encode(text)
      const meta = { name: 'meta.json', data: utf8('{"kind":"doc","app":"tarnvale","version":2}') }
      return (async () => {
        const doc = h.normaliseDocument({ title: '好文件', paper: 'A4L', pages: [{ role: 'content', name: '内容', blocks: [
          { id: 'good', kind: 'text', layout: 'float', x: 20, y: 20, w: 100, h: 10, text: '<p>完好的工艺规程</p>' }] }] })
        await h.desktopFiles.writeDocumentFile(args[0], doc, 'doc', null)
        const document = await h.quonTransport.encode({ title: '越界', pages: [{ role: 'content', name: '内容', blocks: [
          { id: 'kept', kind: 'text', layout: 'float', x: 20, y: 20, w: 100, h: 10, text: '<p>越界条目</p>' }] }] }, '')
        return {
          pkg: base64(h.zipStore([{ name: 'document.bin', data: await h.quonTransport.encode(doc, '') }, meta])),
          foreign: base64(h.zipStore([{ name: '[Content_Types].xml', data: utf8('<Types/>') }, { name: 'word/document.xml', data: utf8('<w:document/>') }])),
          notRecord: base64(h.zipStore([{ name: 'document.bin', data: await h.quonTransport.encode(['不是', '文档'], '') }, meta])),
          escape: base64(h.zipStore([
            { name: 'document.bin', data: document }, meta,
            { name: '../../越界.txt', data: utf8('x') }, { name: '/tmp/越界.txt', data: utf8('y') }, { name: 'assets/../../越界', data: utf8('z') },
          ])),
        }
      })().catch((e) => ({ error: String(e) }))`, goodPath)
    assert.equal(made.error, undefined, made.error)
    goodBytes = fs.readFileSync(goodPath)
    const pkg = Buffer.from(made.pkg, 'base64')
    const zips = { foreign: Buffer.from(made.foreign, 'base64'), notRecord: Buffer.from(made.notRecord, 'base64') }
    for (const c of openCases) {
      const bytes = c.make(goodBytes, pkg, zips)
      fs.writeFileSync(at(c.name), bytes ?? '')
      // A sparse file: its size is what the host judges, before it reads a byte.
      if (c.size) fs.truncateSync(at(c.name), c.size)
    }
    fs.writeFileSync(escapePath, Buffer.from(made.escape, 'base64'))
    for (const c of insertCases) {
      fs.writeFileSync(at(c.name), c.bytes ? c.bytes() : '')
      if (c.size) fs.truncateSync(at(c.name), c.size)
    }
    fs.writeFileSync(repickPath, '')
    fs.truncateSync(repickPath, GIB + 1)
    await js('document.querySelector("[data-action=\\"openDoc\\"]").click()')
    await waitFor('return document.querySelectorAll(".doc-tab").length === 1 && document.querySelector(".paper canvas")')
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })
  afterEach(async () => {
    await closeLeftovers(driver).catch(() => {})
  })

  test('each damaged or foreign file gives its sentence, and the open document stays as it was', async () => {
    const before = await shownTexts()
    assert.deepEqual(before, ['<p>完好的工艺规程</p>'])
    for (const c of openCases) {
      await clearMessages()
      await openThroughMenu()
      const shown = await shownMessage()
      assert.equal(shown.length, 1, `${c.name}: ${JSON.stringify(shown)}`)
      assert.equal(shown[0][0], 'error', `${c.name}: ${shown[0][1]}`)
      assert.match(shown[0][1], c.shown, c.name)
      // No pass-code question for a file no code can open, and no tab for a file that did not open.
      assert.equal(await js('return [...document.querySelectorAll(".el-message-box")].some((b) => b.offsetParent)'), false, c.name)
      assert.deepEqual(await tabTitles(), ['好文件'], c.name)
      assert.deepEqual(await shownTexts(), before, c.name)
    }
    assert.deepEqual(fs.readFileSync(goodPath), goodBytes, 'the good file on disk is untouched')
  })

  test('a package naming paths outside itself opens with what it may keep, and writes nothing outside', async () => {
    await clearMessages()
    await openThroughMenu()
    await waitFor('return document.querySelectorAll(".doc-tab").length === 2 && document.querySelector(".document-pane:not([style*=none]) .paper canvas")')
    assert.deepEqual(await tabTitles(), ['好文件', '越界条目'])
    assert.deepEqual(await shownTexts(), ['<p>越界条目</p>'])
    const shown = await shownMessage()
    assert.deepEqual(shown.map(([kind]) => kind), ['warning'])
    assert.match(shown[0][1], /^以下素材未能放入素材库，已跳过：\.\.\/\.\.\/越界（/)
    const data = path.join(xdg.env.XDG_DATA_HOME, IDENTIFIER)
    for (const outside of [path.join(data, '..', '越界'), path.join(folder, '..', '..', '越界.txt'), '/tmp/越界.txt', path.join(data, 'assets', '..', '..', '越界')]) {
      assert.equal(fs.existsSync(outside), false, `${outside} was not written`)
    }
    await js('document.querySelector(".doc-tab.is-active .doc-tab-close").click()')
    // A freshly opened tab may count as changed: its question is answered without saving.
    await sleep(500)
    if (await js('return [...document.querySelectorAll(".el-message-box")].some((b) => b.offsetParent)')) await clickText(driver, '.el-message-box button', '不保存')
    await waitFor('return document.querySelectorAll(".doc-tab").length === 1')
  })

  test('a drawing or picture that cannot be read, or is no drawing, ends with its sentence and adds no block', async () => {
    const blockCount = () => js(`${SHOWN_EDITOR}; return editor.doc.value.pages.flatMap((s) => s.blocks).length`)
    const count = await blockCount()
    await clickWhenStill(driver, '.ce-ribbon__tab[data-tab="insert"]')
    await waitFor('return document.querySelector(\'.ce-ribbon__panel[data-panel="insert"]\')')
    for (const c of insertCases) {
      await clearMessages()
      await clickWhenStill(driver, `[data-command="insert-${c.kind}-menu"] .ribbon-popup__trigger`)
      await clickWhenStill(driver, `[data-command="insert-${c.kind}-local"]`)
      if (c.shown) {
        const shown = await shownMessage()
        assert.deepEqual(shown, [['error', c.shown]], c.name)
      } else {
        // The range dialog or the picture dialog opens and shows why there is nothing to insert.
        const where = c.kind === 'drawing' ? '.drawing-range-dialog .range-error' : '.local-image-dialog .picture-error'
        await waitFor('return document.querySelector(arguments[0])?.textContent.trim()', 90000, where)
        const text = await js('return document.querySelector(arguments[0]).textContent.trim()', where)
        assert.match(text, c.inDialog, c.name)
        if (c.kind === 'image') {
          assert.equal(await js('return document.querySelector(".local-image-dialog .picture-insert").disabled'), true)
          // Another pick from the dialog, of a file too large to read: its sentence, the dialog stays.
          await clearMessages()
          await clickWhenStill(driver, '.local-image-dialog .picture-pick')
          assert.deepEqual(await shownMessage(), [['error', PICTURE_TOO_LARGE]])
          assert.equal(await js('return document.querySelector(".local-image-dialog .picture-name").textContent.trim()'), c.name)
        }
        await closeLeftovers(driver)
      }
      assert.equal(await js(NO_SHOWN_OVERLAY), true, `${c.name}: no dialog stays open`)
      assert.equal(await blockCount(), count, c.name)
    }
    assert.deepEqual(await tabTitles(), ['好文件'])
  })
})

