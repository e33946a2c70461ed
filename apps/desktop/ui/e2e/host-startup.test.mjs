// The real tarnvale, started through WebDriver under Xvfb with openbox: its window "main", the served
// page and assets, the bridge, the permission set and the page's confinement to its own origin.
import assert from 'node:assert/strict'
import fs from 'node:fs'
import http from 'node:http'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, test } from 'node:test'
import {
  appPath,
  decodePng,
  hex,
  hostCall,
  pageFetch,
  saveScreenshot,
  sleep,
  startApp,
  xprop,
  xWindowOfLabel,
} from './helper.mjs'

const SCREEN = { width: 1440, height: 900 }

// The mounted UI replaces the placeholder; put the served placeholder back on top of the page to
// look at it, and wait until its logo is painted.
async function showServedPlaceholder(driver) {
  const markup = Buffer.from((await pageFetch(driver, '/index.html')).body, 'base64').toString('utf8')
  const start = markup.indexOf('<div class="boot-splash">')
  const end = markup.indexOf('<script', markup.indexOf('<body'))
  const splash = markup.slice(start, markup.lastIndexOf('</div>', markup.lastIndexOf('</div>', end) - 1))
  await driver.executeAsyncScript(`
    const done = arguments[arguments.length - 1];
    document.body.insertAdjacentHTML('beforeend', arguments[0]);
    const img = document.querySelector('body > .boot-splash img');
    (img.complete ? Promise.resolve() : new Promise((r) => img.addEventListener('load', r)))
      .then(() => requestAnimationFrame(() => requestAnimationFrame(done)));`, splash)
}

describe('tarnvale start-up', () => {
  let app
  let driver
  const versionFile = path.join(path.dirname(appPath), 'data', 'app-version.txt')
  // The file commands take only paths the host handed out; these are the test's dialog answers.
  const bytesFolder = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvale-bytes-'))
  const bytesFile = path.join(bytesFolder, '工艺.bin')
  const missingFile = path.join(bytesFolder, 'missing.tv')
  before(async () => {
    fs.mkdirSync(path.dirname(versionFile), { recursive: true })
    fs.writeFileSync(versionFile, '0.0.1-older\r\n')
    app = await startApp({ ...SCREEN, env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify([bytesFile, missingFile]) } })
    driver = app.driver
  })
  after(() => app?.close())

  test('writes the version file into the data folder beside the program', () => {
    assert.equal(fs.readFileSync(versionFile, 'utf8'), '0.1.26')
  })

  test('window main is frameless, maximised and shows the embedded page', async () => {
    assert.equal(await driver.getCurrentUrl(), 'tarnvale://localhost/index.html')
    assert.equal(await driver.executeScript('return window.__TARNVALE__.label'), 'main')
    const id = await xWindowOfLabel(app.env, 'main')
    assert.ok(id, 'an X window with the role "main"')
    const state = await xprop(app.env, id, '_NET_WM_STATE')
    assert.match(state, /_NET_WM_STATE_MAXIMIZED_VERT/)
    assert.match(state, /_NET_WM_STATE_MAXIMIZED_HORZ/)
    assert.match(await xprop(app.env, id, '_NET_FRAME_EXTENTS'), /= 0, 0, 0, 0/)
    assert.match(await xprop(app.env, id, 'WM_NAME'), /"Tarnvale"/)
    assert.match(await xprop(app.env, id, '_NET_WM_ICON'), /Icon \(128 x 128\)/)
    const rect = await driver.manage().window().getRect()
    assert.deepEqual([rect.width, rect.height], [SCREEN.width, SCREEN.height])
    assert.deepEqual(await hostCall(driver, 'window:is_maximized'), { ok: true, value: true })
  })

  test('the served page holds the start-up placeholder and carries the policy header', async () => {
    const page = await pageFetch(driver, '/index.html')
    assert.equal(page.status, 200)
    assert.match(page.type, /^text\/html/)
    assert.match(page.csp, /script-src 'self';/)
    assert.match(page.csp, /object-src 'none'/)
    assert.match(page.csp, /base-uri 'none'/)
    const markup = Buffer.from(page.body, 'base64').toString('utf8')
    assert.match(markup, /<html lang="zh-CN">/)
    assert.match(markup, /<title>Tarnvale<\/title>/)
    assert.match(markup, /<script type="module"[^>]* src="\/assets\/index-[\w-]+\.js"/)
    const placeholder = markup.slice(markup.indexOf('<div id="app">'), markup.indexOf('<script', markup.indexOf('<body')))
    assert.match(placeholder, /<img class="boot-splash-logo" src="\.\/logo\.png"/)
    assert.match(placeholder, /Tarnvale/)
    assert.match(placeholder, /正在启动…/)
    assert.match(placeholder, /boot-splash-track.*boot-splash-bar/s)
    // The placeholder's look, as the served stylesheet gives it to the element.
    const look = await driver.executeScript(`
      const box = document.createElement('div');
      box.innerHTML = arguments[0];
      document.body.appendChild(box);
      const keys = ['position', 'flexDirection', 'gap', 'fontFamily', 'backgroundColor', 'color', 'width', 'height',
        'fontSize', 'fontWeight', 'marginTop', 'borderRadius', 'animationDuration', 'objectFit'];
      const probe = (selector) => {
        const style = getComputedStyle(box.querySelector(selector));
        const out = { userSelect: style.userSelect || style.webkitUserSelect };
        for (const key of keys) out[key] = style[key];
        return out;
      };
      const result = { splash: probe('.boot-splash'), logo: probe('.boot-splash-logo'), name: probe('.boot-splash-name'),
        hint: probe('.boot-splash-hint'), track: probe('.boot-splash-track'), bar: probe('.boot-splash-bar') };
      box.remove();
      return result;`, placeholder.replace(/^<div id="app">/, ''))
    assert.equal(look.splash.position, 'fixed')
    assert.equal(look.splash.flexDirection, 'column')
    assert.equal(look.splash.gap, '10px')
    assert.match(look.splash.fontFamily, /^system-ui, "?Segoe UI"?, "?Microsoft YaHei"?, sans-serif$/)
    assert.equal(look.splash.userSelect, 'none')
    assert.equal(look.splash.backgroundColor, 'rgb(245, 246, 247)')
    assert.equal(look.splash.color, 'rgb(48, 49, 51)')
    assert.deepEqual([look.logo.width, look.logo.height, look.logo.objectFit, look.logo.animationDuration], ['72px', '72px', 'contain', '1.6s'])
    assert.deepEqual([look.name.fontSize, look.name.fontWeight], ['18px', '600'])
    assert.equal(look.hint.fontSize, '13px')
    assert.equal(look.hint.color, 'rgb(144, 147, 153)')
    assert.deepEqual([look.track.width, look.track.height, look.track.marginTop, look.track.borderRadius], ['160px', '3px', '6px', '2px'])
    assert.equal(look.bar.width, '64px')
    assert.equal(look.bar.backgroundColor, 'rgb(103, 194, 58)')
    assert.equal(look.bar.animationDuration, '1.2s')
  })

  test('the logo is served as /logo.png and under its hashed name with identical bytes; brand.json too', async () => {
    const markup = Buffer.from((await pageFetch(driver, '/index.html')).body, 'base64').toString('utf8')
    const hashed = markup.match(/\/assets\/128x128-[\w-]+\.png/)?.[0]
    assert.ok(hashed, 'the page names the hashed logo')
    const logo = await pageFetch(driver, '/logo.png')
    const same = await pageFetch(driver, hashed)
    assert.equal(logo.status, 200)
    assert.equal(logo.type, 'image/png')
    assert.equal(same.body, logo.body)
    const png = decodePng(Buffer.from(logo.body, 'base64'))
    assert.deepEqual([png.width, png.height], [128, 128])

    const brand = await pageFetch(driver, '/brand.json')
    assert.equal(brand.status, 200)
    assert.equal(JSON.parse(Buffer.from(brand.body, 'base64').toString('utf8')).brand.themeColor, '#2ea82d')
    assert.equal((await pageFetch(driver, '/no-such-file.js')).status, 404)
  })

  test('invoke answers through the dispatcher and refuses unknown commands', async () => {
    assert.deepEqual(await hostCall(driver, 'app:info'), {
      ok: true,
      value: { identifier: (await hostCall(driver, 'app:info')).value.identifier, name: 'Tarnvale', version: '0.1.26' },
    })
    const unknown = await hostCall(driver, 'Take_Initial_File')
    assert.equal(unknown.ok, false)
    assert.match(unknown.error, /not found/)
    const malformed = await driver.executeScript('return window.webkit.messageHandlers.host.postMessage("{").then(JSON.parse)')
    assert.equal(malformed.ok, false)
    // The page's own module: window events arrive through listen().
    const resized = await driver.executeAsyncScript(`
      const done = arguments[arguments.length - 1];
      window.addEventListener('tarnvale:event', (e) => { const m = JSON.parse(e.detail); if (m.event === 'window:resized') done(m.event); }, { once: false });
      const call = (cmd, args) => window.webkit.messageHandlers.host.postMessage(JSON.stringify({ cmd, args })).then(JSON.parse);
      call('event:listen', { event: 'window:resized' }).then(() => call('window:toggle_maximize', {}));`)
    assert.equal(resized, 'window:resized')
    await hostCall(driver, 'window:toggle_maximize')
    await driver.wait(async () => (await hostCall(driver, 'window:is_maximized')).value === true, 5000)
  })

  test('bytes make the round trip through real commands, as Base64 or as numbers', async () => {
    const folder = bytesFolder
    const file = bytesFile
    try {
      const all = Buffer.from(Array.from({ length: 256 }, (_, i) => i))
      assert.deepEqual(await hostCall(driver, 'write_file_bytes', { path: file, data: { $bytes: all.toString('base64') } }), {
        ok: true,
        value: null,
      })
      assert.deepEqual(fs.readFileSync(file), all)
      assert.deepEqual(await hostCall(driver, 'read_file_bytes', { path: file }), { ok: true, value: { $bytes: all.toString('base64') } })
      assert.deepEqual(await hostCall(driver, 'write_file_bytes', { path: file, data: [7, 8, 9] }), { ok: true, value: null })
      assert.deepEqual(fs.readFileSync(file), Buffer.from([7, 8, 9]))
      const refused = await hostCall(driver, 'write_file_bytes', { path: file, data: [1, 256] })
      assert.equal(refused.ok, false)
      assert.match(refused.error, /`data`/)
      assert.deepEqual(fs.readFileSync(file), Buffer.from([7, 8, 9]), 'nothing written')
      // The UI's own module: Uint8Array in, numbers out.
      const back = await driver.executeScript(
        `const toB64 = (a) => btoa(String.fromCharCode(...a));
         const call = (cmd, args) => window.webkit.messageHandlers.host.postMessage(JSON.stringify({ cmd, args })).then(JSON.parse);
         return call('write_file_bytes', { path: arguments[0], data: { $bytes: toB64([0, 255]) } }).then(() => call('read_file_bytes', { path: arguments[0] }));`,
        file,
      )
      assert.deepEqual(back, { ok: true, value: { $bytes: 'AP8=' } })
      const failed = await hostCall(driver, 'read_file_bytes', { path: missingFile })
      assert.equal(failed.ok, false)
      assert.match(failed.error, /^读取文件失败：/, 'a Chinese sentence with its full-width colon')
      // A path the host never handed out is refused, though the file is there.
      fs.writeFileSync(path.join(folder, 'other.bin'), 'x')
      assert.deepEqual(await hostCall(driver, 'read_file_bytes', { path: path.join(folder, 'other.bin') }), {
        ok: false,
        error: '读取文件失败：这个路径不是在文件对话框中选择的，也不是随程序启动打开的，已拒绝访问',
      })
      assert.deepEqual(await hostCall(driver, 'take_initial_file', { unrelated: 1 }), { ok: true, value: null })
    } finally {
      fs.rmSync(folder, { recursive: true, force: true })
    }
  })

  test('inline script does not run and navigation to an outside address does not happen', async () => {
    assert.equal(
      await driver.executeScript(
        "const s = document.createElement('script'); s.textContent = 'window.__inline = 1'; document.head.appendChild(s); return window.__inline === 1",
      ),
      false,
    )
    let requests = 0
    const server = http.createServer((_, response) => {
      requests++
      response.end('<p>outside</p>')
    })
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve))
    const outside = `http://127.0.0.1:${server.address().port}/`
    try {
      const handles = await driver.getAllWindowHandles()
      await driver.executeScript('window.open(arguments[0]); location.href = arguments[0]', outside)
      for (let i = 0; i < 20; i++) {
        await sleep(50)
        assert.equal(await driver.getCurrentUrl(), 'tarnvale://localhost/index.html')
      }
      assert.equal(requests, 0)
      assert.equal((await driver.getAllWindowHandles()).length, handles.length)
      assert.equal((await hostCall(driver, 'app:info')).ok, true)
    } finally {
      server.close()
    }
  })

  test('a window whose label is neither main nor doc-* gets no framework facility', async () => {
    const main = await driver.getWindowHandle()
    await driver.switchTo().newWindow('window')
    try {
      await driver.wait(async () => (await driver.getCurrentUrl()).startsWith('tarnvale://'), 5000)
      const label = await driver.executeScript('return window.__TARNVALE__.label')
      assert.match(label, /^automation-\d+$/)
      for (const [name, args] of [['window:minimize', {}], ['event:listen', { event: 'merge-tab' }], ['app:info', {}]]) {
        const answer = await hostCall(driver, name, args)
        assert.equal(answer.ok, false, name)
        assert.match(answer.error, /not permitted/, name)
      }
      assert.equal((await hostCall(driver, 'no_such_command')).ok, false)
      // A page of any other origin gets no answer from the host at all.
      await driver.get('about:blank')
      const blank = await hostCall(driver, 'take_initial_file')
      assert.equal(blank.ok, false)
      assert.match(blank.error, /only from the application's own page/)
    } finally {
      await driver.close()
      await driver.switchTo().window(main)
    }
    assert.equal((await hostCall(driver, 'app:info')).ok, true)
  })

  test('a screenshot of the window shows the placeholder on its background', async () => {
    await showServedPlaceholder(driver)
    const file = saveScreenshot('host-startup-main.png', await driver.takeScreenshot())
    const shot = decodePng(fs.readFileSync(file))
    assert.deepEqual([shot.width, shot.height], [SCREEN.width, SCREEN.height])
    for (const [x, y] of [[5, 5], [shot.width - 5, 5], [5, shot.height - 5], [shot.width - 5, shot.height - 5], [200, 450]]) {
      assert.equal(hex(shot.pixel(x, y)), '#f5f6f7', `background at ${x},${y}`)
    }
    // Not blank: the green logo sits in the middle column above the centre.
    const colours = new Set()
    let green = 0
    for (let y = 300; y < 600; y += 2) {
      for (let x = 620; x < 820; x += 2) {
        const [r, g, b] = shot.pixel(x, y)
        colours.add(hex([r, g, b]))
        if (g > 140 && r < 90 && b < 90) green++
      }
    }
    assert.ok(green > 200, `logo pixels: ${green}`)
    assert.ok(colours.size > 3, 'more than a flat colour')
  })
})

describe('tarnvale start-up with a dark system scheme', () => {
  let app
  before(async () => {
    app = await startApp({ ...SCREEN, env: { GTK_THEME: 'Adwaita:dark' } })
  })
  after(() => app?.close())

  test('the placeholder is dark before the UI applies its own theme', async () => {
    await showServedPlaceholder(app.driver)
    const file = saveScreenshot('host-startup-dark.png', await app.driver.takeScreenshot())
    const shot = decodePng(fs.readFileSync(file))
    for (const [x, y] of [[5, 5], [shot.width - 5, shot.height - 5], [200, 450]]) {
      assert.equal(hex(shot.pixel(x, y)), '#141414', `background at ${x},${y}`)
    }
  })
})

describe('tarnvale started with a document', () => {
  let app
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'tarnvale-initial-'))
  const document = path.join(folder, 'Plan.TV')
  before(async () => {
    fs.writeFileSync(document, 'x')
    fs.mkdirSync(path.join(folder, 'x.tv'))
    app = await startApp({ args: [path.join(folder, 'x.tv'), path.join(folder, 'missing.tvx'), document] })
  })
  after(async () => {
    await app?.close()
    fs.rmSync(folder, { recursive: true, force: true })
  })

  test('window main takes the document named on the command line, once', async () => {
    assert.deepEqual(await hostCall(app.driver, 'take_initial_file'), { ok: true, value: document })
    assert.deepEqual(await hostCall(app.driver, 'take_initial_file'), { ok: true, value: null })
  })
})
