import { describe, expect, it } from 'vitest'
import { createPageGlide } from '../../src/canvas/interaction/pageGlide'

/** Replays scroll positions (and the clock) after a glide to page 4 at 830 px; returns what each held. */
function replay(steps: { top: number; at?: number }[], maxScrollTop = 2000) {
  let clock = 0
  const glide = createPageGlide(() => clock)
  glide.start(4, 830)
  return steps.map((s) => {
    clock = s.at ?? clock
    return glide.held(s.top, maxScrollTop)
  })
}

describe('a page the view glides to', () => {
  it.each([
    ['stays current over the pages the scroll passes and lets go on arrival', [{ top: 0 }, { top: 310 }, { top: 620 }, { top: 830 }, { top: 830 }], [4, 4, 4, null, null]],
    ['lets go when the scroll turns away from it (the user scrolled)', [{ top: 300 }, { top: 500 }, { top: 420 }, { top: 600 }], [4, 4, null, null]],
    ['lets go when the glide outlasts its limit', [{ top: 100, at: 10 }, { top: 120, at: 1400 }, { top: 130, at: 1600 }], [4, 4, null]],
  ])('%s', (_name, steps, held) => {
    expect(replay(steps)).toEqual(held)
  })

  it('counts as arrived where the view cannot scroll further', () => {
    expect(replay([{ top: 200 }, { top: 600 }], 600)).toEqual([4, null])
  })

  it('holds nothing before a glide, and a new glide replaces the old one', () => {
    let clock = 0
    const glide = createPageGlide(() => clock)
    expect(glide.held(0, 2000)).toBeNull()
    glide.start(2, 400)
    expect(glide.held(100, 2000)).toBe(2)
    glide.start(7, 1500)
    clock = 500
    expect(glide.held(300, 2000)).toBe(7)
  })
})
