import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createScrollMotion } from '../../src/canvas/interaction/scrollMotion'

/** Scroll events at the given times (ms); the states told, with the time each was told at. */
function replay(events: number[], until: number, quietMs = 150) {
  const told: [boolean, number][] = []
  const motion = createScrollMotion((moving) => told.push([moving, Date.now()]), quietMs, {
    now: () => Date.now(),
    setTimeout: (run, ms) => setTimeout(run, ms),
    clearTimeout: (id) => clearTimeout(id as ReturnType<typeof setTimeout>),
  })
  for (const at of events) {
    vi.advanceTimersByTime(at - Date.now())
    motion.scrolled()
  }
  vi.advanceTimersByTime(until - Date.now())
  return { told, motion }
}

describe('whether the view is scrolling', () => {
  beforeEach(() => {
    vi.useFakeTimers()
    vi.setSystemTime(0)
  })
  afterEach(() => vi.useRealTimers())

  it.each([
    ['one event: on at once, off after the quiet time', [10], 1000, [[true, 10], [false, 160]]],
    ['a scroll of events 16 ms apart stays on, and goes off the quiet time after the last', [0, 16, 32, 48, 64, 200], 1000, [[true, 0], [false, 350]]],
    ['a pause longer than the quiet time makes two scrolls', [0, 20, 400, 420], 1000, [[true, 0], [false, 170], [true, 400], [false, 570]]],
    ['still on before the quiet time has passed', [0, 100, 200], 340, [[true, 0]]],
  ])('%s', (_name, events, until, told) => {
    expect(replay(events, until).told).toEqual(told)
  })

  it('runs one timer at a time, whatever the number of events', () => {
    const { motion } = replay([], 0)
    for (let i = 0; i < 50; i++) {
      vi.advanceTimersByTime(5)
      motion.scrolled()
    }
    expect(vi.getTimerCount()).toBe(1)
    expect(motion.moving()).toBe(true)
  })

  it('stops at once when told to, and only tells a stop that ends a scroll', () => {
    const { told, motion } = replay([0], 50)
    motion.stop()
    motion.stop()
    expect(told).toEqual([[true, 0], [false, 50]])
    expect(motion.moving()).toBe(false)
    expect(vi.getTimerCount()).toBe(0)
  })
})
