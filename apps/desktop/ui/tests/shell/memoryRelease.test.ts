import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { QUIET_MS, releaseMemorySoon } from '../../src/shell/memoryRelease'

describe('asking the host to release memory after editors close', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it('asks once, a quiet moment after the last of several closes', async () => {
    const ask = vi.fn(() => Promise.resolve(null))
    releaseMemorySoon(ask)
    await vi.advanceTimersByTimeAsync(QUIET_MS - 100)
    releaseMemorySoon(ask)
    await vi.advanceTimersByTimeAsync(QUIET_MS - 100)
    expect(ask).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(100)
    expect(ask).toHaveBeenCalledTimes(1)
    releaseMemorySoon(ask)
    await vi.advanceTimersByTimeAsync(QUIET_MS)
    expect(ask).toHaveBeenCalledTimes(2)
  })

  it('lets a refusal and the absence of a host pass unseen', async () => {
    const refused = vi.fn(() => Promise.reject('command `release_memory` not found'))
    releaseMemorySoon(refused)
    await vi.advanceTimersByTimeAsync(QUIET_MS)
    expect(refused).toHaveBeenCalledTimes(1)
    // Outside the host the real command is asked for and refused; nothing throws.
    releaseMemorySoon()
    await vi.advanceTimersByTimeAsync(QUIET_MS)
  })
})
