import { describe, expect, it } from 'vitest'
import { createAheadPainting } from '../../src/canvas/aheadPainting'

/** A painter of `stale` pages ahead, with idle callbacks run by hand and a hold switched by the test. */
function fixture(stale: number, frameBudgetMs = 12) {
  const state = { stale, painted: 0, held: false, idle: new Map<number, () => void>(), nextId: 1 }
  const ahead = createAheadPainting({
    paintNext: () => {
      if (state.stale === 0) return false
      state.stale--
      state.painted++
      return true
    },
    held: () => state.held,
    whenIdle: (run) => {
      const id = state.nextId++
      state.idle.set(id, run)
      return id
    },
    cancelIdle: (id) => void state.idle.delete(id),
    frameBudgetMs,
  })
  const runIdle = () => {
    const waiting = [...state.idle.values()]
    state.idle.clear()
    waiting.forEach((run) => run())
  }
  return { state, ahead, runIdle }
}

describe('painting ahead of the view', () => {
  it.each([
    ['a frame whose pages left time paints one page ahead', 3, false, false, 1],
    ['a frame that spent its budget paints none', 12, false, false, 0],
    ['a frame with pages in view still waiting paints none', 0, true, false, 0],
    ['a print holds the painting', 0, false, true, 0],
  ])('%s', (_what, spentMs, waiting, held, painted) => {
    const { state, ahead } = fixture(4)
    state.held = held
    expect(ahead.afterFrame(spentMs, waiting)).toBe(painted > 0)
    expect(state.painted).toBe(painted)
  })

  it('keeps painting one page a frame through a scroll until the pages ahead are current', () => {
    const { state, ahead } = fixture(3)
    const frames = Array.from({ length: 5 }, () => ahead.afterFrame(1, false))
    expect(frames).toEqual([true, true, true, false, false])
    expect(state.painted).toBe(3)
  })

  it('paints one page each idle time until none is left, once at a time, and not while held', () => {
    const { state, ahead, runIdle } = fixture(2)
    ahead.schedule()
    ahead.schedule()
    expect(state.idle.size).toBe(1)
    runIdle()
    expect(state.painted).toBe(1)
    state.held = true
    runIdle()
    expect(state.painted).toBe(1)
    expect(state.idle.size).toBe(0)
    state.held = false
    ahead.schedule()
    runIdle()
    runIdle()
    expect(state.painted).toBe(2)
    expect(state.idle.size).toBe(0)
  })

  it('cancels the idle time it waits for', () => {
    const { state, ahead, runIdle } = fixture(2)
    ahead.schedule()
    ahead.cancel()
    runIdle()
    expect(state.painted).toBe(0)
    ahead.schedule()
    expect(state.idle.size).toBe(1)
  })
})
