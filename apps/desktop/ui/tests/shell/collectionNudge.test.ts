import { afterEach, describe, expect, it, vi } from 'vitest'
import { nudgeCollection, nudgeCollectionSoon, nudgePending, QUIET_MS } from '../../src/shell/collectionNudge'

afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
})

describe('the collection nudge', () => {
  it('runs once however many editors closed within the quiet time, and only after it', async () => {
    vi.useFakeTimers()
    const buffers = vi.spyOn(globalThis, 'ArrayBuffer')
    nudgeCollectionSoon()
    await vi.advanceTimersByTimeAsync(QUIET_MS - 100)
    nudgeCollectionSoon()
    await vi.advanceTimersByTimeAsync(QUIET_MS - 100)
    expect(buffers).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(200)
    expect(buffers).toHaveBeenCalledTimes(1)
    await vi.runAllTimersAsync()
    expect(nudgePending()).toBe(false)
  })

  it('lets one nudge run at a time and gives nothing when the ballast cannot be had', async () => {
    let release = () => {}
    const first = nudgeCollection(() => new Promise<void>((done) => (release = done)))
    expect(await nudgeCollection(async () => {})).toBe(false)
    for (let i = 0; i < 30 && nudgePending(); i++) {
      release()
      await Promise.resolve()
      await Promise.resolve()
    }
    expect(await first).toBe(true)
    expect(nudgePending()).toBe(false)

    vi.spyOn(globalThis, 'ArrayBuffer').mockImplementation(() => {
      throw new RangeError('out of memory')
    })
    expect(await nudgeCollection(async () => {})).toBe(false)
    expect(nudgePending()).toBe(false)
  })
})
