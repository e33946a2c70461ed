// The real-app tests' window manager start, without the app: a manager that ends at once or hangs
// without taking the display is started again within the deadline, and one that never takes it
// fails with what it wrote to its error output.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import os from 'node:os'
import path from 'node:path'
import { after, describe, test } from 'node:test'
import { exec, processAlive, startWindowManager, startXvfb } from './helper.mjs'

const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvale-wm-'))
const openbox = (await exec('sh', ['-c', 'command -v openbox'], process.env).catch(() => '')).trim()

/** A stand-in manager: its first start does `first`, every later one runs the real openbox. */
function stub(name, first) {
  const file = path.join(dir, name)
  const marker = `${file}.started`
  fs.writeFileSync(file, `#!/bin/sh\nif [ ! -e '${marker}' ]; then echo $$ > '${marker}'; ${first}; fi\nexec '${openbox}' "$@"\n`, { mode: 0o755 })
  return { file, firstPid: () => Number(fs.readFileSync(marker, 'utf8')) }
}

describe('starting the window manager', { skip: openbox ? false : 'no openbox on this machine' }, () => {
  const displays = []
  const managers = []
  after(() => {
    for (const wm of managers) wm.kill('SIGKILL')
    for (const { xvfb } of displays) xvfb.kill('SIGKILL')
    fs.rmSync(dir, { recursive: true, force: true })
  })
  const display = async () => {
    const started = await startXvfb(320, 240)
    displays.push(started)
    return { ...process.env, DISPLAY: started.display }
  }
  const managedBy = async (env) => {
    const root = await exec('xprop', ['-root', '_NET_SUPPORTING_WM_CHECK'], env)
    const id = root.match(/window id # (0x[0-9a-f]+)/i)[1]
    return exec('xprop', ['-id', id, '_NET_WM_NAME'], env)
  }

  for (const [name, first] of [
    ['ends at its first start', "echo 'first start refused' >&2; exit 1"],
    ['hangs at its first start without taking the display', 'exec sleep 600'],
  ]) {
    test(`a manager that ${name} is started again and takes the display`, async () => {
      const env = await display()
      const { file, firstPid } = stub(name.replaceAll(' ', '-'), first)
      const wm = await startWindowManager(env, { command: file, deadline: 20000, patience: 1500 })
      managers.push(wm)
      assert.match(await managedBy(env), /Openbox/i)
      assert.equal(processAlive(firstPid()), false, 'the first start is not left running')
      assert.equal(wm.exitCode, null)
    })
  }

  test('a manager that never takes the display fails within the deadline, saying what it wrote', async () => {
    const env = await display()
    const file = path.join(dir, 'never')
    fs.writeFileSync(file, "#!/bin/sh\necho 'no screen for me' >&2\nexit 3\n", { mode: 0o755 })
    await assert.rejects(startWindowManager(env, { command: file, deadline: 1500, patience: 500 }), /did not take the display.*no screen for me/s)
  })
})
