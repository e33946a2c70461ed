// Native dialogs (answered by the test-only presets), clipboard text and process exit on the real tarnvale.
import assert from 'node:assert/strict'
import { after, before, describe, test } from 'node:test'
import { hostCall, sleep, startApp, xprop, xWindowOfLabel, processAlive } from './helper.mjs'

async function mainPid(app) {
  const id = await xWindowOfLabel(app.env, 'main')
  return { id, pid: Number((await xprop(app.env, id, '_NET_WM_PID')).match(/= (\d+)/)[1]) }
}

describe('dialogs and clipboard', () => {
  let app
  let driver
  before(async () => {
    app = await startApp({ env: { TARNVALE_TEST_DIALOG_ANSWERS: JSON.stringify(['/tmp/工艺/a.tv', null, ['/x/1.tv', '/x/2.tv']]) } })
    driver = app.driver
  })
  after(() => app?.close())

  test('file dialogs take the preset answers in order', async () => {
    const filters = [{ name: '工艺规程文件 (*.tv)', extensions: ['tv'] }]
    assert.deepEqual(await hostCall(driver, 'dialog:open', { filters }), { ok: true, value: '/tmp/工艺/a.tv' })
    assert.deepEqual(await hostCall(driver, 'dialog:save', { defaultPath: '模板.tvx', filters }), { ok: true, value: null })
    assert.deepEqual(await hostCall(driver, 'dialog:open', { multiple: true }), { ok: true, value: ['/x/1.tv', '/x/2.tv'] })
    assert.deepEqual(await hostCall(driver, 'dialog:open', {}), { ok: true, value: null })
    assert.equal((await hostCall(driver, 'dialog:open', { filters: 'tv' })).ok, false)
  })

  test('clipboard text goes out and comes back', async () => {
    assert.deepEqual(await hostCall(driver, 'clipboard:write_text', { text: '工艺规程 ✓' }), { ok: true, value: null })
    assert.deepEqual(await hostCall(driver, 'clipboard:read_text'), { ok: true, value: '工艺规程 ✓' })
  })
})

describe('process exit', () => {
  let app
  before(async () => {
    app = await startApp()
  })
  after(() => app?.close())

  test('exit ends the process', async () => {
    const { pid } = await mainPid(app)
    await hostCall(app.driver, 'process:exit', { code: 0 }).catch(() => {})
    for (let i = 0; i < 100 && processAlive(pid); i++) await sleep(50)
    assert.equal(processAlive(pid), false)
  })
})
