import { afterEach, describe, expect, it, vi } from 'vitest'
import { cmOf, createEffectBatcher, GLOW_SLIDERS, mmOfCm, sliderValue } from '../../src/ribbon/drawingTab'
import { effectShadows } from '../../src/images/effects'

afterEach(() => vi.useRealTimers())

describe('the effect controls of the drawing and image tab', () => {
  it('a slider dragged across its range sends one change per 80 ms pause; releasing sends at once', () => {
    vi.useFakeTimers()
    const sent: unknown[] = []
    const batcher = createEffectBatcher((patch) => sent.push(patch))
    for (let v = 0.2; v <= 2; v += 0.05) {
      batcher.set({ brightness: v })
      vi.advanceTimersByTime(20)
    }
    expect(sent).toEqual([])
    vi.advanceTimersByTime(80)
    expect(sent).toHaveLength(1)
    batcher.set({ contrast: 0.5 })
    batcher.set({ saturate: 1.5 })
    batcher.flush()
    expect(sent[1]).toEqual({ contrast: 0.5, saturate: 1.5 })
    // A switch goes out at once, after what a slider left pending.
    batcher.set({ blur: 0.1 })
    batcher.now({ shadow: true })
    expect(sent.slice(2)).toEqual([{ blur: 0.1 }, { shadow: true }])
    vi.advanceTimersByTime(200)
    expect(sent).toHaveLength(4)
  })

  it.each([
    [3.456, 34.6],
    [1, 10],
    [12.345, 123.5],
  ])('a width of %d cm is stored as %d mm', (cm, mm) => {
    expect(mmOfCm(cm)).toBe(mm)
  })

  it('shows a block length in cm with two decimals', () => {
    expect([cmOf(93.75), cmOf(Number.NaN)]).toEqual([9.38, 0])
  })

  it('a glow switched on without a stored blur shows the blur it is drawn with', () => {
    const glowBlur = GLOW_SLIDERS.find((s) => s.key === 'glowBlur')!
    const effect = { glow: true }
    expect(sliderValue(effect, glowBlur)).toBe(3)
    expect(effectShadows(effect, (mm) => mm)[0].blur).toBe(3)
  })
})
