// Starts the real tarnvale under a private X server with a small window manager, driven through
// WebKitWebDriver; plus what the host tests share: raw bridge calls, X window queries, screenshots.
import { execFile, spawn } from 'node:child_process'
import fs from 'node:fs'
import net from 'node:net'
import os from 'node:os'
import path from 'node:path'
import { promisify } from 'node:util'
import zlib from 'node:zlib'
import { fileURLToPath } from 'node:url'
import { Builder, By } from 'selenium-webdriver'

const here = path.dirname(fileURLToPath(import.meta.url))
export const buildDir = path.resolve(process.env.TARNVALE_BUILD ?? path.join(here, '../../../../build'))
export const appPath = path.join(buildDir, 'apps/desktop/host/tarnvale')
export const screenshotDir = path.join(buildDir, 'e2e-screenshots')

const children = new Set()
process.on('exit', () => {
  for (const child of children) {
    if (child.spawnargs && child.detached) {
      try {
        process.kill(-child.pid, 'SIGKILL')
      } catch {}
    } else if (child.exitCode === null) {
      child.kill('SIGKILL')
    }
  }
})

function run(command, args, options) {
  const child = spawn(command, args, options)
  child.detached = Boolean(options?.detached)
  children.add(child)
  // A group of its own is remembered until the end: its other processes may outlive this one.
  if (!child.detached) child.once('exit', () => children.delete(child))
  return child
}

const stop = (child) => {
  // A group outlives its first process: it is stopped whether that one has ended or not.
  if (child.isGroup) child.kill('SIGTERM')
  return child.exitCode !== null || child.signalCode !== null
    ? Promise.resolve()
    : new Promise((resolve) => {
        child.once('exit', resolve)
        child.kill('SIGTERM')
      })
}

// Stands for the child's whole process group: `kill` reaches every process in it, `exit` is the child's.
function groupOf(child) {
  return {
    isGroup: true,
    pid: child.pid,
    stderr: child.stderr,
    get exitCode() {
      return child.exitCode
    },
    get signalCode() {
      return child.signalCode
    },
    once: (event, listener) => child.once(event, listener),
    kill(signal) {
      try {
        process.kill(-child.pid, signal)
      } catch {}
    },
  }
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms))

const freePort = () =>
  new Promise((resolve) => {
    const server = net.createServer().listen(0, '127.0.0.1', () => {
      const { port } = server.address()
      server.close(() => resolve(port))
    })
  })

/** A command's output; with `timeout` (ms) it is killed and rejected when it has not ended by then. */
export const exec = async (command, args, env, timeout = 0) =>
  (await promisify(execFile)(command, args, { env, encoding: 'utf8', timeout })).stdout

export async function startXvfb(width, height) {
  // -displayfd picks a free display and writes its number to fd 3.
  const xvfb = run('Xvfb', ['-displayfd', '3', '-screen', '0', `${width}x${height}x24`, '-nolisten', 'tcp'], {
    stdio: ['ignore', 'ignore', 'ignore', 'pipe'],
  })
  const number = await new Promise((resolve, reject) => {
    xvfb.stdio[3].once('data', (d) => resolve(String(d).trim()))
    xvfb.once('exit', () => reject(new Error('Xvfb did not start')))
  })
  return { xvfb, display: ':' + number }
}

/** xprop's answer, or '' when it fails or hangs (a display grabbed during a start can hold it up). */
const xpropOf = (env, args) =>
  promisify(execFile)('xprop', args, { env, encoding: 'utf8', timeout: 5000 }).then((r) => r.stdout, () => '')

/**
 * True once a live window manager manages the display: the root window names its check window, and
 * that window names itself. A name left behind by a manager that has ended points at a window that
 * no longer exists.
 */
async function displayManaged(env) {
  const id = (await xpropOf(env, ['-root', '_NET_SUPPORTING_WM_CHECK'])).match(/window id # (0x[0-9a-f]+)/i)?.[1]
  if (!id) return false
  const own = (await xpropOf(env, ['-id', id, '_NET_SUPPORTING_WM_CHECK'])).match(/window id # (0x[0-9a-f]+)/i)?.[1]
  return own !== undefined && parseInt(own, 16) === parseInt(id, 16)
}

/**
 * Starts openbox (or `command`) on the display of `env` and waits until it manages the display. One
 * that ends without taking it, or has not taken it after `patience` ms, is stopped and started
 * again, all within `deadline` ms; a failure names what the last one wrote to its error output.
 */
export async function startWindowManager(env, { command = 'openbox', deadline = 40000, patience = 12000 } = {}) {
  const end = Date.now() + deadline
  // A manager stuck in its start may not heed SIGTERM: it is killed outright.
  const kill = (child) =>
    child.exitCode !== null || child.signalCode !== null
      ? Promise.resolve()
      : new Promise((resolve) => {
          child.once('exit', resolve)
          child.kill('SIGKILL')
        })
  let output = ''
  const launch = () => {
    const child = run(command, ['--sm-disable'], { stdio: ['ignore', 'ignore', 'pipe'], env })
    child.startedAt = Date.now()
    child.stderr.on('data', (chunk) => {
      output = (output + chunk).slice(-2000)
    })
    child.on('error', (error) => {
      output += `${error.message}\n`
    })
    return child
  }
  let wm = launch()
  let starts = 1
  while (Date.now() < end) {
    const ended = wm.exitCode !== null || wm.signalCode !== null
    if (!ended && (await displayManaged(env))) {
      if (wm.exitCode === null && wm.signalCode === null) return wm
      continue
    }
    if (ended || Date.now() - wm.startedAt > patience) {
      await kill(wm)
      wm = launch()
      starts++
      continue
    }
    await sleep(25)
  }
  await kill(wm)
  throw new Error(`${command} did not take the display (${starts} starts in ${deadline} ms)${output.trim() ? `: ${output.trim()}` : ''}`)
}

/** Folders a run keeps for its whole length: restarts inside one test file see the same state. */
export function makeXdgFolders() {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvale-e2e-'))
  const folders = {}
  for (const [name, sub] of [
    ['XDG_CONFIG_HOME', 'config'],
    ['XDG_DATA_HOME', 'data'],
    ['XDG_CACHE_HOME', 'cache'],
    ['XDG_RUNTIME_DIR', 'runtime'],
  ]) {
    folders[name] = path.join(root, sub)
    fs.mkdirSync(folders[name], { recursive: true, mode: 0o700 })
  }
  // Web processes may still be writing their caches for a moment after the program has ended.
  const remove = () => {
    try {
      fs.rmSync(root, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 })
    } catch {}
  }
  return { root, env: folders, remove }
}

/** The app's own sentence when the web-process sandbox cannot start on this machine, and its way round it. */
export const SANDBOX_REFUSAL = 'the web-process sandbox cannot start'
export const NO_WEB_SANDBOX = '--no-web-sandbox'
// Learnt from the first start that was refused; later starts of this run (with the same driver wrapper)
// go without the sandbox at once.
const sandboxUnavailable = new Set()

/** Pids of the running (not yet reaped, not zombie) children of `parentPid`, read from /proc. */
function childrenOf(parentPid) {
  const pids = []
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue
    let stat
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8')
    } catch {
      continue
    }
    // pid (comm) state ppid ...: comm may hold spaces and parentheses, so read after the last ')'.
    const [state, ppid] = stat.slice(stat.lastIndexOf(')') + 2).split(' ')
    if (Number(ppid) === parentPid && state !== 'Z') pids.push(Number(name))
  }
  return pids
}

/** The app's processes under the driver (which may itself run under a wrapper such as bwrap). */
function appProcesses(rootPid, program) {
  const app = fs.realpathSync(program)
  const found = []
  const walk = (pid, depth) => {
    for (const child of childrenOf(pid)) {
      let exe = ''
      try {
        exe = fs.readlinkSync(`/proc/${child}/exe`)
      } catch {}
      if (exe === app) found.push(child)
      else if (depth < 3) walk(child, depth + 1)
    }
  }
  walk(rootPid, 0)
  return found
}

/** The lines the app wrote about itself ("tarnvale: ...") among what reached the driver's error output. */
const appLines = (output) =>
  output
    .split('\n')
    .filter((line) => line.startsWith('tarnvale: '))
    .join('\n')

/**
 * Starts WebKitWebDriver and, through it, a session on tarnvale. The driver would wait for an app that
 * has already ended; this watches the app (the driver's child) and fails at once with the app's own
 * message when it ends before the session is there.
 */
async function startSession(env, appArgs, wrapDriver, program) {
  const port = await freePort()
  const url = `http://127.0.0.1:${port}`
  // The app inherits the driver's error output: keep its tail for the message.
  const command = [...wrapDriver, 'WebKitWebDriver', `--port=${port}`]
  // A wrapper may leave the driver running when it is stopped itself: a wrapped driver gets a process
  // group of its own, and stopping it stops the group.
  const wrapped = wrapDriver.length > 0
  const child = run(command[0], command.slice(1), { stdio: ['ignore', 'ignore', 'pipe'], env, detached: wrapped })
  const driverProcess = wrapped ? groupOf(child) : child
  let output = ''
  driverProcess.stderr.on('data', (chunk) => {
    output = (output + chunk).slice(-65536)
  })
  for (let i = 0; !(await fetch(url + '/status').then((r) => r.ok, () => false)); i++) {
    if (i > 400 || driverProcess.exitCode !== null) throw new Error('WebKitWebDriver did not start')
    await sleep(25)
  }
  const session = new Builder()
    .usingServer(url)
    .withCapabilities({
      browserName: 'tarnvale',
      'webkitgtk:browserOptions': { binary: program, args: ['--automation', ...appArgs] },
    })
    .build()
  session.catch(() => {})
  let watching = true
  const appEnded = (async () => {
    let seen = new Set()
    while (watching) {
      await sleep(50)
      const now = new Set(appProcesses(driverProcess.pid, program))
      if ([...seen].some((pid) => !now.has(pid))) {
        await sleep(100) // the last of its error output
        return appLines(output) || `tarnvale ended before its window opened:\n${output.slice(-2000)}`
      }
      seen = new Set([...seen, ...now])
    }
    return null
  })()
  let first
  try {
    first = await Promise.race([session.then((driver) => ({ driver })), appEnded.then((message) => ({ message }))])
  } catch (error) {
    watching = false
    await stop(driverProcess)
    throw new Error(`${error.message}\n${appLines(output)}`.trim())
  }
  watching = false
  if (first.driver) return { driver: first.driver, driverProcess, output: () => output }
  await stop(driverProcess)
  return { message: first.message }
}

/**
 * Starts Xvfb (screen `width` x `height`), openbox, WebKitWebDriver and, through a WebDriver session,
 * tarnvale with `--automation` and `args`. Where the machine cannot start the web-process sandbox
 * (the app says so and ends), it is started once more with the flag that runs without it; any other
 * failure to start is thrown with the app's own message. `wrapDriver` is a command line the driver
 * (and with it the app) runs under, such as a bwrap that takes a device away. Close with `close()`.
 * With `on` (an app started earlier, whose program has ended) the program starts again on that app's
 * display, with its folders, and closing it leaves the display to the earlier app's `close()`.
 * `program` is the tarnvale to start (absolute; the build tree's by default, or an installed one).
 */
export async function startApp({ args = [], env: extraEnv = {}, width = 1440, height = 900, xdg, wrapDriver = [], on, program = appPath } = {}) {
  refuseCorpusAnswers(extraEnv.TARNVALE_TEST_DIALOG_ANSWERS)
  if (!fs.existsSync(program)) throw new Error(`no tarnvale at ${program}: build first (TARNVALE_BUILD)`)
  if (on) return startSessionOn(on, { args, wrapDriver })
  const folders = xdg ?? makeXdgFolders()
  const { xvfb, display } = await startXvfb(width, height)
  // Xvfb has no GPU, so the web view's GPU painting threads run on Mesa's software rasteriser, which
  // now and then crashes in one of them and takes the page with it; the pages are painted on the CPU
  // instead, the way a machine without GPU drivers paints them.
  const env = {
    ...process.env,
    WEBKIT_SKIA_ENABLE_CPU_RENDERING: '1',
    ...folders.env,
    ...extraEnv,
    DISPLAY: display,
    GDK_BACKEND: 'x11',
    NO_AT_BRIDGE: '1',
  }
  delete env.WAYLAND_DISPLAY
  // A display left running would keep the test file's process alive after its last test.
  const wm = await startWindowManager(env).catch(async (error) => {
    await stop(xvfb)
    throw error
  })
  const tearDown = async () => {
    await stop(wm)
    await stop(xvfb)
    if (!xdg) folders.remove()
  }
  const withoutSandbox = (list) => (list.includes(NO_WEB_SANDBOX) ? list : [...list, NO_WEB_SANDBOX])
  const machine = JSON.stringify(wrapDriver)
  let started = await startSession(env, sandboxUnavailable.has(machine) ? withoutSandbox(args) : args, wrapDriver, program)
  if (started.message?.includes(SANDBOX_REFUSAL) && !args.includes(NO_WEB_SANDBOX)) {
    sandboxUnavailable.add(machine)
    process.stderr.write(`e2e: ${started.message.split('\n').find((l) => l.includes(SANDBOX_REFUSAL))}\n`)
    started = await startSession(env, withoutSandbox(args), wrapDriver, program)
  }
  if (started.message) {
    await tearDown()
    throw new Error(started.message)
  }
  const { driver, driverProcess } = started
  return {
    driver,
    program,
    env,
    display,
    xdg: folders,
    /** What the app and the driver wrote to their error output so far. */
    errorOutput: started.output,
    async close() {
      await driver.quit().catch(() => {})
      await stop(driverProcess)
      await tearDown()
    },
  }
}

async function startSessionOn(earlier, { args, wrapDriver }) {
  const started = await startSession(earlier.env, args.includes(NO_WEB_SANDBOX) || !sandboxUnavailable.has(JSON.stringify(wrapDriver)) ? args : [...args, NO_WEB_SANDBOX], wrapDriver, earlier.program)
  if (started.message) throw new Error(started.message)
  const { driver, driverProcess } = started
  return {
    driver,
    program: earlier.program,
    env: earlier.env,
    display: earlier.display,
    xdg: earlier.xdg,
    errorOutput: started.output,
    async close() {
      await driver.quit().catch(() => {})
      await stop(driverProcess)
    },
  }
}

/** One raw call over the bridge, answered {ok, value} or {ok: false, error}; bytes stay in wire form. */
export const hostCall = (driver, cmd, args = {}) =>
  driver.executeScript(
    'return window.webkit.messageHandlers.host.postMessage(JSON.stringify({cmd: arguments[0], args: arguments[1]})).then(JSON.parse)',
    cmd,
    args,
  )

/** Fetches a served path from inside the page: status, headers and the body as Base64. */
export const pageFetch = (driver, url) =>
  driver.executeScript(
    `return fetch(arguments[0]).then(async (r) => {
       const bytes = new Uint8Array(await r.arrayBuffer());
       let binary = '';
       for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
       return { status: r.status, type: r.headers.get('content-type'), csp: r.headers.get('content-security-policy'), body: btoa(binary) };
     })`,
    url,
  )

/** The X window id (decimal text) whose WM_WINDOW_ROLE is the window label (the host sets the role to the label). */
export async function xWindowOfLabel(env, label) {
  const ids = (await exec('xdotool', ['search', '--class', 'tarnvale'], env).catch(() => ''))
    .split('\n')
    .filter(Boolean)
  for (const id of ids) {
    const role = await exec('xprop', ['-id', id, 'WM_WINDOW_ROLE'], env).catch(() => '')
    if (role.includes(`"${label}"`)) return id
  }
  return null
}

export const xprop = (env, id, property) => exec('xprop', ['-id', id, property], env)

/** True while a process of this id exists (a signal 0 reaches it). */
export const processAlive = (pid) => {
  try {
    process.kill(pid, 0)
    return true
  } catch {
    return false
  }
}

/** The X window id (decimal text) of the window the window manager has made active. */
export async function activeXWindow(env) {
  const hex = (await exec('xprop', ['-root', '_NET_ACTIVE_WINDOW'], env)).match(/0x[0-9a-f]+/)?.[0]
  return hex ? String(parseInt(hex, 16)) : null
}

/** Saves a screenshot (Base64 PNG from WebDriver) under the build folder and gives its path. */
export function saveScreenshot(name, base64) {
  fs.mkdirSync(screenshotDir, { recursive: true })
  const file = path.join(screenshotDir, name)
  fs.writeFileSync(file, Buffer.from(base64, 'base64'))
  return file
}

/** Decodes an 8-bit RGB or RGBA PNG into {width, height, pixel(x, y) -> [r, g, b]}. */
export function decodePng(buffer) {
  const signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10])
  if (!buffer.subarray(0, 8).equals(signature)) throw new Error('not a PNG')
  let offset = 8
  let width = 0
  let height = 0
  let channels = 0
  const data = []
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset)
    const type = buffer.toString('latin1', offset + 4, offset + 8)
    const body = buffer.subarray(offset + 8, offset + 8 + length)
    if (type === 'IHDR') {
      width = body.readUInt32BE(0)
      height = body.readUInt32BE(4)
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNG')
      channels = { 2: 3, 6: 4 }[body[9]]
      if (!channels) throw new Error('only RGB or RGBA PNG')
    } else if (type === 'IDAT') {
      data.push(body)
    }
    offset += 12 + length
  }
  const raw = zlib.inflateSync(Buffer.concat(data))
  const stride = width * channels
  const pixels = Buffer.alloc(height * stride)
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)]
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1))
    for (let x = 0; x < stride; x++) {
      const a = x >= channels ? pixels[y * stride + x - channels] : 0
      const b = y > 0 ? pixels[(y - 1) * stride + x] : 0
      const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0
      let value = line[x]
      if (filter === 1) value += a
      else if (filter === 2) value += b
      else if (filter === 3) value += (a + b) >> 1
      else if (filter === 4) {
        const p = a + b - c
        const pa = Math.abs(p - a)
        const pb = Math.abs(p - b)
        const pc = Math.abs(p - c)
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c
      }
      pixels[y * stride + x] = value & 255
    }
  }
  return {
    width,
    height,
    pixel(x, y) {
      const i = y * stride + x * channels
      return [pixels[i], pixels[i + 1], pixels[i + 2]]
    },
  }
}

export const hex = ([r, g, b]) => '#' + [r, g, b].map((v) => v.toString(16).padStart(2, '0')).join('')

/** Takes a screenshot of the window, keeps it as `name` among the run's screenshots and decodes it. */
// A dialog fades and zooms in and a menu slides as it opens: a screenshot taken on the way shows it half
// drawn or not at all. Before each one, wait (at most 5 s) until no animation or transition that ends is
// running — a transition starts a frame after its element shows, hence the frames before — and then for
// two frames more, so the web view has painted where they ended.
const SETTLED = `return (async () => {
  const frames = () => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))
  const running = () => document.getAnimations().some((a) => a.playState === 'running' && Number.isFinite(a.effect?.getComputedTiming?.().endTime ?? Infinity))
  await frames()
  const until = performance.now() + 5000
  while (running() && performance.now() < until) await new Promise((r) => setTimeout(r, 50))
  await frames()
  return true
})()`

export async function screenshotPng(driver, name) {
  await driver.executeScript(SETTLED).catch(() => {})
  const base64 = await driver.takeScreenshot()
  saveScreenshot(name, base64)
  return decodePng(Buffer.from(base64, 'base64'))
}

/**
 * Dark pixels of a decoded screenshot in the rectangle (page pixels): something is drawn there. A pixel
 * counts when its channel sum is below `darkerThan`.
 */
export function inkedPixels(png, r, darkerThan = 450) {
  let n = 0
  for (let y = Math.max(0, Math.floor(r.top)); y < Math.min(png.height, Math.ceil(r.top + r.height)); y++) {
    for (let x = Math.max(0, Math.floor(r.left)); x < Math.min(png.width, Math.ceil(r.left + r.width)); x++) {
      const [red, green, blue] = png.pixel(x, y)
      if (red + green + blue < darkerThan) n++
    }
  }
  return n
}

// Where the element is on screen now: a click aimed at a dialog still zooming in or a menu still
// sliding may land where the element no longer is, so a click waits for two equal readings.
const PLACE = 'const r = arguments[0].getBoundingClientRect(); return [r.left, r.top, r.width, r.height].join(" ")'

/** Clicks `target` once two readings of its place 100 ms apart agree (up to 8 s). */
async function clickOnceStill(driver, target, what) {
  let place = await driver.executeScript(PLACE, target)
  await driver.wait(async () => {
    await sleep(100)
    const now = await driver.executeScript(PLACE, target)
    const still = now === place
    place = now
    return still
  }, 8000, `${what} keeps moving`)
  await target.click()
}

/**
 * Clicks the first shown element of `selector` whose text is `text`, waiting up to 8 s for one to be
 * shown and then for it to stand still.
 */
export async function clickText(driver, selector, text) {
  let target = null
  await driver.wait(async () => {
    for (const el of await driver.findElements(By.css(selector))) {
      const shown = await el.isDisplayed().catch(() => false)
      if (shown && (await el.getText().catch(() => '')).trim() === text) return (target = el)
    }
    return false
  }, 8000, `no ${selector} showing ${text}`)
  await clickOnceStill(driver, target, `${selector} showing ${text}`)
}

/** Shown overlays (dialogs, message boxes) of the page: none once every one has closed. */
export const NO_SHOWN_OVERLAY =
  'return ![...document.querySelectorAll(".el-overlay")].some((o) => o.offsetParent !== null || getComputedStyle(o).display !== "none")'

/**
 * Accepts the colour scheme offered at the first start (after picking `scheme`, e.g. '深色', when
 * given) and waits until the chooser and every overlay have closed. A loaded machine can take long to
 * show the chooser, hence the wait before the click.
 */
export async function acceptThemeChoice(driver, scheme) {
  await driver.wait(() => driver.executeScript('return !!document.querySelector(".theme-chooser")'), 30000, 'no colour scheme chooser')
  if (scheme) await clickText(driver, '.theme-chooser .el-radio-button', scheme)
  await clickText(driver, '.theme-chooser button', '使用这套配色')
  await driver.wait(() => driver.executeScript(`if (document.querySelector(".theme-chooser")?.offsetParent) return false; ${NO_SHOWN_OVERLAY}`), 30000, 'the colour scheme chooser stays open')
}

export { sleep }

/**
 * Starts the app's first document as a user does: 新建, then 空白新建 in its box; waits until the
 * ribbon and a painted page show and every message box has closed.
 */
export async function openBlankDocument(driver) {
  const shown = (script) => driver.wait(async () => Boolean(await driver.executeScript(script)), 15000, script)
  await (await driver.findElement(By.css('[data-action="newDoc"]'))).click()
  await clickText(driver, '.el-message-box button', '空白新建')
  await shown('return document.querySelector(".ce-ribbon") && document.querySelectorAll(".paper canvas").length > 0')
  await shown('return ![...document.querySelectorAll(".el-message-box, .el-overlay")].some((b) => b.offsetParent !== null)')
}

/** A page script that defines `editor`: the editor of the shown tab, found through the mounted
 * component tree (its canvas gets it as a prop). */
export const SHOWN_EDITOR = `
const seen = new Set()
const walk = (v) => {
  if (!v || typeof v !== 'object' || seen.has(v)) return null
  seen.add(v)
  const c = v.component
  if (c) {
    if (c.props && c.props.editor && c.props.gestures && c.vnode.el && c.vnode.el.offsetParent !== null) return c.props.editor
    return walk(c.subTree)
  }
  if (Array.isArray(v.children)) for (const child of v.children) { const found = walk(child); if (found) return found }
  return null
}
const editor = walk(document.querySelector("#app")._vnode)
`

/** A page script that defines `ed`: the context the shown editor provides to its children. */
export const SHOWN_EDITOR_CONTEXT = `
  const ed = (() => {
    const seen = new Set()
    const found = []
    const visit = (v) => {
      if (!v || typeof v !== 'object') return
      if (v.component) inst(v.component)
      if (Array.isArray(v.children)) v.children.forEach(visit)
      if (v.suspense) visit(v.suspense.activeBranch)
    }
    const inst = (i) => {
      if (seen.has(i)) return
      seen.add(i)
      for (const key of Object.getOwnPropertySymbols(i.provides || {})) {
        const value = i.provides[key]
        if (value && typeof value.patchTextStyle === 'function' && i.subTree?.el?.offsetParent) found.push(value)
      }
      visit(i.subTree)
    }
    visit(document.querySelector('#app')._vnode)
    return found[0] || null
  })()
`

/**
 * Opens the document that the dialog answers name through the "openDoc" action, waits until its
 * pages are painted and the block `blockId` is laid out, and gives the window's screen position
 * (`origin`) and the number of the page holding that block (`page`). With `scroll` that page is
 * scrolled to the top of the view (and to its left with `inline`). `settle` is how long the freshly
 * painted pages are left alone before the window is measured.
 */
export async function openDocumentAt(driver, blockId, { scroll = true, inline = false, settle = 800 } = {}) {
  await driver.executeScript('document.querySelector("[data-action=\\"openDoc\\"]").click()')
  await driver.wait(() => driver.executeScript('return document.querySelectorAll(".paper canvas").length > 0'), 20000, 'the document\'s pages are not painted')
  if (settle > 0) await sleep(settle)
  const pageOf = `${SHOWN_EDITOR}; return editor?.pages.value.find((p) => p.blocks.some((b) => b.block.id === arguments[0]))?.pageNo ?? null`
  let page = null
  await driver.wait(async () => (page = await driver.executeScript(pageOf, blockId)) !== null, 10000, `no page holds the block ${blockId}`)
  const origin = (await hostCall(driver, 'window:outer_position')).value
  if (scroll) {
    await driver.executeScript(
      'document.querySelector(\'.paper[data-page="\' + arguments[0] + \'"]\').scrollIntoView(arguments[1] ? { block: "start", inline: "start" } : { block: "start" })',
      page,
      inline,
    )
    await sleep(500)
  }
  return { origin, page }
}

/**
 * Clicks the first element of `selector`, waiting up to 8 s for it to be shown and then for it to
 * stand still: a dialog slides into place as it opens, and a click aimed at its button before that
 * lands beside the button and is lost without an error.
 */
export async function clickWhenStill(driver, selector) {
  let target = null
  await driver.wait(async () => {
    const [el] = await driver.findElements(By.css(selector))
    return el && (await el.isDisplayed().catch(() => false)) ? (target = el) : false
  }, 8000, `no ${selector} shown`)
  await clickOnceStill(driver, target, selector)
}

/**
 * Closes whatever a failed step may have left open: dialogs and message boxes (by their own cancel or
 * close button), the ribbon's pop-ups and menus on a mask; then waits until no overlay is shown, so
 * that the next step starts from the bare editor instead of failing behind a dialog.
 */
export async function closeLeftovers(driver) {
  await driver.executeScript(`
    for (const overlay of document.querySelectorAll('.el-overlay')) {
      if (overlay.offsetParent === null && getComputedStyle(overlay).display === 'none') continue
      const button = overlay.querySelector('[data-action="cancel"], .el-message-box__headerbtn, .el-dialog__headerbtn')
      if (button) button.click()
    }
    for (const mask of document.querySelectorAll('.styles-menu-mask, .nav-menu-mask')) mask.click()
    // A press outside a ribbon pop-up closes it.
    if (document.querySelector('.ribbon-popup__panel')) document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }))
  `)
  await driver.wait(() => driver.executeScript(NO_SHOWN_OVERLAY), 10000, 'a dialog left by a failed step stays open')
}

/** The public drawing corpus the tests read (never write). */
export const corpusFolder = path.resolve(process.env.TARNVALE_CORPUS ?? path.join(here, '../../../../../shared/corpus'))

/**
 * Preset dialog answers are taken in order, so when a step fails before its dialog the later answers
 * shift and a save dialog gets the path meant for an open dialog. An answer inside the corpus could then
 * be overwritten (it once was, with a workbook): the app is never started with one.
 */
function refuseCorpusAnswers(answers) {
  if (!answers) return
  const inside = (p) => typeof p === 'string' && !path.relative(corpusFolder, path.resolve(p)).startsWith('..')
  const flat = JSON.parse(answers).flat(Infinity)
  const bad = flat.find(inside)
  if (bad) throw new Error(`dialog answer ${bad} lies in the corpus: answer a copy (corpusCopy) instead`)
}

/**
 * A private copy of a corpus file in `folder`, for the dialogs to answer; `missing` is the reason to
 * skip when the corpus is absent.
 */
export function corpusCopy(relative, folder) {
  const source = path.join(corpusFolder, relative)
  if (!fs.existsSync(source)) return { path: '', source, missing: `corpus file ${source} absent: set TARNVALE_CORPUS` }
  const copy = path.join(folder, path.basename(relative))
  fs.copyFileSync(source, copy)
  return { path: copy, source, missing: false }
}
