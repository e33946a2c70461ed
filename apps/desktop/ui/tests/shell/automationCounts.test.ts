import { describe, expect, it } from 'vitest'
import { countWindowListeners, installAutomationCounts } from '../../src/shell/automationCounts'
import { countLiveEditor } from '../../src/editor/liveEditors'

/** A window of its own for each case (the counting wraps its listener methods): an event target with a navigator. */
const freshWindow = (webdriver = false) => Object.assign(new EventTarget(), { navigator: { webdriver } }) as unknown as Window

describe('automation counts', () => {
  it('count the window listeners that stay: removed, one-shot and aborted ones do not', () => {
    const win = freshWindow()
    const live = countWindowListeners(win)
    const a = () => {}
    const b = () => {}
    win.addEventListener('keydown', a)
    win.addEventListener('keydown', a)
    win.addEventListener('keydown', a, true)
    win.addEventListener('scroll', b, { capture: true })
    expect(live()).toBe(3)
    win.removeEventListener('keydown', a)
    win.removeEventListener('scroll', b, true)
    expect(live()).toBe(1)
    win.addEventListener('resize', b, { once: true })
    const stop = new AbortController()
    win.addEventListener('resize', a, { signal: stop.signal })
    expect(live()).toBe(2)
    stop.abort()
    expect(live()).toBe(1)
    // Listeners still work through the wrapper.
    let heard = 0
    win.addEventListener('ping', () => heard++)
    win.dispatchEvent(new Event('ping'))
    expect(heard).toBe(1)
  })

  it('exist only on a page driven by automation, and count live editors', () => {
    const plain = freshWindow()
    expect(installAutomationCounts(plain)).toBeNull()
    expect('__tarnvaleAutomation' in plain).toBe(false)
    const driven = freshWindow(true)
    const counts = installAutomationCounts(driven)!
    expect((driven as unknown as { __tarnvaleAutomation: unknown }).__tarnvaleAutomation).toBe(counts)
    const before = counts.editors()
    const uncount = countLiveEditor()
    expect(counts.editors()).toBe(before + 1)
    uncount()
    uncount()
    expect(counts.editors()).toBe(before)
  })
})
