// Moments of the roads a benchmark of the running app times inside the page (host calls with their
// encoding, round trip and decoding; a drawing's decoding, parsing and drawing), on the page's own
// clock. Like the counts, they exist only when the page is controlled by automation, which the host
// allows only when started with "--automation"; an ordinary start records nothing.

export interface TimedStep {
  /** "invoke:<command>", "drawing:decode", "drawing:parse", "drawing:render", "drawing:painted" ... */
  name: string
  start: number
  end: number
  /** Sizes and sub-steps of the step (characters, bytes, milliseconds). */
  detail?: Record<string, number>
}

export interface AutomationTimes {
  /** The steps recorded since the last call, oldest first; recording starts afresh. */
  take(): TimedStep[]
}

// A driven page that is never asked keeps no more than this.
const KEPT = 2000

let steps: TimedStep[] | null = null

/** True while steps are recorded (only under automation): callers skip their measuring otherwise. */
export const recordingTimes = (): boolean => steps !== null

export function recordStep(name: string, start: number, end: number, detail?: Record<string, number>): void {
  if (!steps) return
  if (steps.length >= KEPT) steps.splice(0, steps.length - KEPT + 1)
  steps.push(detail ? { name, start, end, detail } : { name, start, end })
}

/** Installs the record as `window.__tarnvaleTimes` when the page is driven by automation. */
export function installAutomationTimes(win: Window = window): AutomationTimes | null {
  if (win.navigator.webdriver !== true) return null
  steps = []
  const times: AutomationTimes = {
    take() {
      const taken = steps ?? []
      steps = []
      return taken
    },
  }
  Object.defineProperty(win, '__tarnvaleTimes', { value: Object.freeze(times) })
  return times
}
