// The desktop install: `cmake --install` of the tree already built, into a temporary prefix. The layout,
// the desktop entry (desktop-file-validate), the file types as the desktop reads them (xdg-mime over the
// prefix's shared-mime-info data), and the installed tarnvale opening a .tv named on its command line and
// taking a second one from a later start, as a file manager's double-click starts it.
import assert from 'node:assert/strict'
import { execFile, spawn } from 'node:child_process'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { promisify } from 'node:util'
import { after, before, describe, test } from 'node:test'
import { acceptThemeChoice, buildDir, corpusCopy, decodePng, hostCall, makeXdgFolders, processAlive, sleep, startApp, xprop, xWindowOfLabel } from './helper.mjs'
import { bundlePageScript, loadBuildSettings } from './pageBundle.mjs'

const IDENTIFIER = 'org.tarnvale.editor'
const DOCUMENT_TYPE = 'application/x-tarnvale-document'
const TEMPLATE_TYPE = 'application/x-tarnvale-template'
const ICON_SIZES = [16, 22, 24, 32, 48, 64, 96, 128]

/** Runs a program to its end: its exit code and both outputs (a failure is an answer, not a throw). */
const runTool = (command, args, env = process.env) =>
  promisify(execFile)(command, args, { env, encoding: 'utf8' }).then(
    ({ stdout, stderr }) => ({ code: 0, stdout, stderr }),
    (error) => ({ code: typeof error.code === 'number' ? error.code : -1, stdout: error.stdout ?? '', stderr: error.stderr ?? String(error) }),
  )

// The page gets the document writer, to make the documents the installed program is then given.
const pageEntry = `
import { desktopFiles } from './src/files/index.ts'
import { normaliseDocument } from './src/model/documentNormalise.ts'
window.__installRoad = { desktopFiles, normaliseDocument }
`

describe('the desktop install', () => {
  const prefix = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvale-install-'))
  const share = path.join(prefix, 'share')
  const command = path.join(prefix, 'bin', 'tarnvale')
  const programFolder = path.join(prefix, 'lib', 'tarnvale')
  const desktopEntry = path.join(share, 'applications', `${IDENTIFIER}.desktop`)

  // cmake --install lists what it installed in the build tree; the user's own install keeps its list.
  const manifest = path.join(buildDir, 'install_manifest.txt')
  const usersManifest = fs.existsSync(manifest) ? fs.readFileSync(manifest) : null

  before(async () => {
    const installed = await runTool('cmake', ['--install', buildDir, '--prefix', prefix])
    assert.equal(installed.code, 0, `cmake --install: ${installed.stderr}`)
  })
  after(() => {
    fs.rmSync(prefix, { recursive: true, force: true })
    if (usersManifest) fs.writeFileSync(manifest, usersManifest)
    else fs.rmSync(manifest, { force: true })
  })

  test('the program folder holds tarnvale, the very plintor built and the web process extension, the command links to it, the icon is at every size', () => {
    assert.equal(fs.readlinkSync(command), '../lib/tarnvale/tarnvale', 'a relative link: the tree can move as a whole')
    assert.equal(fs.realpathSync(command), path.join(programFolder, 'tarnvale'))
    for (const name of ['tarnvale', 'plintor']) {
      const file = path.join(programFolder, name)
      assert.ok(fs.statSync(file).mode & 0o111, `${name} is executable`)
    }
    // The host runs only a converter whose digest it was built with: installing may not change a byte.
    assert.ok(fs.readFileSync(path.join(programFolder, 'plintor')).equals(fs.readFileSync(path.join(buildDir, 'converter/app/plintor'))))
    // The program loads its web process extension from the folder beside its own program file.
    const extension = 'web-extensions/libtarnvale_web_extension.so'
    assert.ok(fs.readFileSync(path.join(programFolder, extension)).equals(fs.readFileSync(path.join(buildDir, 'apps/desktop/host', extension))))
    for (const size of ICON_SIZES) {
      const png = decodePng(fs.readFileSync(path.join(share, 'icons/hicolor', `${size}x${size}`, 'apps', `${IDENTIFIER}.png`)))
      assert.deepEqual([png.width, png.height], [size, size], `the ${size} px icon`)
    }
  })

  test('the desktop entry is valid and opens both file types with the file named', async () => {
    const validated = await runTool('desktop-file-validate', [desktopEntry])
    assert.equal(validated.code, 0, validated.stdout + validated.stderr)
    assert.equal((validated.stdout + validated.stderr).trim(), '', 'no warning either')
    const entry = fs.readFileSync(desktopEntry, 'utf8')
    assert.match(entry, /^Exec=tarnvale %f$/m)
    assert.match(entry, new RegExp(`^MimeType=${DOCUMENT_TYPE};${TEMPLATE_TYPE};$`, 'm'))
    assert.match(entry, new RegExp(`^Icon=${IDENTIFIER}$`, 'm'))
    // What a file manager asks for: the program that opens a document.
    const applications = path.join(share, 'applications')
    assert.equal((await runTool('update-desktop-database', [applications])).code, 0)
    const env = { ...process.env, XDG_DATA_HOME: share, XDG_DATA_DIRS: '/usr/share', XDG_CONFIG_HOME: path.join(prefix, 'config'), XDG_CURRENT_DESKTOP: 'XFCE' }
    for (const type of [DOCUMENT_TYPE, TEMPLATE_TYPE]) {
      const answer = await runTool('xdg-mime', ['query', 'default', type], env)
      assert.equal(answer.stdout.trim(), `${IDENTIFIER}.desktop`, `the default for ${type}`)
    }
  })

  test('xdg-mime gives a .tv and a .tvx the program\'s types by their ending, and an envelope without one the document type', async () => {
    assert.equal((await runTool('update-mime-database', [path.join(share, 'mime')])).code, 0)
    const files = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvale-types-'))
    const envelope = Buffer.concat([Buffer.from('QUONENC4'), Buffer.from([2, 0x61, 0x62, 3, 0x64, 0x65, 0x76]), Buffer.alloc(44, 7)])
    const cases = [
      { name: '工艺.tv', bytes: envelope, type: DOCUMENT_TYPE },
      { name: 'UPPER.TV', bytes: Buffer.from('PK\x03\x04 a bare package'), type: DOCUMENT_TYPE },
      { name: '模板.tvx', bytes: envelope, type: TEMPLATE_TYPE },
      { name: 'no-ending', bytes: envelope, type: DOCUMENT_TYPE },
      { name: 'v2', bytes: Buffer.concat([Buffer.from('QUONENC2'), Buffer.alloc(44, 1)]), type: DOCUMENT_TYPE },
    ]
    // xdg-mime asks GIO on an Xfce or GNOME desktop; GIO reads the user's shared-mime-info data.
    const desktop = { ...process.env, XDG_CURRENT_DESKTOP: 'XFCE', XDG_DATA_DIRS: '/usr/share' }
    try {
      for (const { name, bytes, type } of cases) {
        const file = path.join(files, name)
        fs.writeFileSync(file, bytes)
        const withInstall = await runTool('xdg-mime', ['query', 'filetype', file], { ...desktop, XDG_DATA_HOME: share })
        assert.equal(withInstall.stdout.trim(), type, name)
        // Without the installed data the same file is something else: the answer comes from the install.
        const without = await runTool('xdg-mime', ['query', 'filetype', file], { ...desktop, XDG_DATA_HOME: path.join(files, 'none') })
        assert.notEqual(without.stdout.trim(), type, `${name} without the install`)
      }
    } finally {
      fs.rmSync(files, { recursive: true, force: true })
    }
  })

  describe('the installed tarnvale', () => {
    const xdg = makeXdgFolders()
    const folder = path.join(xdg.root, '规程')
    const first = path.join(folder, '底座.tv')
    const second = path.join(folder, '端盖.tv')
    let writer
    let app

    before(async () => {
      fs.mkdirSync(folder, { recursive: true })
      // A first run writes the two documents (its dialog answers hand their paths out to it) and ends.
      writer = await startApp({ program: command, xdg, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([first, second]) } })
      await acceptThemeChoice(writer.driver)
      await writer.driver.executeScript(await bundlePageScript(pageEntry, await loadBuildSettings()))
      await writer.driver.executeScript(
        `const road = window.__installRoad
         return (async () => {
           for (const [path, title] of arguments[0]) {
             const doc = road.normaliseDocument({ title, pages: [{ role: 'content', name: '内容', blocks: [
               { id: 't', kind: 'text', layout: 'float', x: 20, y: 20, w: 80, h: 12, text: title + '的工序' }] }] })
             await road.desktopFiles.writeDocumentFile(path, doc, 'doc', null)
           }
         })()`,
        [[first, '底座'], [second, '端盖']],
      )
      const id = await xWindowOfLabel(writer.env, 'main')
      const pid = Number((await xprop(writer.env, id, '_NET_WM_PID')).match(/= (\d+)/)[1])
      await hostCall(writer.driver, 'process:exit', { code: 0 }).catch(() => {})
      for (let i = 0; i < 200 && processAlive(pid); i++) await sleep(50)
      assert.equal(processAlive(pid), false, 'the writing run has ended')
      app = await startApp({ on: writer, args: [first] })
    })
    after(async () => {
      await app?.close()
      await writer?.close()
      xdg.remove()
    })

    const tabTitles = () => app.driver.executeScript('return [...document.querySelectorAll(".doc-tab-title")].map((t) => t.textContent)')

    test('runs from its program folder and opens the document named on its command line', async () => {
      const id = await xWindowOfLabel(app.env, 'main')
      const pid = Number((await xprop(app.env, id, '_NET_WM_PID')).match(/= (\d+)/)[1])
      assert.equal(fs.readlinkSync(`/proc/${pid}/exe`), path.join(programFolder, 'tarnvale'))
      // A dock matches the window to the desktop entry by its class.
      const startupClass = fs.readFileSync(desktopEntry, 'utf8').match(/^StartupWMClass=(.*)$/m)?.[1]
      assert.match(await xprop(app.env, id, 'WM_CLASS'), new RegExp(`, "${startupClass}"$`, 'm'))
      await app.driver.wait(async () => (await tabTitles()).includes('底座'), 20000, 'the document given at start opens')
      assert.equal(await app.driver.executeScript('return document.querySelector(".doc-tab.is-active").title'), first)
    })

    test('a second start with another document hands it to the running window and ends', async () => {
      const later = spawn(command, [second], { env: app.env, stdio: 'ignore' })
      assert.equal(await new Promise((resolve) => later.once('exit', resolve)), 0)
      await app.driver.wait(async () => (await tabTitles()).includes('端盖'), 20000, 'the second document opens in the running window')
      assert.deepEqual((await tabTitles()).filter((t) => t === '底座' || t === '端盖').sort(), ['底座', '端盖'])
      assert.equal(await app.driver.executeScript('return document.querySelector(".doc-tab.is-active").title'), second)
      assert.equal((await app.driver.getAllWindowHandles()).length, 1, 'no second window')
    })

    test('converts a drawing through the installed program (its digest matches the plintor installed)', async (t) => {
      const drawing = corpusCopy('AC1015/lrd__entities-2d.dwg', xdg.root)
      if (drawing.missing) return t.skip(drawing.missing)
      const answer = await hostCall(app.driver, 'dwg_to_dxf', { data: { $bytes: fs.readFileSync(drawing.path).toString('base64') } })
      assert.equal(answer.ok, true, answer.error)
      assert.match(Buffer.from(answer.value.$bytes, 'base64').toString('latin1', 0, 200), /SECTION/)
    })
  })
})
