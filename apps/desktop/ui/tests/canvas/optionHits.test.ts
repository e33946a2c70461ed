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
