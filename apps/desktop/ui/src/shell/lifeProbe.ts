// What the page still holds, counted from inside it: a benchmark of the running app reads these
// once its tabs are closed to find what a closed tab leaves behind (the web view's inspector is
// not reachable there). Objects are watched through weak references, so watching keeps nothing
// alive; the figures are what the last collection left. Nothing is watched unless the probe is
// started, which only happens under automation.

const watched = new Map<string, Set<WeakRef<object>>>()
const sizes = new Map<string, () => number>()
let started = false

/** Watches `value` as one of `kind` until it is collected (only once the probe is started). */
export function watchLife(kind: string, value: object): void {
  if (!started) return
  let set = watched.get(kind)
  if (!set) watched.set(kind, (set = new Set()))
  set.add(new WeakRef(value))
}

/** Names a module's cache or list whose size the probe reports. */
export function reportSize(name: string, size: () => number): void {
  sizes.set(name, size)
}

/** The watched objects still alive, per kind; the dead ones are forgotten. */
function aliveOf(kind: string): object[] {
  const set = watched.get(kind)
  if (!set) return []
  const alive: object[] = []
  for (const ref of set) {
    const value = ref.deref()
    if (value === undefined) set.delete(ref)
    else alive.push(value)
  }
  return alive
}

/** The live counts: watched objects per kind, the reported sizes, armed timers. */
export function lifeCounts(): Record<string, number> {
  const counts: Record<string, number> = {}
  for (const kind of watched.keys()) {
    const alive = aliveOf(kind)
    counts[kind] = alive.length
    if (kind === 'element') counts['element detached'] = alive.filter((e) => !(e as Element).isConnected).length
    if (kind === 'canvas') {
      const canvases = alive as HTMLCanvasElement[]
      const mib = (list: HTMLCanvasElement[]) => Math.round(list.reduce((n, c) => n + c.width * c.height * 4, 0) / 1048576)
      counts['canvas MiB'] = mib(canvases)
      counts['canvas detached MiB'] = mib(canvases.filter((c) => !c.isConnected))
    }
  }
  for (const [name, size] of sizes) counts[name] = size()
  return counts
}

/** A clear function that also forgets the id among the armed ones. */
const clearing = (armed: Set<number>, clear: (id?: number) => void) => (id?: number) => {
  if (id !== undefined) armed.delete(id)
  clear(id)
}

/**
 * Starts watching every element and canvas the page makes and counting its armed timers. The
 * timers are counted by wrapping the window's own functions, the elements by wrapping
 * `document.createElement`, which the UI's framework makes its elements with.
 */
export function startLifeProbe(win: Window & typeof globalThis): void {
  if (started) return
  started = true
  const doc = win.document
  if (doc) {
    const create = doc.createElement.bind(doc)
    doc.createElement = ((name: string, options?: ElementCreationOptions) => {
      const element = create(name, options)
      watchLife('element', element)
      if (element instanceof win.HTMLCanvasElement) watchLife('canvas', element)
      return element
    }) as Document['createElement']
  }
  if (typeof win.setTimeout !== 'function') return

  const timeouts = new Set<number>()
  const intervals = new Set<number>()
  const setTimeoutOf = win.setTimeout.bind(win)
  const clearTimeoutOf = win.clearTimeout.bind(win)
  const setIntervalOf = win.setInterval.bind(win)
  const clearIntervalOf = win.clearInterval.bind(win)
  win.setTimeout = ((handler: TimerHandler, ms?: number, ...args: unknown[]) => {
    if (typeof handler !== 'function') return setTimeoutOf(handler, ms, ...args)
    const id: number = setTimeoutOf(
      (...a: unknown[]) => {
        timeouts.delete(id)
        handler(...a)
      },
      ms,
      ...args,
    )
    timeouts.add(id)
    return id
  }) as typeof win.setTimeout
  win.clearTimeout = clearing(timeouts, clearTimeoutOf) as typeof win.clearTimeout
  win.setInterval = ((handler: TimerHandler, ms?: number, ...args: unknown[]) => {
    const id = setIntervalOf(handler, ms, ...args)
    intervals.add(id)
    return id
  }) as typeof win.setInterval
  win.clearInterval = clearing(intervals, clearIntervalOf) as typeof win.clearInterval
  reportSize('timeouts armed', () => timeouts.size)
  reportSize('intervals armed', () => intervals.size)
}
