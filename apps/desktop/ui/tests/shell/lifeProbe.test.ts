// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { lifeCounts, reportSize, startLifeProbe, watchLife } from '../../src/shell/lifeProbe'

describe('life probe', () => {
  it('watches nothing before it is started', () => {
    watchLife('early', {})
    expect(lifeCounts().early).toBeUndefined()
  })

  it('counts the elements and canvases made, the detached ones apart, and their pixels', () => {
    startLifeProbe(window as Window & typeof globalThis)
    const before = lifeCounts()
    const kept = document.createElement('div')
    document.body.append(kept)
    const canvas = document.createElement('canvas')
    canvas.width = 1024
    canvas.height = 512
    const now = lifeCounts()
    expect(now.element - (before.element ?? 0)).toBe(2)
    expect(now['element detached'] - (before['element detached'] ?? 0)).toBe(1)
    expect(now.canvas - (before.canvas ?? 0)).toBe(1)
    expect(now['canvas MiB'] - (before['canvas MiB'] ?? 0)).toBe(2)
    expect(now['canvas detached MiB'] - (before['canvas detached MiB'] ?? 0)).toBe(2)
    document.body.append(canvas)
    expect(lifeCounts()['canvas detached MiB']).toBe(before['canvas detached MiB'] ?? 0)
    // The elements still work as made.
    expect(canvas.tagName).toBe('CANVAS')
  })

  it('counts armed timers until they fire or are cleared, and the reported sizes', async () => {
    const list = [1, 2, 3]
    reportSize('a list', () => list.length)
    expect(lifeCounts()['a list']).toBe(3)
    list.pop()
    expect(lifeCounts()['a list']).toBe(2)

    const base = lifeCounts()
    let fired = 0
    setTimeout(() => fired++, 0)
    const cleared = setTimeout(() => fired++, 50)
    const every = setInterval(() => {}, 1000)
    expect(lifeCounts()['timeouts armed']).toBe(base['timeouts armed'] + 2)
    expect(lifeCounts()['intervals armed']).toBe(base['intervals armed'] + 1)
    clearTimeout(cleared)
    clearInterval(every)
    await new Promise((resolve) => setTimeout(resolve, 20))
    expect(fired).toBe(1)
    expect(lifeCounts()['timeouts armed']).toBe(base['timeouts armed'])
    expect(lifeCounts()['intervals armed']).toBe(base['intervals armed'])
  })

})
