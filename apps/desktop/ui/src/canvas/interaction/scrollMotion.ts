/**
 * Whether the view is scrolling: on from the first scroll event, off once `quietMs` have passed
 * without one. The page rasters are shown with the web view's fast sampling while it is on (the
 * web view resamples every visible raster of twice the screen's pixels in each frame of a scroll,
 * on the CPU here), and with its usual sampling again once the scroll has stopped.
 *
 * A scroll event costs a clock reading; `onChange` is told only when the state flips, so nothing
 * reactive is written per event. One timer runs at a time: it is not reset per event but set again,
 * when it fires, for what is left of the quiet time.
 */
export interface ScrollMotion {
  /** A scroll event came. */
  scrolled(): void
  /** True from a scroll event until the view has been quiet for the quiet time. */
  moving(): boolean
  /** Ends it at once (the view goes away): told as a stop when it was on. */
  stop(): void
}

export interface MotionClock {
  now(): number
  setTimeout(run: () => void, ms: number): unknown
  clearTimeout(id: unknown): void
}

const windowClock: MotionClock = {
  now: () => performance.now(),
  setTimeout: (run, ms) => window.setTimeout(run, ms),
  clearTimeout: (id) => window.clearTimeout(id as number),
}

export const SCROLL_QUIET_MS = 150

export function createScrollMotion(onChange: (moving: boolean) => void, quietMs = SCROLL_QUIET_MS, clock: MotionClock = windowClock): ScrollMotion {
  let lastEvent = 0
  let timer: unknown = null

  function settle() {
    const left = lastEvent + quietMs - clock.now()
    if (left > 0) {
      timer = clock.setTimeout(settle, left)
      return
    }
    timer = null
    onChange(false)
  }

  return {
    scrolled() {
      lastEvent = clock.now()
      if (timer !== null) return
      timer = clock.setTimeout(settle, quietMs)
      onChange(true)
    },
    moving: () => timer !== null,
    stop() {
      if (timer === null) return
      clock.clearTimeout(timer)
      timer = null
      onChange(false)
    },
  }
}
