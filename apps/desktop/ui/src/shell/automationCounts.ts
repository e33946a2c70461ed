// Counts that a test of the running app reads while it drives the UI: live
// editors, the listeners registered on the window and the canvases' last paint
// (for the benchmark of the running app). They exist only when the
// page is controlled by automation, which the host allows only when started
// with "--automation"; an ordinary start has neither the counting nor the object.
import { liveEditorCount } from '../editor/liveEditors'
import { lastDraw, type DrawRecord } from '../canvas/drawLog'
import { lifeCounts, startLifeProbe } from './lifeProbe'

export interface AutomationCounts {
  editors(): number
  windowListeners(): number
  /** The canvases' last paint. */
  lastDraw(): DrawRecord
  /** What the page still holds: watched objects alive, module caches' sizes, armed timers. */
  live(): Record<string, number>
}

type Listener = EventListenerOrEventListenerObject

const captureOf = (options?: boolean | AddEventListenerOptions | EventListenerOptions) =>
  typeof options === 'boolean' ? options : options?.capture === true

/** Counts the listeners of the window (or document) from now on; one-shot listeners are not counted, as they go by themselves. */
export function countWindowListeners(win: EventTarget): () => number {
  const live = new Map<string, Set<Listener>>()
  const add = win.addEventListener.bind(win)
  const remove = win.removeEventListener.bind(win)
  const keyOf = (type: string, options?: boolean | EventListenerOptions) => `${type}\u0000${captureOf(options)}`
  const forget = (type: string, listener: Listener, options?: boolean | EventListenerOptions) => {
    const key = keyOf(type, options)
    live.get(key)?.delete(listener)
    if (live.get(key)?.size === 0) live.delete(key)
  }
  win.addEventListener = ((type: string, listener: Listener | null, options?: boolean | AddEventListenerOptions) => {
    if (listener && !(typeof options === 'object' && options.once)) {
      const key = keyOf(type, options)
      if (!live.has(key)) live.set(key, new Set())
      live.get(key)!.add(listener)
      const signal = typeof options === 'object' ? options.signal : undefined
      signal?.addEventListener('abort', () => forget(type, listener, options), { once: true })
    }
    if (listener) add(type, listener, options)
  }) as EventTarget['addEventListener']
  win.removeEventListener = ((type: string, listener: Listener | null, options?: boolean | EventListenerOptions) => {
    if (listener) forget(type, listener, options)
    if (listener) remove(type, listener, options)
  }) as EventTarget['removeEventListener']
  return () => {
    let n = 0
    for (const set of live.values()) n += set.size
    return n
  }
}

/** Installs the counts as `window.__tarnvaleAutomation` when the page is driven by automation. */
export function installAutomationCounts(win: Window = window): AutomationCounts | null {
  if (win.navigator.webdriver !== true) return null
  const windowListeners = countWindowListeners(win)
  const documentListeners = win.document ? countWindowListeners(win.document) : () => 0
  startLifeProbe(win as Window & typeof globalThis)
  const live = () => ({ ...lifeCounts(), 'document listeners': documentListeners() })
  const counts: AutomationCounts = { editors: liveEditorCount, windowListeners, lastDraw, live }
  Object.defineProperty(win, '__tarnvaleAutomation', { value: Object.freeze(counts) })
  return counts
}
