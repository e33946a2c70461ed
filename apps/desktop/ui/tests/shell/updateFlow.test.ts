import { describe, expect, it, vi } from 'vitest'
import {
  CHECK_EVERY_MS, FIRST_CHECK_MS, createUpdateFlow, initialUpdateState, progressPercent, progressSizeText,
  startUpdateSchedule, type DownloadEvent, type UpdateDeps, type UpdateState,
} from '../../src/shell/updates/updateFlow'

const MB = 1024 * 1024

function fakeDeps(overrides: Partial<UpdateDeps> = {}) {
  const log: string[] = []
  const deps: UpdateDeps = {
    check: async () => null,
    downloadAndInstall: async () => {},
    restart: async () => void log.push('restart'),
    showMask: (text) => {
      log.push(`mask ${text}`)
      return () => log.push('unmask')
    },
    confirm: async (message, title, ok, cancel) => {
      log.push(`ask ${title}: ${message} [${ok}/${cancel}]`)
      return true
    },
    success: (text) => void log.push(`success ${text}`),
    error: (text) => void log.push(`error ${text}`),
    warn: (...args) => void log.push(`warn ${args.map(String).join(' ')}`),
    ...overrides,
  }
  return { deps, log }
}

const offer = { version: '0.1.27', currentVersion: '0.1.26' }

interface Answer {
  resolve(value: null): void
  reject(reason: unknown): void
}

describe('update progress figures', () => {
  const at = (s: Partial<UpdateState>) => ({ ...initialUpdateState(), ...s })
  it.each([
    ['nothing yet', at({}), 0, ''],
    ['half of an announced size', at({ downloaded: 5 * MB, total: 10 * MB }), 50, '5.0 MB / 10.0 MB'],
    ['rounded', at({ downloaded: 1, total: 3 }), 33, '0.0 MB / 0.0 MB'],
    ['more than announced', at({ downloaded: 12 * MB, total: 10 * MB }), 100, '12.0 MB / 10.0 MB'],
    ['no length announced', at({ downloaded: 1.25 * MB }), 0, '1.3 MB'],
    ['finished', at({ downloaded: 3 * MB, total: 10 * MB, finished: true }), 100, ''],
  ])('%s', (_name, state, percent, size) => {
    expect(progressPercent(state)).toBe(percent)
    expect(progressSizeText(state)).toBe(size)
  })
})

describe('an update check', () => {
  it('reports "no update" only when the user asked', async () => {
    for (const [silent, expected] of [
      [false, ['mask 正在检查更新…', 'unmask', 'success 已是最新版本']],
      [true, []],
    ] as const) {
      const { deps, log } = fakeDeps()
      const state = initialUpdateState()
      await createUpdateFlow(state, deps).run(silent)
      expect(log).toEqual(expected)
      expect(state.checking).toBe(false)
    }
  })

  it('asks first, follows the download and restarts after installing', async () => {
    const seen: Array<Partial<UpdateState>> = []
    const state = initialUpdateState()
    const events: DownloadEvent[] = [
      { event: 'Started', contentLength: 4 * MB },
      { event: 'Progress', chunkLength: MB },
      { event: 'Progress', chunkLength: 3 * MB },
      { event: 'Finished' },
    ]
    const { deps, log } = fakeDeps({
      check: async () => offer,
      downloadAndInstall: async (onEvent) => {
        for (const e of events) {
          onEvent(e)
          seen.push({ downloaded: state.downloaded, total: state.total, finished: state.finished, progressOpen: state.progressOpen })
        }
      },
    })
    await createUpdateFlow(state, deps).run(true)  // a scheduled check asks too
    expect(log).toEqual(['ask 检查更新: 发现新版本 0.1.27（当前 0.1.26），现在下载并安装？ [下载并安装/稍后]', 'restart'])
    expect(seen).toEqual([
      { downloaded: 0, total: 4 * MB, finished: false, progressOpen: true },
      { downloaded: MB, total: 4 * MB, finished: false, progressOpen: true },
      { downloaded: 4 * MB, total: 4 * MB, finished: false, progressOpen: true },
      { downloaded: 4 * MB, total: 4 * MB, finished: true, progressOpen: true },
    ])
    expect(state.newVersion).toBe('0.1.27')
  })

  it('"later" ends the check without a download or a message', async () => {
    const download = vi.fn()
    const { deps, log } = fakeDeps({ check: async () => offer, confirm: async () => false, downloadAndInstall: download })
    await createUpdateFlow(initialUpdateState(), deps).run(false)
    expect(download).not.toHaveBeenCalled()
    expect(log).toEqual(['mask 正在检查更新…', 'unmask'])
  })

  it.each([
    ['the host sentence', '无法获取更新清单：无法连接 127.0.0.1:1（Connection refused）', 'error 检查更新失败：无法获取更新清单：无法连接 127.0.0.1:1（Connection refused）'],
    ['an error object', new Error('网络中断'), 'error 检查更新失败：网络中断'],
    ['nothing to say', undefined, 'error 检查更新失败，请稍后再试'],
  ])('a failed manual check shows %s', async (_name, failure, shown) => {
    const { deps, log } = fakeDeps({ check: () => Promise.reject(failure) })
    await createUpdateFlow(initialUpdateState(), deps).run(false)
    expect(log).toEqual(['mask 正在检查更新…', 'unmask', shown])
  })

  it('a failed download hides the progress; a silent check only warns on the console', async () => {
    for (const silent of [false, true]) {
      const state = initialUpdateState()
      const { deps, log } = fakeDeps({
        check: async () => offer,
        confirm: async () => true,
        downloadAndInstall: async (onEvent) => {
          onEvent({ event: 'Started', contentLength: null })
          throw '无法下载更新包：连接在收到 10 字节后中断，内容不完整'
        },
      })
      await createUpdateFlow(state, deps).run(silent)
      expect(state.progressOpen).toBe(false)
      expect(state.checking).toBe(false)
      expect(log.at(-1)).toBe(
        silent
          ? 'warn [updater] 自动检查更新失败 无法下载更新包：连接在收到 10 字节后中断，内容不完整'
          : 'error 检查更新失败：无法下载更新包：连接在收到 10 字节后中断，内容不完整',
      )
      expect(log).not.toContain('restart')
    }
  })

  it.each([
    ['no update', (answer: Answer) => answer.resolve(null), 'success 已是最新版本'],
    ['a failure', (answer: Answer) => answer.reject('无法获取更新清单：服务器 127.0.0.1:1 返回 404 Not Found'),
      'error 检查更新失败：无法获取更新清单：服务器 127.0.0.1:1 返回 404 Not Found'],
  ])('a request from the user while a silent check waits reports that check\'s %s', async (_name, settle, shown) => {
    let answer: Answer = { resolve: () => {}, reject: () => {} }
    const check = vi.fn(() => new Promise<null>((resolve, reject) => (answer = { resolve, reject })))
    const { deps, log } = fakeDeps({ check })
    const flow = createUpdateFlow(initialUpdateState(), deps)
    const scheduled = flow.run(true)
    await flow.run(false)
    expect(log).toEqual(['mask 正在检查更新…'])
    settle(answer)
    await scheduled
    expect(check).toHaveBeenCalledTimes(1)
    expect(log).toEqual(['mask 正在检查更新…', 'unmask', shown])
  })

  it('ignores a second check while one runs', async () => {
    let answer: (value: null) => void = () => {}
    const check = vi.fn(() => new Promise<null>((resolve) => (answer = resolve)))
    const state = initialUpdateState()
    const flow = createUpdateFlow(state, fakeDeps({ check }).deps)
    const first = flow.run(false)
    expect(state.checking).toBe(true)
    await flow.run(true)
    expect(check).toHaveBeenCalledTimes(1)
    answer(null)
    await first
    expect(state.checking).toBe(false)
  })
})

describe('the update schedule', () => {
  it('checks in "main" a minute after start and then every hour, until stopped', () => {
    vi.useFakeTimers()
    try {
      const check = vi.fn()
      const stop = startUpdateSchedule('main', check)
      vi.advanceTimersByTime(FIRST_CHECK_MS - 1)
      expect(check).toHaveBeenCalledTimes(0)
      vi.advanceTimersByTime(1)
      expect(check).toHaveBeenCalledTimes(1)
      vi.advanceTimersByTime(CHECK_EVERY_MS * 2)
      expect(check).toHaveBeenCalledTimes(3)
      stop()
      vi.advanceTimersByTime(CHECK_EVERY_MS * 3)
      expect(check).toHaveBeenCalledTimes(3)
    } finally {
      vi.useRealTimers()
    }
  })

  it('never checks by itself in a document window', () => {
    vi.useFakeTimers()
    try {
      const check = vi.fn()
      startUpdateSchedule('doc-abc', check)
      vi.advanceTimersByTime(CHECK_EVERY_MS * 3)
      expect(check).not.toHaveBeenCalled()
    } finally {
      vi.useRealTimers()
    }
  })
})
