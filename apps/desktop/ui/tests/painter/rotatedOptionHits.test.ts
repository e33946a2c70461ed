// @vitest-environment happy-dom
// The option boxes a rotated block records must be found where the rotated block shows them.
// Rich text layout needs a browser's layout engine, so it is replaced here by a fixed layout
// holding one option box; everything from the painter to the hit lookup is the real code.
import { describe, expect, it, vi } from 'vitest'
import { createOptionHits, type OptionHit } from '../../src/canvas/interaction/optionHits'
import { paintBlock, RecordingScene } from '../../src/painter'
import { laidOf, testContext } from './fixtures'

vi.mock('../../src/layout/richLayout', async (original) => {
  const actual = await original<typeof import('../../src/layout/richLayout')>()
  return {
    ...actual,
    // One 20 x 8 px option box 4 px right of the text box's corner.
    layoutRichText: () => ({
      segs: [], boxes: [], fields: [], shades: [], marks: [], circles: [], width: 100, height: 8,
      bgs: [{ x: 0, y: 0, w: 100, h: 8, color: '#fff' }],
      hits: [{ x: 4, y: 0, w: 20, h: 8, ref: 'self::doc / 等级', option: '乙' }],
    }),
  }
})

const CHIP = '<p><span class="quon-data" data-src="self::doc / 等级">甲 乙</span></p>'

/** Paints a text block (4 px per mm) and returns its recorded hits and the page pixel of its corner. */
function paintedHits(extra: Record<string, unknown>) {
  const recorded: OptionHit[] = []
  const laid = laidOf({ id: 't', kind: 'text', x: 10, y: 20, w: 40, h: 10, text: CHIP, fixedHeight: true, padding: 0, ...extra })
  paintBlock(testContext({ optionHit: (h) => recorded.push(h) }), new RecordingScene(), { laid, topMm: 0, leftMm: 0 })
  return { recorded, corner: { x: 40, y: 80 } }
}

describe('option boxes of rotated blocks', () => {
  it.each([0, 90, 180, 270, 37.5])('a block turned %s° is hit at the turned box and nowhere else', (rotation) => {
    const { recorded, corner } = paintedHits(rotation ? { rotation } : {})
    expect(recorded).toHaveLength(1)
    const [box] = recorded
    if (rotation) expect(box.turn).toEqual({ ...corner, deg: rotation })
    else expect(box.turn).toBeUndefined()
    const hits = createOptionHits()
    hits.reset(1)
    hits.add(1, box)
    // The box's centre as the rotated block shows it: turned about the block's corner.
    const cx = box.x + box.w / 2 - corner.x
    const cy = box.y + box.h / 2 - corner.y
    const a = (rotation * Math.PI) / 180
    const shown = { x: corner.x + cx * Math.cos(a) - cy * Math.sin(a), y: corner.y + cx * Math.sin(a) + cy * Math.cos(a) }
    expect(hits.at(1, shown.x, shown.y)?.option).toBe('乙')
    if (rotation) expect(hits.at(1, corner.x + cx, corner.y + cy)).toBeNull()
  })
})
