import { describe, expect, it } from 'vitest'
import { rippleKeyframes, ripplePolygon, rippleRadius, waveFrame, waveImagePixels } from '../../src/theme/rippleWave'

const points = (polygon: string) =>
  polygon.slice('polygon('.length, -1).split(', ').map((p) => p.split(' ').map((v) => Number(v.replace('px', ''))))

describe('mode ripple', () => {
  const pointer = { x: 100, y: 50 }

  it('reaches the farthest corner of the window', () => {
    expect(rippleRadius(pointer, { width: 400, height: 300 })).toBeCloseTo(1.02 * Math.hypot(300, 250), 6)
  })

  it('grows a wobbling outline of 120 points from the pointer to a circle of radius R', () => {
    const start = points(ripplePolygon(pointer, 500, 0))
    expect(start).toHaveLength(120)
    expect(start.every(([x, y]) => x === 100 && y === 50)).toBe(true)
    const end = points(ripplePolygon(pointer, 500, 1))
    expect(end.every(([x, y]) => Math.abs(Math.hypot(x - 100, y - 50) - 500) < 0.2)).toBe(true)
    const middle = points(ripplePolygon(pointer, 500, 0.5)).map(([x, y]) => Math.hypot(x - 100, y - 50))
    // Halfway the amplitude is at its largest: the radius wobbles around 7/8 R.
    expect(Math.max(...middle) - Math.min(...middle)).toBeGreaterThan(100)
    expect(ripplePolygon(pointer, 500, 0.5)).toMatch(/^polygon\(\d+\.\dpx \d+\.\dpx, /)
    expect(rippleKeyframes(pointer, 500)).toHaveLength(24)
  })

  it('bends along a ring at 0.82 of the image radius and nowhere else', () => {
    const px = waveImagePixels()
    const at = (x: number, y: number) => Array.from(px.slice((y * 256 + x) * 4, (y * 256 + x) * 4 + 4))
    // The centre and a corner are neutral grey; blue and alpha are fixed.
    for (const [x, y] of [[128, 128], [0, 0]]) {
      const [r, g, b, a] = at(x, y)
      expect([Math.abs(r - 127.5) <= 1, Math.abs(g - 127.5) <= 1, b, a]).toEqual([true, true, 128, 255])
    }
    // On the horizontal axis, near the ring, only the red channel moves.
    const ring = [...Array(40).keys()].map((i) => at(128 + 90 + i, 128))
    expect(ring.some(([r]) => Math.abs(r - 128) > 40)).toBe(true)
    expect(ring.every(([, g]) => Math.abs(g - 128) <= 1)).toBe(true)
  })

  it('scales the displacement up and back to nothing over the ripple', () => {
    expect(waveFrame(0, 500)).toEqual({ side: null, scale: 0 })
    expect(waveFrame(0.5, 500).scale).toBeCloseTo(56, 6)
    expect(waveFrame(1, 500).scale).toBeCloseTo(0, 6)
    expect(waveFrame(1, 500).side).toBeCloseTo(1000 / 0.82, 6)
    expect(waveFrame(3, 500)).toEqual(waveFrame(1, 500))
  })
})
