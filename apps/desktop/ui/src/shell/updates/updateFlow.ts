// Looking for an update and installing it: one check at a time per window, a question before any
// download, progress while the package arrives, a restart at the end. The host calls, the question,
// the mask and the messages are handed in, so the flow runs the same in the shell and in tests.

export interface UpdateOffer {
  version: string
  currentVersion: string
}

export type DownloadEvent =
  | { event: 'Started'; contentLength?: number | null }
  | { event: 'Progress'; chunkLength?: number | null }
  | { event: 'Finished' }

export interface UpdateState {
  checking: boolean
  progressOpen: boolean
  newVersion: string
  downloaded: number
  total: number
  finished: boolean
}

export function initialUpdateState(): UpdateState {
  return { checking: false, progressOpen: false, newVersion: '', downloaded: 0, total: 0, finished: false }
}

export function progressPercent(state: UpdateState): number {
  if (state.finished) return 100
  if (state.total > 0) return Math.min(100, Math.round((state.downloaded / state.total) * 100))
  return 0
}

const megabytes = (bytes: number) => `${(bytes / 1024 / 1024).toFixed(1)} MB`

/** What the progress dialog shows under the bar; empty when nothing. */
export function progressSizeText(state: UpdateState): string {
  if (state.finished) return ''
  if (state.total > 0) return `${megabytes(state.downloaded)} / ${megabytes(state.total)}`
  if (state.downloaded > 0) return megabytes(state.downloaded)
  return ''
}

export interface UpdateDeps {
  check(): Promise<UpdateOffer | null>
  downloadAndInstall(onEvent: (event: DownloadEvent) => void): Promise<unknown>
  restart(): Promise<unknown>
  /** Covers the window; the answer takes the cover away. */
  showMask(text: string): () => void
  /** True when the user agrees; false when they choose "later" or close the question. */
  confirm(message: string, title: string, confirmText: string, cancelText: string): Promise<boolean>
  success(text: string): void
  error(text: string): void
  warn(...args: unknown[]): void
}

function failureText(error: unknown): string {
  const message = typeof error === 'string' ? error : (error as { message?: unknown } | null)?.message
  return typeof message === 'string' && message ? `检查更新失败：${message}` : '检查更新失败，请稍后再试'
}

/**
 * `run(silent)` performs one check; only one runs at a time. A request from the user while a silent
 * check is still waiting for its answer is not dropped: that check is reported to the user instead.
 */
export function createUpdateFlow(state: UpdateState, deps: UpdateDeps) {
  // The check waiting for its answer, turned into a reported one when the user asks meanwhile.
  let waiting: { reportToUser(): void } | null = null

  async function run(silent: boolean): Promise<void> {
    if (state.checking) {
      if (!silent) waiting?.reportToUser()
      return
    }
    state.checking = true
    let removeMask: (() => void) | null = null
    const mask = () => {
      silent = false
      removeMask ??= deps.showMask('正在检查更新…')
    }
    const unmask = () => {
      removeMask?.()
      removeMask = null
    }
    if (!silent) mask()
    try {
      waiting = { reportToUser: mask }
      let offer: UpdateOffer | null
      try {
        offer = await deps.check()
      } finally {
        waiting = null
      }
      unmask()
      if (!offer) {
        if (!silent) deps.success('已是最新版本')
        return
      }
      const agreed = await deps.confirm(
        `发现新版本 ${offer.version}（当前 ${offer.currentVersion}），现在下载并安装？`,
        '检查更新',
        '下载并安装',
        '稍后',
      )
      if (!agreed) return
      Object.assign(state, { newVersion: offer.version, downloaded: 0, total: 0, finished: false, progressOpen: true })
      try {
        await deps.downloadAndInstall((event) => {
          if (event.event === 'Started') state.total = event.contentLength ?? 0
          else if (event.event === 'Progress') state.downloaded += event.chunkLength ?? 0
          else if (event.event === 'Finished') state.finished = true
        })
      } catch (error) {
        state.progressOpen = false
        throw error
      }
      await deps.restart()
    } catch (error) {
      unmask()
      if (silent) deps.warn('[updater] 自动检查更新失败', error)
      else deps.error(failureText(error))
    } finally {
      unmask()
      state.checking = false
    }
  }
  return { run }
}

export interface ScheduleTimers {
  setTimeout(fn: () => void, ms: number): unknown
  clearTimeout(handle: unknown): void
  setInterval(fn: () => void, ms: number): unknown
  clearInterval(handle: unknown): void
}

export const FIRST_CHECK_MS = 60_000
export const CHECK_EVERY_MS = 3_600_000

/**
 * Silent checks in the window "main": one a minute after start, then one every hour. Other windows
 * never check on their own. The answer stops the schedule.
 */
export function startUpdateSchedule(label: string, check: () => void, timers: ScheduleTimers = globalThis as unknown as ScheduleTimers): () => void {
  if (label !== 'main') return () => {}
  let interval: unknown = null
  const first = timers.setTimeout(() => {
    check()
    interval = timers.setInterval(check, CHECK_EVERY_MS)
  }, FIRST_CHECK_MS)
  return () => {
    timers.clearTimeout(first)
    if (interval !== null) timers.clearInterval(interval)
  }
}
