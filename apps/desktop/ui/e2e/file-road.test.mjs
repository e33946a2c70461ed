// The document file road against the real tarnvale: the UI's file service (bundled from the sources
// and loaded into the running page) saves a document with an image and a drawing as ".tv" and ".tvx"
// through the real host commands and opens both again; a file written under another installation's
// package key asks for a pass code, and the right code opens it.
import assert from 'node:assert/strict'
import { createDecipheriv, pbkdf2Sync } from 'node:crypto'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { makeXdgFolders, startApp } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const IDENTIFIER = 'org.tarnvale.editor'

// What the page gets: the file service of the window and the parts a second installation needs.
const pageEntry = `
import { desktopFiles, desktopAdapter, NeedsPasswordError } from './src/files/index.ts'
import { createDesktopFileService } from './src/files/desktopFileService.ts'
import { quonTransport } from './src/codec/quonTransport.ts'
import { fileEnvelope, makePassCode, readPassCode } from './src/envelope/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
import { invoke } from './src/host/index.ts'
window.__fileRoad = {
  desktopFiles, desktopAdapter, NeedsPasswordError, createDesktopFileService, quonTransport,
  fileEnvelope, makePassCode, readPassCode, normaliseDocument, invoke,
}
`

const PNG = [137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0]
const DXF = '  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 11\n10\n 21\n10\n  0\nENDSEC\n  0\nEOF\n'

describe('document file road against the real host', () => {
  let app
  let driver
  let folder
  let buildSettings
  const files = {}
  const xdg = makeXdgFolders()

  const inPage = (body, ...args) =>
    driver.executeScript(
      `const road = window.__fileRoad; const args = arguments; return (async () => { ${body} })()`,
      ...args,
    )

  before(async () => {
    folder = fs.mkdtempSync(path.join(xdg.root, 'docs-'))
    files.tv = path.join(folder, '底座焊接.tv')
    files.tvx = path.join(folder, '焊接模板.tvx')
    files.foreign = path.join(folder, '外来文件.tv')
    // The save dialog answers the first; the others are written by the test itself, and the file commands
    // take only paths the host handed out, as it does the preset answers.
    app = await startApp({ xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([files.tv, files.tvx, files.foreign]) } })
    driver = app.driver
    buildSettings = await loadBuildSettings()
    await driver.executeScript(await bundlePageScript(pageEntry, buildSettings))
  })
  after(async () => {
    await app?.close()
    xdg.remove()
  })

  let saved
  let assetKeys

  test('saves a document with an image and a drawing as ".tv" and as ".tvx"', async () => {
    const result = await inPage(
      `
      const [png, dxf] = args
      const image = await road.invoke('asset_write', { data: new Uint8Array(png) })
      const drawing = await road.invoke('asset_write', { data: new TextEncoder().encode(dxf) })
      const preview = await road.invoke('asset_write', { data: new Uint8Array([...png, 1]) })
      const doc = road.normaliseDocument({
        title: '未命名',
        pages: [{ name: '内容', blocks: [
          { type: 'text', x: 10, y: 10, w: 100, h: 20, text: '<p>焊接要求：<b>全焊透</b></p>' },
          { type: 'image', x: 10, y: 40, w: 60, h: 40, image: { md5: image } },
          { type: 'drawing', x: 10, y: 90, w: 120, h: 80, drawing: { md5: drawing, imageMd5: preview, name: '底座.dxf' } },
        ] }],
      })
      road.desktopFiles.setCurrentSnapshot({ refs: { vars: { 零件号: 'A-1' }, refs: {} }, shared: [] })
      const retargets = []
      road.desktopFiles.onFileRetargeted((path, kind) => retargets.push([path, kind]))
      await road.desktopAdapter.saveDoc(doc)
      const template = JSON.parse(JSON.stringify(doc))
      template.id = ''
      await road.desktopFiles.writeDocumentFile(args[2], template, 'template', null)
      return { doc: JSON.parse(JSON.stringify(doc)), template: JSON.parse(JSON.stringify(template)), keys: [image, drawing, preview], retargets }
      `,
      PNG,
      DXF,
      files.tvx,
    )
    saved = result
    assetKeys = result.keys
    assert.deepEqual(result.retargets, [[files.tv, 'doc']])
    assert.equal(result.doc.title, '底座焊接')
    assert.match(result.doc.id, /^[0-9a-f]{32}$/)
    assert.notEqual(result.template.id, result.doc.id)

    // The files on disk: an envelope around a real zip package holding payload, meta and assets.
    const settings = buildSettings.readUiSettings()
    for (const [file, id, kind] of [[files.tv, result.doc.id, 'doc'], [files.tvx, result.template.id, 'template']]) {
      const bytes = fs.readFileSync(file)
      const label = settings.TARNVALE_ENVELOPE_LABEL.trim()
      const magic = label ? 'QUONENC4' : 'QUONENC3'
      assert.equal(bytes.subarray(0, 8).toString('latin1'), magic)
      assert.equal(bytes[8], 32)
      assert.equal(bytes.subarray(9, 41).toString('utf8'), id)
      const password = await inPage('return road.desktopFiles.savePassword()')
      const passphrase = settings.TARNVALE_ENVELOPE_PASSPHRASE.trim()
      // Compared without printing: the values are secrets.
      assert.ok(!passphrase || password === passphrase, 'files are written with the environment passphrase')
      const h = label ? 42 + Buffer.byteLength(label) : 41
      const key = pbkdf2Sync(password, bytes.subarray(h, h + 16), 120_000, 32, 'sha256')
      const decipher = createDecipheriv('aes-256-gcm', key, bytes.subarray(h + 16, h + 28))
      decipher.setAuthTag(bytes.subarray(h + 28, h + 44))
      const zip = Buffer.concat([decipher.update(bytes.subarray(h + 44)), decipher.final()])
      assert.equal(zip.readUInt32LE(0), 0x04034b50, 'a zip archive')
      const names = zip.toString('latin1')
      for (const name of ['document.bin', 'meta.json', ...assetKeys.map((k) => 'assets/' + k)]) {
        assert.ok(names.includes(name), `the package holds ${name}`)
      }
      assert.equal(names.includes('snapshot.bin'), kind === 'doc')
      // The page's own envelope code opens what the host sealed, to the same package.
      const unwrapped = await inPage(
        `const bytes = new Uint8Array(await road.invoke('read_file_bytes', { path: args[0] }))
         const pkg = await road.fileEnvelope.unwrapEnvelope(bytes, await road.desktopFiles.savePassword())
         return pkg && Array.from(pkg)`,
        file,
      )
      assert.ok(unwrapped, 'the page unwraps the file the host sealed')
      assert.deepEqual(Buffer.from(unwrapped), zip)
    }
  })

  test('reopens both files equal to what was saved, putting the assets back into the store', async () => {
    const store = path.join(xdg.env.XDG_DATA_HOME, IDENTIFIER, 'assets')
    const before = Object.fromEntries(assetKeys.map((k) => [k, fs.readFileSync(path.join(store, k))]))
    for (const key of assetKeys) fs.rmSync(path.join(store, key))

    const opened = await inPage(
      `
      const tv = await road.desktopFiles.readDocumentFile(args[0])
      const tvx = await road.desktopFiles.readDocumentFile(args[1])
      return JSON.parse(JSON.stringify({ tv, tvx }))
      `,
      files.tv,
      files.tvx,
    )
    assert.deepEqual(opened.tv.doc, saved.doc)
    assert.equal(opened.tv.kind, 'doc')
    assert.deepEqual(opened.tv.snapshot, { refs: { vars: { 零件号: 'A-1' }, refs: {} }, shared: [] })
    assert.deepEqual(opened.tvx.doc, saved.template)
    assert.equal(opened.tvx.kind, 'template')
    assert.equal(opened.tvx.snapshot, null)
    for (const key of assetKeys) assert.deepEqual(fs.readFileSync(path.join(store, key)), before[key])

    // The pictures and drawings the painter asks for come from the store under the page's own address.
    const served = await inPage(
      `const read = async (address) => {
         const response = await fetch(address)
         return { status: response.status, bytes: Array.from(new Uint8Array(await response.arrayBuffer())) }
       }
       return { image: await read('/store/' + args[0]), absent: await read('/store/' + '0'.repeat(32)), outside: await read('/store/../' + args[0]) }`,
      assetKeys[0],
    )
    assert.equal(served.image.status, 200)
    assert.deepEqual(Buffer.from(served.image.bytes), before[assetKeys[0]])
    assert.equal(served.absent.status, 404)
    assert.equal(served.outside.status, 404)
  })

  test('a file written under another installation\'s package key asks for a pass code, and the right code opens it', async () => {
    const outcome = await inPage(
      `
      const [file, source] = args
      const theirKey = 'their-installation-package-key-0123456789ab='
      // Another installation: its own package key, no environment passphrase, its own label.
      const theirs = road.createDesktopFileService({
        invoke: (name, a) => (name === 'local_secret' ? Promise.resolve(theirKey) : road.invoke(name, a)),
        transport: road.quonTransport,
        readPassCode: road.readPassCode,
        environmentPassphrase: () => '',
        environmentLabel: () => '车间环境',
        warn: () => {},
      })
      const doc = road.normaliseDocument(source)
      doc.id = ''
      await theirs.writeDocumentFile(file, doc, 'doc', null)
      const asked = await road.desktopFiles.readDocumentFile(file).then(() => null, (e) => ({ name: e.name, message: e.message }))
      const wrong = await road.makePassCode(theirKey, { fileId: 'another-file-id' })
      const refused = await road.desktopFiles.readDocumentFile(file, wrong.code).then(() => null, (e) => e.name)
      const right = await road.makePassCode(await theirs.savePassword(), { fileId: doc.id })
      const reopened = await road.desktopFiles.readDocumentFile(file, right.code)
      return JSON.parse(JSON.stringify({ asked, refused, written: doc, reopened: reopened.doc }))
      `,
      files.foreign,
      saved.doc,
    )
    assert.deepEqual(outcome.asked, {
      name: 'NeedsPasswordError',
      message: '这份文件由「车间环境」环境导出，请在那个环境打开文件后点「复制动态口令」再粘贴',
    })
    assert.equal(outcome.refused, 'NeedsPasswordError')
    assert.deepEqual(outcome.reopened, outcome.written)
  })
})
