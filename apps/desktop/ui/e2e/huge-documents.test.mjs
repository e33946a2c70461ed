// Huge and hostile documents met in the real tarnvale, one app start. The files are made here, in
// node, with the installation's own codec, envelope and zip code (a crafted file would be made so):
// a document whose killed save left its temporary file beside it, a package of 511 assets of a
// mebibyte of zeros each, a document of 100,000 sections, a file of this environment with one byte
// of its sealed part flipped, a drawing one byte over what the converter takes and a real document of
// 500 pages, 30 drawings and 50 pictures. Each is opened or inserted as a user does it; the refusals
// come with their sentences, within their time and with the processes' memory measured. The
// clipboard is offered 256 MB of text, a JPEG claiming 20000 × 20000 pixels and 64 MB of HTML by
// another program (xclip), and a rename of a handed-out document to ".bash_profile" is asked for
// over the bridge, as a page gone wrong would.
import assert from 'node:assert/strict'
import { spawn } from 'node:child_process'
import { createHash } from 'node:crypto'
import { createRequire } from 'node:module'
import fs from 'node:fs'
import path from 'node:path'
import zlib from 'node:zlib'
import { after, before, describe, test } from 'node:test'
import { build } from 'esbuild'
import { Key } from 'selenium-webdriver'
import { acceptThemeChoice, clickText, clickWhenStill, closeLeftovers, exec, hostCall, makeXdgFolders, saveScreenshot, SHOWN_EDITOR, sleep, startApp } from './helper.mjs'
import { loadBuildSettings, uiDir } from './pageBundle.mjs'
import { memorySampler, residentMemory } from '../bench/realAppSession.mjs'

const MIB = 1024 * 1024
const xdg = makeXdgFolders()
const folder = path.join(xdg.root, 'files')
fs.mkdirSync(folder)
const at = (name) => path.join(folder, name)

const files = {
  leftovers: at('工艺.tv'),
  bomb: at('素材炸弹.tv'),
  sections: at('十万节.tv'),
  flipped: at('翻转一字节.tv'),
  drawing: at('超限图纸.dwg'),
  real: at('五百页.tv'),
}
// What a save killed half-way leaves: its own temporary file, beside another document's and a file
// that only looks alike.
const ownLeftover = at('.工艺.tv.tmp-0123456789ab')
const kept = [at('.其他.tv.tmp-0123456789ab'), at('.工艺.tv.tmp-notours')]

const DAMAGED = '文件不完整或已损坏，无法打开。'
const SECTIONS_REFUSED = '文档的节数超过上限 10000 节，无法打开。'
const ASSET_REFUSED = /^不是有效的 \.tv 包：条目 assets\/0{32} 解压后超过压缩大小的 200 倍$/
const DRAWING_REFUSED = '图纸文件过大（超过 200 MB），请先在 CAD 里精简后再插入。'
const TEXT_REFUSED = '剪贴板里的文字超过 4 MB，已拒绝读取。'
const HTML_REFUSED = '剪贴板里的带格式的文字（HTML）超过 8 MB，已拒绝读取。'
const PICTURE_REFUSED = '剪贴板里的图片过大（超过 32 MB 或 8192 × 8192 像素），已拒绝读取。'
const DOT_REFUSED = '文件名不能以 . 开头：以 . 开头的是隐藏文件或配置文件'

/** The installation's codec, envelope and zip, bundled for node with the app's own settings. */
async function fileRoad() {
  const settings = await loadBuildSettings()
  const out = await build({
    stdin: {
      contents: `
        export { quonTransport } from './src/codec/quonTransport.ts'
        export { normaliseDocument } from './src/model/documentNormalise.ts'
        export { zipStore } from './src/xlsx/zipStore.ts'
        export { fileEnvelope, environmentPassphrase, environmentLabel } from './src/envelope/index.ts'`,
      resolveDir: uiDir,
      loader: 'ts',
    },
    bundle: true,
    platform: 'node',
    format: 'cjs',
    write: false,
    define: settings.uiSettingDefines(),
  })
  const module = { exports: {} }
  new Function('require', 'module', 'exports', out.outputFiles[0].text)(createRequire(import.meta.url), module, module.exports)
  return module.exports
}

const utf8 = (text) => new TextEncoder().encode(text)
const md5 = (bytes) => createHash('md5').update(bytes).digest('hex')
const META = { name: 'meta.json', data: utf8('{"kind":"doc","app":"tarnvale","version":2}') }

/** A document file as the app's save road writes it: record, package, envelope of this environment. */
async function documentFile(road, record, assets = []) {
  const doc = road.normaliseDocument(record)
  const document = await road.quonTransport.encode(doc, doc.id)
  const pkg = road.zipStore([{ name: 'document.bin', data: document }, META, ...assets.map((a) => ({ name: `assets/${a.md5}`, data: a.data }))])
  return road.fileEnvelope.wrapEnvelope(pkg, road.environmentPassphrase(), doc.id, road.environmentLabel() || null)
}

/** A zip whose assets are `count` copies of a mebibyte of zeros, deflated (0.6 MB on disk). */
function assetBomb(count) {
  const zeros = Buffer.alloc(MIB)
  const packed = zlib.deflateRawSync(zeros)
  const entries = [
    { name: 'document.bin', data: Buffer.from('a document payload'), packed: zlib.deflateRawSync(Buffer.from('a document payload')) },
    { name: 'meta.json', data: Buffer.from(META.data), packed: zlib.deflateRawSync(Buffer.from(META.data)) },
    ...Array.from({ length: count }, (_, i) => ({ name: `assets/${i.toString(16).padStart(32, '0')}`, data: zeros, packed })),
  ]
  const parts = []
  const central = []
  let offset = 0
  for (const e of entries) {
    const name = Buffer.from(e.name)
    const fields = Buffer.alloc(26)
    fields.writeUInt16LE(20, 0)
    fields.writeUInt16LE(0, 2)
    fields.writeUInt16LE(8, 4)
    fields.writeUInt32LE(0x210000, 6)
    fields.writeUInt32LE(zlib.crc32(e.data), 10)
    fields.writeUInt32LE(e.packed.length, 14)
    fields.writeUInt32LE(e.data.length, 18)
    fields.writeUInt16LE(name.length, 22)
    fields.writeUInt16LE(0, 24)
    const local = Buffer.concat([Buffer.from([0x50, 0x4b, 0x03, 0x04]), fields, name, e.packed])
    // Comment length, disk, attributes, then the local header's offset.
    const record = Buffer.alloc(14)
    record.writeUInt32LE(offset, 10)
    central.push(Buffer.concat([Buffer.from([0x50, 0x4b, 0x01, 0x02, 0x2d, 0x03]), fields, record, name]))
    parts.push(local)
    offset += local.length
  }
  const directory = Buffer.concat(central)
  const end = Buffer.alloc(22)
  end.writeUInt32LE(0x06054b50, 0)
  end.writeUInt16LE(entries.length, 8)
  end.writeUInt16LE(entries.length, 10)
  end.writeUInt32LE(directory.length, 12)
  end.writeUInt32LE(offset, 16)
  return Buffer.concat([...parts, directory, end])
}

const text = (id, y, html) => ({ id, kind: 'text', layout: 'float', x: 20, y, w: 150, h: 10, text: html })
const table = (id, y, rows, cols) => ({
  id, kind: 'table', layout: 'float', x: 20, y, w: 250, h: rows * 6,
  rows: Array.from({ length: rows }, (_, r) => Array.from({ length: cols }, (_, c) => `<p>${r + 1}-${c + 1}</p>`)),
  colWidths: Array.from({ length: cols }, () => 250 / cols),
})

// A 1 × 1 PNG; bytes after its end make each picture an asset of its own.
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64')
const dxfOf = (n) => utf8(`999\nDrawing ${n}\n  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n${100 + n}\n 21\n50\n  0\nENDSEC\n  0\nEOF\n`)

/** 50 sections of ten named A4 landscape pages: a title, a 24 × 8 table and a note on each; 30 drawings and 50 pictures. */
function realDocument() {
  const assets = []
  const asset = (data) => {
    const key = md5(data)
    assets.push({ md5: key, data })
    return key
  }
  const drawings = Array.from({ length: 30 }, (_, n) => ({
    md5: asset(dxfOf(n)), imageMd5: asset(Buffer.concat([PNG, Buffer.from(`drawing ${n}`)])), name: `图${n + 1}.dxf`, window: null, style: '', quality: 2,
  }))
  const pictures = Array.from({ length: 50 }, (_, n) => ({ md5: asset(Buffer.concat([PNG, Buffer.from(`picture ${n}`)])) }))
  const PAGE = 210
  const pages = Array.from({ length: 50 }, (_, s) => ({
    name: `工序 ${s + 1}`,
    pageNames: Array.from({ length: 10 }, (_, p) => `第 ${p + 1} 页`),
    blocks: Array.from({ length: 10 }, (_, p) => [
      text(`t${s}-${p}`, p * PAGE + 15, `<p>工序 ${s + 1} 第 ${p + 1} 页</p>`),
      table(`g${s}-${p}`, p * PAGE + 30, 24, 8),
      text(`n${s}-${p}`, p * PAGE + 185, '<p>注意事项</p>'),
      ...(p === 0 && s < 30 ? [{ id: `d${s}`, kind: 'drawing', layout: 'float', x: 200, y: p * PAGE + 150, w: 60, h: 30, drawing: drawings[s] }] : []),
      ...(p === 1 ? [{ id: `i${s}`, kind: 'image', layout: 'float', x: 200, y: p * PAGE + 150, w: 30, h: 30, image: pictures[s] }] : []),
    ]).flat(),
  }))
  return { record: { title: '五百页', paper: 'A4L', pages }, assets }
}

describe('huge and hostile documents', () => {
  let app
  let driver
  const js = (body, ...args) => driver.executeScript(body, ...args)
  const waitFor = (script, timeout = 20000, ...args) =>
    driver.wait(async () => Boolean(await js(script, ...args)), timeout, script).catch(async (error) => {
      saveScreenshot('huge-documents-timeout.png', await driver.takeScreenshot().catch(() => ''))
      throw error
    })
  const messages = () => js('return [...document.querySelectorAll(".el-message")].map((m) => [m.className.match(/el-message--(\\w+)/)?.[1], m.textContent.trim()])')
  const clearMessages = () => js('document.querySelectorAll(".el-message").forEach((m) => m.remove())')
  const tabTitles = () => js('return [...document.querySelectorAll(".doc-tab .doc-tab-title")].map((t) => t.textContent.trim())')
  const anyMessageBox = () => js('return [...document.querySelectorAll(".el-message-box")].some((b) => b.offsetParent)')
  const openThroughMenu = async () => {
    await js('document.querySelector(".bar-button[title=\\"新建 / 打开\\"]").click()')
    await clickText(driver, '.el-dropdown-menu__item', '打开工艺规程文件')
  }

  /**
   * Runs `act` until the first message is shown and gives that message, the seconds it took and the
   * rise of each process's resident memory over its level before, in MiB.
   */
  async function measured(act, timeout = 60000) {
    await clearMessages()
    await sleep(300)
    const start = residentMemory(xdg.root)
    const sampler = memorySampler(xdg.root, 50)
    const began = Date.now()
    try {
      await act()
      await driver.wait(async () => (await messages()).length > 0, timeout, 'no message is shown')
    } finally {
      sampler.stop()
    }
    const seconds = (Date.now() - began) / 1000
    await sleep(300)
    const shown = await messages()
    const rise = { host: sampler.peak.host - start.host, web: sampler.peak.web - start.web }
    process.stderr.write(`huge-documents: ${JSON.stringify(shown)} in ${seconds.toFixed(2)} s, rise host ${rise.host.toFixed(0)} MiB, web ${rise.web.toFixed(0)} MiB\n`)
    return { shown, seconds, rise }
  }

  before(async () => {
    const road = await fileRoad()
    fs.writeFileSync(files.leftovers, await documentFile(road, { title: '工艺', pages: [{ name: '内容', blocks: [text('good', 20, '<p>完好的工艺规程</p>')] }] }))
    for (const file of [ownLeftover, ...kept]) fs.writeFileSync(file, 'half a save')
    fs.writeFileSync(files.bomb, assetBomb(511))
    const many = Array.from({ length: 100_000 }, (_, i) => ({ name: '', blocks: [text(`s${i}`, 20, '')] }))
    fs.writeFileSync(files.sections, await documentFile(road, { title: '十万节', pages: many }))
    const flipped = await documentFile(road, { title: '翻转', pages: [{ name: '内容', blocks: [text('f', 20, '<p>一字节</p>')] }] })
    flipped[flipped.length - 20] ^= 0x01
    fs.writeFileSync(files.flipped, flipped)
    fs.writeFileSync(files.drawing, '')
    fs.truncateSync(files.drawing, 200 * MIB + 1)
    const real = realDocument()
    fs.writeFileSync(files.real, await documentFile(road, real.record, real.assets))

    const answers = [files.leftovers, files.bomb, files.sections, files.flipped, files.drawing, files.real]
    app = await startApp({ xdg, width: 1440, height: 900, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify(answers) } })
    driver = app.driver
    await waitFor('return document.querySelector(".app-shell")', 30000)
    await sleep(500)
    await acceptThemeChoice(driver)
    await js('document.querySelector("[data-action=\\"openDoc\\"]").click()')
    await waitFor('return document.querySelectorAll(".doc-tab").length === 1 && document.querySelector(".paper canvas")')
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  test('opening a document removes what its own killed save left beside it, and nothing else', () => {
    assert.equal(fs.existsSync(ownLeftover), false)
    for (const file of kept) assert.equal(fs.existsSync(file), true, file)
  })

  test('the package of 511 assets of a mebibyte of zeros is refused from its directory', async () => {
    const { shown, rise } = await measured(openThroughMenu)
    assert.equal(shown.length, 1, JSON.stringify(shown))
    assert.equal(shown[0][0], 'error')
    assert.match(shown[0][1], ASSET_REFUSED)
    assert.ok(rise.host < 200 && rise.web < 200, JSON.stringify(rise))
    assert.deepEqual(await tabTitles(), ['工艺'])
  })

  test('the document of 100,000 sections is refused before it is decoded', async () => {
    assert.ok(fs.statSync(files.sections).size > 30 * MIB)
    const { shown } = await measured(openThroughMenu)
    assert.deepEqual(shown, [['error', SECTIONS_REFUSED]])
    assert.deepEqual(await tabTitles(), ['工艺'])
  })

  test('a file of this environment with a byte of its sealed part flipped is named damaged', async () => {
    const { shown } = await measured(openThroughMenu)
    assert.deepEqual(shown, [['error', DAMAGED]])
    assert.equal(await anyMessageBox(), false, 'no pass code is asked for')
    assert.deepEqual(await tabTitles(), ['工艺'])
  })

  test('a drawing one byte over the converter\'s bound is refused before the page reads it', async () => {
    const blockCount = () => js(`${SHOWN_EDITOR}; return editor.doc.value.pages.flatMap((s) => s.blocks).length`)
    const count = await blockCount()
    await clickWhenStill(driver, '.ce-ribbon__tab[data-tab="insert"]')
    await waitFor('return document.querySelector(\'.ce-ribbon__panel[data-panel="insert"]\')')
    const { shown, rise } = await measured(async () => {
      await clickWhenStill(driver, '[data-command="insert-drawing-menu"] .ribbon-popup__trigger')
      await clickWhenStill(driver, '[data-command="insert-drawing-local"]')
    })
    assert.deepEqual(shown, [['error', DRAWING_REFUSED]])
    assert.ok(rise.web < 100, JSON.stringify(rise))
    assert.equal(await blockCount(), count)
    await closeLeftovers(driver)
  })

  describe('the clipboard offered more than its caps by another program', () => {
    let offering
    // xclip waits for the owner without end; a read that hangs is retried instead.
    const readAs = (type) => exec('xclip', ['-selection', 'clipboard', '-o', '-t', 'TARGETS'], app.env, 5000).then((t) => t.split('\n').includes(type))
    async function offer(type, bytes) {
      const file = path.join(xdg.root, `offered-${type.replace('/', '-')}`)
      fs.writeFileSync(file, '')
      // Written in pieces: one buffer of 256 MB is not needed to make the file.
      const piece = Buffer.alloc(16 * MIB, type === 'text/html' ? '<p>工艺</p>' : '工艺规程 ')
      for (let left = bytes; left > 0; left -= piece.length) fs.appendFileSync(file, piece.subarray(0, Math.min(piece.length, left)))
      offering = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', type, '-i', file], { env: app.env, stdio: 'ignore' })
      await driver.wait(() => readAs(type).catch(() => false), 60000, `xclip offers ${type}`)
      fs.rmSync(file)
    }
    after(() => offering?.kill())

    test('a read of 256 MB of text is given up at once with its sentence', async () => {
      await offer('text/plain', 256 * MIB)
      const began = Date.now()
      const answer = await hostCall(driver, 'clipboard:read_text')
      process.stderr.write(`huge-documents: text refused in ${((Date.now() - began) / 1000).toFixed(2)} s\n`)
      assert.deepEqual(answer, { ok: false, error: TEXT_REFUSED })
      offering.kill()
    })

    test('a JPEG whose header claims 20000 × 20000 pixels is not decoded', async () => {
      // A small JPEG from the page's canvas, its frame header then made to claim 20000 × 20000.
      const small = Buffer.from(await js('const c = document.createElement("canvas"); c.width = c.height = 8; c.getContext("2d").fillRect(0, 0, 4, 4); return c.toDataURL("image/jpeg").split(",")[1]'), 'base64')
      let frame = -1
      for (let i = 2; i + 9 < small.length && frame < 0; i++) if (small[i] === 0xff && small[i + 1] >= 0xc0 && small[i + 1] <= 0xc2) frame = i
      assert.ok(frame > 0, 'the JPEG has a frame header')
      small.writeUInt16BE(20000, frame + 5)
      small.writeUInt16BE(20000, frame + 7)
      const file = path.join(xdg.root, 'huge.jpg')
      fs.writeFileSync(file, small)
      offering = spawn('xclip', ['-quiet', '-selection', 'clipboard', '-t', 'image/jpeg', '-i', file], { env: app.env, stdio: 'ignore' })
      await driver.wait(() => readAs('image/jpeg').catch(() => false), 20000, 'xclip offers image/jpeg')
      const began = Date.now()
      const answer = await hostCall(driver, 'clipboard:read_image')
      process.stderr.write(`huge-documents: picture refused in ${((Date.now() - began) / 1000).toFixed(2)} s\n`)
      assert.deepEqual(answer, { ok: false, error: PICTURE_REFUSED })
      offering.kill()
    })

    test('Ctrl+V of 64 MB of HTML says why nothing is pasted', async () => {
      await offer('text/html', 64 * MIB)
      const blockCount = () => js(`${SHOWN_EDITOR}; return editor.doc.value.pages.flatMap((s) => s.blocks).length`)
      const count = await blockCount()
      await driver.actions().sendKeys(Key.ESCAPE).perform()
      await js('document.activeElement?.blur?.(); document.querySelector(".paper canvas").focus?.()')
      const { shown } = await measured(() => driver.actions().keyDown(Key.CONTROL).sendKeys('v').keyUp(Key.CONTROL).perform())
      assert.deepEqual(shown, [['warning', HTML_REFUSED]])
      assert.equal(await blockCount(), count)
      offering.kill()
    })
  })

  test('a handed-out document cannot be renamed to a hidden start-up file', async () => {
    const answer = await hostCall(driver, 'rename_file', { path: files.leftovers, newName: '.bash_profile' })
    assert.deepEqual(answer, { ok: false, error: DOT_REFUSED })
    assert.equal(fs.existsSync(at('.bash_profile')), false)
    assert.equal(fs.existsSync(files.leftovers), true)
  })

  test('a real document of 500 pages, 30 drawings and 50 pictures still opens', async () => {
    await clearMessages()
    await openThroughMenu()
    await waitFor('return document.querySelectorAll(".doc-tab").length === 2 && document.querySelector(".document-pane:not([style*=none]) .paper canvas")', 120000)
    assert.deepEqual(await tabTitles(), ['工艺', '五百页'])
    // Opening adds the sections a document of the kind must have (cover, and so on) around its own.
    const counts = await js(`${SHOWN_EDITOR}; return {
      own: editor.doc.value.pages.filter((s) => s.name.startsWith('工序 ')).length,
      blocks: editor.doc.value.pages.flatMap((s) => s.blocks).length,
      pages: editor.pages?.value?.length ?? null,
    }`)
    process.stderr.write(`huge-documents: the real document opened as ${JSON.stringify(counts)}\n`)
    assert.equal(counts.own, 50)
    assert.equal(counts.blocks, 1580)
    if (counts.pages !== null) assert.ok(counts.pages >= 500, `${counts.pages} pages`)
    assert.deepEqual((await messages()).filter(([kind]) => kind === 'error'), [])
  })
})
