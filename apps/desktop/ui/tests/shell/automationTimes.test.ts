import { afterEach, describe, expect, it, vi } from 'vitest'
import { installAutomationTimes, recordingTimes, recordStep } from '../../src/shell/automationTimes'

const freshWindow = (webdriver = false) => ({ navigator: { webdriver } }) as unknown as Window

describe('automation times', () => {
  afterEach(() => {
    vi.unstubAllGlobals()
    vi.resetModules()
  })

  it('exist only on a page driven by automation; take() gives the steps since the last take', () => {
    const plain = freshWindow()
    expect(installAutomationTimes(plain)).toBeNull()
    expect('__tarnvaleTimes' in plain).toBe(false)
    recordStep('ignored', 0, 1)
    const driven = freshWindow(true)
    const times = installAutomationTimes(driven)!
    expect((driven as unknown as { __tarnvaleTimes: unknown }).__tarnvaleTimes).toBe(times)
    expect(recordingTimes()).toBe(true)
    recordStep('drawing:parse', 1, 3, { size: 10 })
    recordStep('drawing:render', 3, 4)
    expect(times.take()).toEqual([
      { name: 'drawing:parse', start: 1, end: 3, detail: { size: 10 } },
      { name: 'drawing:render', start: 3, end: 4 },
    ])
    expect(times.take()).toEqual([])
    // A page that is never asked keeps only the newest steps.
    for (let i = 0; i < 2500; i++) recordStep('step', i, i)
    const kept = times.take()
    expect(kept.length).toBeLessThanOrEqual(2000)
    expect(kept.at(-1)!.start).toBe(2499)
  })

  it('time host calls under automation without changing their answers or their failures', async () => {
    vi.resetModules()
    const answers = [JSON.stringify({ ok: true, value: { data: { $bytes: 'AAH/' }, name: 'x' } }), JSON.stringify({ ok: false, error: '图纸转换失败' })]
    const posted: string[] = []
    vi.stubGlobal('window', {
      navigator: { webdriver: true },
      webkit: { messageHandlers: { host: { postMessage: async (text: string) => (posted.push(text), answers.shift()!) } } },
    })
    const { installAutomationTimes: install } = await import('../../src/shell/automationTimes')
    const { invoke } = await import('../../src/host')
    const times = install(window)!
    const answer = await invoke<{ data: Uint8Array | number[]; name: string }>('asset_read', { md5: 'm' })
    expect(Array.from(answer.data)).toEqual([0, 1, 255])
    expect(answer.name).toBe('x')
    await expect(invoke('dwg_to_dxf', { data: new Uint8Array([65]) })).rejects.toBe('图纸转换失败')
    expect(JSON.parse(posted[1])).toEqual({ cmd: 'dwg_to_dxf', args: { data: { $bytes: 'QQ==' } } })
    const steps = times.take()
    expect(steps.map((s) => s.name)).toEqual(['invoke:asset_read', 'invoke:dwg_to_dxf'])
    for (const s of steps) {
      expect(s.end).toBeGreaterThanOrEqual(s.start)
      expect(Object.keys(s.detail!).sort()).toEqual(['answerChars', 'callChars', 'decode', 'encode', 'roundTrip'])
    }
  })

  it('time each asset read under automation with the bytes it gave, a missing asset with none', async () => {
    vi.resetModules()
    vi.stubGlobal('window', { navigator: { webdriver: true } })
    const { installAutomationTimes: install } = await import('../../src/shell/automationTimes')
    const { setEditorServices } = await import('../../src/editor/serviceAdapter')
    const { assetObjectUrl, clearAssetUrls } = await import('../../src/images/assetUrls')
    const times = install(window)!
    setEditorServices({ loadAsset: async (md5) => (md5 === 'gone' ? null : new Blob(['12345'])) })
    try {
      expect(await assetObjectUrl('here')).toMatch(/^blob:/)
      expect(await assetObjectUrl('gone')).toBe('')
      // A cached URL reads nothing, so it records nothing.
      await assetObjectUrl('here')
      const steps = times.take()
      expect(steps.map((s) => [s.name, s.detail])).toEqual([['asset:load', { size: 5 }], ['asset:load', { size: 0 }]])
      for (const s of steps) expect(s.end).toBeGreaterThanOrEqual(s.start)
    } finally {
      clearAssetUrls()
      setEditorServices(null)
    }
  })
})
