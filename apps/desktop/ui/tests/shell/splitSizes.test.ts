import { describe, expect, it } from 'vitest'
import { dragTarget, draggedSize, readPaneSize } from '../../src/shell/splitSizes'

describe('split pane sizes', () => {
  it.each([
    ['30', { min: 60 }, 60],
    ['250.5', { min: 60 }, 250.5],
    ['900', { min: 60, max: 400 }, 400],
    ['abc', { min: 60 }, null],
    ['0', { min: 60 }, null],
    ['-20', { min: 60 }, null],
    ['Infinity', { min: 60 }, null],
    [null, { min: 60 }, null],
  ])('stored %j with %j starts at %j', (text, limits, size) => {
    expect(readPaneSize(text, limits)).toBe(size)
  })

  it('resizes the pane after the bar, opposite to the pointer, when the one before is flexible', () => {
    const target = dragTarget([{ flexible: true }, { flexible: false }], 0)
    expect(target).toEqual({ index: 1, direction: -1 })
    expect(draggedSize(300, target!, 40, { min: 60 })).toBe(260)
    expect(draggedSize(300, target!, 400, { min: 60 })).toBe(60)
  })

  it('resizes the pane before the bar with the pointer otherwise', () => {
    const target = dragTarget([{ flexible: false }, { flexible: true }], 0)
    expect(target).toEqual({ index: 0, direction: 1 })
    expect(draggedSize(200, target!, 500, { min: 60, max: 480 })).toBe(480)
    expect(dragTarget([{ flexible: true }], 0)).toEqual({ index: 0, direction: 1 })
    expect(dragTarget([], 0)).toBeNull()
  })
})
