import { describe, expect, it } from 'vitest'
import type { FlowEntry } from '../../../src/canvas/interaction/flowEntries'
import { heightGrip, widthGrip } from '../../../src/canvas/gestures/editGrips'
import { box, section } from '../../editor-core/fixtures'
import { laidOut } from '../canvasFixture'

// A4 landscape, 15 mm margins: the body runs from 15 to 282 mm across and from 15 to 195 mm down.
const text = { id: 'open', kind: 'text', layout: 'float', x: 40, y: 40, w: 60, h: 20, text: '说明' }
const world = laidOut([section([text, box('right', 150, 100, 30, 10), box('below', 40, 120, 30, 10)])])
const open = world.entries.find((e) => e.lb.block.id === 'open') as FlowEntry
const grip = (value: { side: 'left' | 'right'; x: number; w: number }) => widthGrip(world.entries, world.metrics, open, value)

describe('the side grips of a block open for typing', () => {
  it.each<[string, { side: 'left' | 'right'; x: number; w: number }, Record<string, unknown>, number[]]>([
    ['the right edge follows the grip', { side: 'right', x: 40, w: 70 }, { w: 70 }, []],
    ['the right edge snaps to a neighbour within reach', { side: 'right', x: 40, w: 111 }, { w: 110 }, [150]],
    ['the right edge stops at the body', { side: 'right', x: 40, w: 400 }, { w: 242 }, []],
    ['the left edge keeps the right one where it is', { side: 'left', x: 30, w: 70 }, { x: 30, w: 70 }, []],
    ['the left edge stops at the body', { side: 'left', x: 2, w: 98 }, { x: 15, w: 85 }, []],
    ['the block keeps at least 10 mm', { side: 'right', x: 40, w: 2 }, { w: 10 }, []],
  ])('%s', (_name, value, patch, guides) => {
    const got = grip(value)!
    expect(got.patch).toEqual(patch)
    expect(got.guidesX).toEqual(guides)
    // The shown box is the proposal at the block's place.
    expect(got.box.w).toBe(patch.w)
  })
})

describe('the bottom grip', () => {
  it.each<[string, number, Record<string, unknown>, number[]]>([
    ['fixes the height it is dragged to', 30, { h: 30, fixedHeight: true }, []],
    ['snaps the bottom edge to a block below', 79, { h: 80, fixedHeight: true }, [120]],
    ['stops at the body', 500, { h: 155, fixedHeight: true }, []],
    ['keeps at least 4 mm', 1, { h: 4, fixedHeight: true }, []],
  ])('%s', (_name, h, patch, guides) => {
    const got = heightGrip(world.entries, world.metrics, open, { h })!
    expect(got.patch).toEqual(patch)
    expect(got.guidesY).toEqual(guides)
  })
})
