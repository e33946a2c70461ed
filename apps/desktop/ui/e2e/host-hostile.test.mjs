// The real tarnvale where its web-process sandbox cannot start, at quit, and with hostile bridge calls.
import assert from 'node:assert/strict'
import { spawn, spawnSync } from 'node:child_process'
import crypto from 'node:crypto'
import fs from 'node:fs'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import { appPath, exec, hostCall, makeXdgFolders, sleep, startApp, startXvfb, xprop, xWindowOfLabel, processAlive } from './helper.mjs'

// A /dev without "full", as in some containers: the sandbox's own device set cannot be bound there.
const WITHOUT_DEV_FULL = ['bwrap', '--dev-bind', '/', '/', '--tmpfs', '/dev']
  .concat(...['null', 'zero', 'random', 'urandom', 'shm', 'pts', 'ptmx'].map((d) => ['--dev-bind', `/dev/${d}`, `/dev/${d}`]))
  .concat(['--symlink', '/proc/self/fd', '/dev/fd', '--'])

// Whether bubblewrap runs here at all (to take /dev/full away), and whether the app's own sandbox
// starts here without that (then the helper must not need the flag).
const canWrap = spawnSync(WITHOUT_DEV_FULL[0], [...WITHOUT_DEV_FULL.slice(1), 'true']).status === 0
const sandboxStartsHere =
  spawnSync('/usr/bin/bwrap', ['--unshare-pid', '--unshare-net', '--ro-bind', '/', '/', '--dev', '/dev', '--proc', '/proc', '--', 'true'])
    .status === 0
const noWrap = !canWrap && 'bubblewrap cannot run on this machine, so /dev/full cannot be taken away'

const GLIB_NOISE = /GLib-GObject-WARNING|CRITICAL|Gtk-WARNING|GLib-WARNING/

// Runs a command to its end and gives its exit code and error output.
function runToEnd(command, args, env) {
  return new Promise((resolve, reject) => {
    const child = spawn(command, args, { env, stdio: ['ignore', 'ignore', 'pipe'] })
    let stderr = ''
    child.stderr.on('data', (chunk) => (stderr += chunk))
    const guard = setTimeout(() => child.kill('SIGKILL'), 60000)
    child.once('error', reject)
    child.once('exit', (code, signal) => {
      clearTimeout(guard)
      resolve({ code, signal, stderr })
    })
  })
}


describe('a machine where the web-process sandbox cannot start', () => {
  test('tarnvale stops with one sentence naming the cause and opens no window', { skip: noWrap }, async () => {
    const { xvfb, display } = await startXvfb(800, 600)
    const xdg = makeXdgFolders()
    try {
      const env = { ...process.env, ...xdg.env, DISPLAY: display, GDK_BACKEND: 'x11', NO_AT_BRIDGE: '1' }
      const { code, signal, stderr } = await runToEnd(WITHOUT_DEV_FULL[0], [...WITHOUT_DEV_FULL.slice(1), appPath], env)
      assert.equal(signal, null, stderr)
      assert.equal(code, 1, stderr)
      const lines = stderr.split('\n').filter(Boolean)
      assert.deepEqual(lines.length, 1, stderr)
      assert.match(lines[0], /^tarnvale: the web-process sandbox cannot start \(bwrap: Can't bind mount \/oldroot\/dev\/full .*\); start tarnvale with --no-web-sandbox to run its pages without it$/)
    } finally {
      xvfb.kill('SIGTERM')
      xdg.remove()
    }
  })

  test('the test helper fails at once with the app\'s words when the app ends before its window opens', async () => {
    const xdg = makeXdgFolders()
    const first = await startApp({ width: 800, height: 600, xdg })
    try {
      // A second start with the same runtime folder hands over to the first one and ends.
      await assert.rejects(startApp({ width: 800, height: 600, xdg }), /tarnvale ended before its window opened|tarnvale: /)
    } finally {
      await first.close()
      xdg.remove()
    }
  })

  test('the test helper runs it without the sandbox there, and with it elsewhere', { skip: noWrap }, async () => {
    const confined = await startApp({ width: 800, height: 600 })
    try {
      if (sandboxStartsHere) assert.doesNotMatch(confined.errorOutput(), /without the web-process sandbox/)
      assert.equal(await confined.driver.executeScript('return window.__TARNVALE__.label'), 'main')
    } finally {
      await confined.close()
    }
    const unconfined = await startApp({ width: 800, height: 600, wrapDriver: WITHOUT_DEV_FULL })
    try {
      assert.match(unconfined.errorOutput(), /running the web pages without the web-process sandbox \(--no-web-sandbox\)/)
      assert.equal(await unconfined.driver.executeScript('return window.__TARNVALE__.label'), 'main')
    } finally {
      await unconfined.close()
    }
  })
})

describe('start-up clean-up and hostile calls', () => {
  let app
  let dataFolder
  let brokenDocument
  before(async () => {
    const xdg = makeXdgFolders()
    // What a run killed during a conversion leaves, in a data folder another program opened to others.
    dataFolder = path.join(xdg.env.XDG_DATA_HOME, 'org.tarnvale.editor')
    fs.mkdirSync(path.join(dataFolder, 'tmp'), { recursive: true })
    fs.chmodSync(dataFolder, 0o755)
    for (const name of ['dwg-4194304-1765800000000000000.dwg', 'dxf-4194304-1765800000000000000.dxf', 'notes.txt',
      '.dxf-4194304-1765800000000000000.dxf.Ab12Cd']) {
      fs.writeFileSync(path.join(dataFolder, 'tmp', name), 'x')
    }
    // A settings write of the host killed half-way, and a file of the user beside it.
    for (const name of ['.handed-out-paths.json.tmp-0123456789ab', 'notes.txt']) fs.writeFileSync(path.join(dataFolder, name), 'x')
    // A save in place killed half-way: the document holds part of the new content, its old content
    // waits in the host's copy folder with the record of what the save was to leave.
    brokenDocument = path.join(xdg.root, 'shared', '底座.tv')
    fs.mkdirSync(path.dirname(brokenDocument))
    fs.writeFileSync(brokenDocument, 'new pl')
    const backups = path.join(dataFolder, 'write-backups')
    fs.mkdirSync(backups, { mode: 0o700 })
    fs.writeFileSync(path.join(backups, '4194304-1.copy'), 'old plan')
    const digest = crypto.createHash('sha256').update('new plan!').digest('hex')
    fs.writeFileSync(path.join(backups, '4194304-1.record'), `tarnvale in-place write\nsize 9\nsha256 ${digest}\ntarget ${brokenDocument}`)
    app = await startApp({ width: 1024, height: 768, xdg })
    app.removeXdg = xdg.remove
  })
  after(async () => {
    await app?.close()
    app?.removeXdg()
  })

  test('leftover conversion files are gone and the data folder is private again', () => {
    assert.deepEqual(fs.readdirSync(path.join(dataFolder, 'tmp')), ['notes.txt'])
    assert.equal(fs.readdirSync(dataFolder).filter((name) => name.startsWith('.')).length, 0, 'no temporary file of a settings write')
    assert.equal(fs.readFileSync(path.join(dataFolder, 'notes.txt'), 'utf8'), 'x')
    assert.equal(fs.statSync(dataFolder).mode & 0o777, 0o700)
  })

  test('a document an interrupted save left broken holds its old content again, and the user is told once, naming it', async () => {
    assert.equal(fs.readFileSync(brokenDocument, 'utf8'), 'old plan')
    assert.deepEqual(fs.readdirSync(path.join(dataFolder, 'write-backups')), [])
    assert.ok(app.errorOutput().includes(`“${brokenDocument}”`), app.errorOutput())
    let notice = null
    for (let tries = 0; tries < 50 && !notice; tries++) {
      notice = await xWindowOfLabel(app.env, 'notice')
      if (!notice) await sleep(200)
    }
    assert.ok(notice, 'the notice is shown over the window')
    // The user answers it with the Return key, and it goes.
    await exec('xdotool', ['windowactivate', '--sync', notice, 'key', 'Return'], app.env)
    for (let tries = 0; tries < 50 && (await xWindowOfLabel(app.env, 'notice')); tries++) await sleep(200)
    assert.equal(await xWindowOfLabel(app.env, 'notice'), null)
    assert.equal(await app.driver.executeScript('return window.__TARNVALE__.label'), 'main')
  })

  test('bridge calls nested too deep or naming a launcher as a folder are refused with their sentence', async () => {
    const deep = await app.driver.executeScript(`
      const deep = '['.repeat(100000) + ']'.repeat(100000);
      return window.webkit.messageHandlers.host.postMessage('{"cmd":"read_file_bytes","args":{"path":"/x","deep":' + deep + '}}').then(JSON.parse)`)
    assert.deepEqual(deep, { ok: false, error: 'bridge call nested deeper than 64 levels' })
    const launcher = path.join(app.xdg.root, 'tool.desktop')
    fs.writeFileSync(launcher, `[Desktop Entry]\nType=Application\nName=x\nExec=touch ${launcher}.ran\n`, { mode: 0o755 })
    assert.deepEqual(await hostCall(app.driver, 'show_in_folder', { path: path.join(launcher, 'anything') }), {
      ok: false,
      error: '找不到文件所在位置',
    })
    await sleep(500)
    assert.equal(fs.existsSync(`${launcher}.ran`), false, 'the launcher never ran')
  })
})

describe('quitting', () => {
  const ways = [
    { name: 'closing the last window', quit: (driver) => driver.close() },
    {
      name: 'the page ending the process while a second window is open',
      quit: async (driver) => {
        assert.equal((await hostCall(driver, 'open_doc_window', { token: 't1', title: '第二个', payload: '{}' })).ok, true)
        await hostCall(driver, 'process:exit', { code: 0 }).catch(() => {})
      },
    },
  ]
  for (const way of ways) {
    test(`${way.name} ends the program without GLib warnings`, async () => {
      const app = await startApp({ width: 1024, height: 768 })
      try {
        const id = await xWindowOfLabel(app.env, 'main')
        const pid = Number((await xprop(app.env, id, '_NET_WM_PID')).match(/= (\d+)/)[1])
        await way.quit(app.driver)
        for (let i = 0; i < 400 && processAlive(pid); i++) await sleep(25)
        assert.equal(processAlive(pid), false, 'the program ended')
        await sleep(200)
        assert.doesNotMatch(app.errorOutput(), GLIB_NOISE)
      } finally {
        await app.close()
      }
    })
  }
})
