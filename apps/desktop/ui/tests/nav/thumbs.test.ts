import { describe, expect, it } from 'vitest'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import { createThumbPainter, REPAINT_DELAY, type ThumbSurfaces } from '../../src/nav/thumbPainter'
import { PAINT_MARGIN, tileHeight, tilesToPaint, tileWidth } from '../../src/nav/thumbWindow'

/** 300 tiles of 150 px with 30 px of label and strip between them. */
const STEP = 180
const tiles = Array.from({ length: 300 }, (_, i) => ({ pageNo: i + 1, top: i * STEP + 30, height: 150 }))

/** Page surfaces that only record what exists. */
function fakeSurfaces(): ThumbSurfaces & { paints: number[] } {
  const live = new Set<number>()
  const paints: number[] = []
  return {
    paints,
    paint(page: PageRecord) {
      live.add(page.pageNo)
      paints.push(page.pageNo)
    },
    retain(keep: ReadonlySet<number>) {
      for (const n of [...live]) if (!keep.has(n)) live.delete(n)
    },
    destroyAll: () => live.clear(),
    painted: () => [...live],
  }
}

function fakeScheduler() {
  const frames: (() => void)[] = []
  let timers: { at: number; run: () => void; id: number }[] = []
  let now = 0
  let next = 0
  return {
    frames,
    scheduler: {
      frame: (run: () => void) => frames.push(run),
      later: (run: () => void, ms: number) => {
        const id = ++next
        timers.push({ at: now + ms, run, id })
        return id
      },
      cancelLater: (id: unknown) => void (timers = timers.filter((t) => t.id !== id)),
    },
    runFrames: () => frames.splice(0).forEach((f) => f()),
    advance(ms: number) {
      now += ms
      const due = timers.filter((t) => t.at <= now)
      timers = timers.filter((t) => t.at > now)
      due.forEach((t) => t.run())
    },
  }
}

const settle = () => new Promise((r) => setTimeout(r, 0))

describe('thumbnail window', () => {
  it('paints the tiles within the margin of the visible part only', () => {
    const shown = tilesToPaint(tiles, { scrollTop: 0, height: 600 })
    // 600 px visible plus 240 below: tiles starting above 840 px.
    expect([...shown]).toEqual([1, 2, 3, 4, 5])
    const middle = [...tilesToPaint(tiles, { scrollTop: 150 * STEP, height: 600 })]
    expect(Math.min(...middle)).toBeGreaterThan(145)
    expect(Math.max(...middle)).toBeLessThan(160)
    expect(middle.length).toBeLessThanOrEqual(Math.ceil((600 + 2 * PAINT_MARGIN) / STEP) + 1)
  })

  it('sizes tiles from the list width', () => {
    expect([tileWidth(null), tileWidth(80), tileWidth(300)]).toEqual([144, 60, 264])
    expect(tileHeight(264, { w: 297, h: 210 })).toBe(187)
  })
})

describe('thumbnail painter', () => {
  const page = (pageNo: number) => ({ pageNo, w: 297, h: 210 }) as PageRecord
  function setUp() {
    const view = { scrollTop: 0, height: 600 }
    const surfaces = fakeSurfaces()
    const clock = fakeScheduler()
    const painter = createThumbPainter(
      {
        viewport: () => view,
        tiles: () => tiles,
        canvasOf: () => ({}) as HTMLCanvasElement,
        pageOf: page,
        width: () => 200,
        parts: () => ({}),
      },
      surfaces,
      clock.scheduler,
    )
    return { view, surfaces, clock, painter }
  }

  it('paints a screenful of a 300-page list, follows the scroll and lets far tiles go', async () => {
    const { view, surfaces, clock, painter } = setUp()
    await painter.repaintAll()
    expect(painter.painted().sort((a, b) => a - b)).toEqual([1, 2, 3, 4, 5])
    view.scrollTop = 100 * STEP
    painter.scrolled()
    painter.scrolled()
    // Scroll checks are coalesced into one animation frame.
    expect(clock.frames).toHaveLength(1)
    clock.runFrames()
    await settle()
    const now = painter.painted()
    expect(now.length).toBeLessThanOrEqual(8)
    expect(now.every((n) => n > 95 && n < 108)).toBe(true)
    // Tiles that stayed in view are not painted twice.
    const before = surfaces.paints.length
    view.scrollTop += 10
    painter.scrolled()
    clock.runFrames()
    await settle()
    expect(surfaces.paints.length - before).toBeLessThanOrEqual(1)
    painter.destroy()
    expect(painter.painted()).toEqual([])
  })

  it('repaints everything once, 150 ms after the last change', async () => {
    const { surfaces, clock, painter } = setUp()
    await painter.repaintAll()
    const first = surfaces.paints.length
    painter.changed()
    clock.advance(100)
    painter.changed()
    clock.advance(REPAINT_DELAY - 1)
    expect(surfaces.paints.length).toBe(first)
    clock.advance(1)
    await settle()
    expect(surfaces.paints.length).toBe(first * 2)
  })
})
