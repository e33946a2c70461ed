import { describe, expect, it } from 'vitest'
import { createOptionHits } from '../../src/canvas/interaction/optionHits'

describe('option hits of the painted pages', () => {
  it('finds the box under a page pixel, the later of overlapping boxes, and forgets a page painted again', () => {
    const hits = createOptionHits()
    hits.reset(1)
    hits.add(1, { x: 10, y: 10, w: 20, h: 10, ref: 'self::doc / 等级', option: '甲' })
    hits.add(1, { x: 25, y: 10, w: 20, h: 10, ref: 'self::doc / 等级', option: '乙' })
    hits.add(1, { x: 0, y: 0, w: 5, h: 5, ref: '', option: 'x' })
    expect(hits.at(1, 12, 15)?.option).toBe('甲')
    expect(hits.at(1, 27, 15)?.option).toBe('乙')
    expect(hits.at(1, 2, 2)).toBeNull()
    expect(hits.at(2, 12, 15)).toBeNull()
    hits.retain(new Set([2]))
    expect(hits.at(1, 12, 15)).toBeNull()
    hits.add(1, { x: 10, y: 10, w: 20, h: 10, ref: 'r', option: 'o' })
    hits.reset(1)
    expect(hits.at(1, 12, 15)).toBeNull()
  })
})

describe('option hits of rotated blocks', () => {
  // A box 20 x 10 px whose block corner is at (100, 100): unturned it spans x 110..130, y 105..115.
  const box = { x: 110, y: 105, w: 20, h: 10, ref: 'self::doc / 等级', option: '甲' }
  /** Where a point of the unturned block lands on the page once the block is turned about its corner. */
  const turned = (deg: number, x: number, y: number) => {
    const a = (deg * Math.PI) / 180
    const dx = x - 100
    const dy = y - 100
    return { x: 100 + dx * Math.cos(a) - dy * Math.sin(a), y: 100 + dx * Math.sin(a) + dy * Math.cos(a) }
  }

  it.each([
    [90, { x: 90, y: 120 }],
    [180, { x: 80, y: 90 }],
    [270, { x: 110, y: 80 }],
    [-90, { x: 110, y: 80 }],
    [33, turned(33, 120, 110)],
  ])('turned %s°: the box is hit where it is drawn, not where it would be unturned', (deg, drawnAt) => {
    const hits = createOptionHits()
    hits.add(1, { ...box, turn: { x: 100, y: 100, deg } })
    expect(turned(deg, 120, 110).x).toBeCloseTo(drawnAt.x)
    expect(turned(deg, 120, 110).y).toBeCloseTo(drawnAt.y)
    expect(hits.at(1, drawnAt.x, drawnAt.y)?.option).toBe('甲')
    expect(hits.at(1, 120, 110)).toBeNull()
    // Just past the drawn box's far corner, along the box's own length.
    const past = turned(deg, 131.5, 110)
    expect(hits.at(1, past.x, past.y)).toBeNull()
  })

  it('a turn of a whole circle is no turn', () => {
    const hits = createOptionHits()
    hits.add(1, { ...box, turn: { x: 100, y: 100, deg: 360 } })
    expect(hits.at(1, 120, 110)?.option).toBe('甲')
  })
})
