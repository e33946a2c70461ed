import { describe, expect, it } from 'vitest'
import { anchoredScroll, clampScale, fitPageScale, fitWidthScale, PX_PER_MM, pxPerMm, wheelScale } from '../../src/canvas/canvasUnits'
import { aheadPageIndexes, arrangePages, contentSize, rasterBytes, visiblePageIndexes } from '../../src/canvas/pageArrangement'
import { draggedMargin, labelStep, rulerTicks } from '../../src/canvas/rulerTicks'
import { canvasStatusText } from '../../src/canvas/statusText'

const A4 = { w: 210, h: 297 }
const A3L = { w: 420, h: 297 }

describe('page arrangement', () => {
  it('stacks single pages centred on the widest', () => {
    const m = arrangePages([A4, A3L, A4], 'single', 1000)
    expect(m.map((x) => [x.leftMm, x.topMm])).toEqual([[105, 0], [0, 307], [105, 614]])
    expect(contentSize(m)).toEqual({ width: 420, height: 911 })
  })

  it('puts pages one per row in multiple view when the container is narrower than a page', () => {
    expect(arrangePages([A4, A4], 'multiple', 150).map((x) => x.topMm)).toEqual([0, 307])
    expect(arrangePages([A4, A4, A4], 'multiple', 430).map((x) => [x.leftMm, x.topMm])).toEqual([[0, 0], [220, 0], [110, 307]])
  })

  it('centres mixed sizes in their cells in double view', () => {
    const m = arrangePages([A4, A3L], 'double', 0)
    expect(m.map((x) => [x.leftMm, x.topMm])).toEqual([[105, 0], [430, 0]])
  })

  it('grows the content for a floating block below the last page', () => {
    expect(contentSize(arrangePages([A4], 'single', 500), 350).height).toBe(350)
    expect(contentSize([])).toEqual({ width: 1, height: 0 })
  })

  it('keeps pages near the viewport only', () => {
    const m = arrangePages(Array.from({ length: 20 }, () => A4), 'single', 500)
    const visible = visiblePageIndexes(m, pxPerMm(1), 0, 700)
    expect(visible[0]).toBe(0)
    expect(visible.at(-1)).toBeLessThan(3)
    expect(visiblePageIndexes(m, pxPerMm(1), 15000, 700)).not.toContain(0)
  })

  describe('pages painted ahead of the view', () => {
    const m = arrangePages(Array.from({ length: 10 }, () => A4), 'single', 500)
    const page = rasterBytes(A4, pxPerMm(1))
    it.each([
      ['down, the pages after the visible ones', [3, 4], 1, 10 * page, 3, [5, 6, 7]],
      ['up, the pages before them, nearest first', [5, 6], -1, 10 * page, 3, [4, 3, 2]],
      ['as many as the budget leaves room for once the visible pages have theirs', [3, 4], 1, 4.5 * page, 3, [5, 6]],
      ['none where the visible pages take the budget', [3, 4], 1, 2 * page, 3, []],
      ['none past the last page', [8, 9], 1, 10 * page, 3, []],
      ['none past the first page going up', [0, 1], -1, 10 * page, 3, []],
      ['none without visible pages', [], 1, 10 * page, 3, []],
    ] as const)('%s', (_name, visible, direction, budget, most, expected) => {
      expect(aheadPageIndexes(m, visible, direction, pxPerMm(1), budget, most)).toEqual(expected)
    })

    it('counts a raster at pixel ratio 2', () => {
      expect(rasterBytes({ w: 100, h: 50 }, 2)).toBe(400 * 200 * 4)
    })
  })
})

describe('zoom', () => {
  it.each([[0.1, 0.25], [3, 2], [1.234, 1.23], [NaN, 1]])('clamps %d to %d', (v, s) => expect(clampScale(v)).toBe(s))

  it('fits the width and the page', () => {
    expect(fitWidthScale(210 * PX_PER_MM + 48, 210)).toBe(1)
    expect(fitPageScale(2000, 297 * PX_PER_MM * 0.5 + 80 + 0.4, 210, 297)).toBe(0.5)
    expect(fitPageScale(10, 10, 210, 297)).toBe(0.25)
  })

  it('steps the wheel by 0.1 and does nothing at the limits', () => {
    expect(wheelScale(1, -100)).toBe(1.1)
    expect(wheelScale(1, 100)).toBe(0.9)
    expect(wheelScale(2, -100)).toBeNull()
    expect(wheelScale(0.25, 100)).toBeNull()
  })

  it('keeps the point under the pointer', () => {
    // At zoom 1 the point (100, 200) mm sat under the pointer; after zooming to 1.5 the re-rendered
    // document puts the pointer at offset (300, 250) in it while the view is scrolled by (40, 60).
    const scroll = anchoredScroll({ x: 100, y: 200 }, 1.5, { x: 300, y: 250 }, { left: 40, top: 60 })
    // The new scroll moves the document so the pointer's offset becomes the point's pixel position.
    expect(300 + (scroll.left - 40)).toBeCloseTo(100 * pxPerMm(1.5))
    expect(250 + (scroll.top - 60)).toBeCloseTo(200 * pxPerMm(1.5))
  })
})

describe('rulers', () => {
  it.each([[0.25, 50], [1, 20], [2, 10]])('at zoom %d labels every %d mm', (scale, step) => {
    expect(labelStep(pxPerMm(scale))).toBe(step)
  })

  it('ticks every millimetre and labels the steps above 0', () => {
    const ticks = rulerTicks(45.7, pxPerMm(1))
    expect(ticks).toHaveLength(46)
    expect(ticks.filter((t) => t.label).map((t) => t.label)).toEqual(['20', '40'])
    expect([ticks[10].kind, ticks[15].kind, ticks[16].kind]).toEqual(['major', 'medium', 'minor'])
  })

  it.each([
    ['left', 20, 37.8, 30],
    ['right', 20, 37.8, 10],
    ['top', 20, 1000, 50],
    ['bottom', 20, 1000, 5],
    ['left', 20, 2, 21],
  ] as const)('dragging the %s margin of %d mm by %d px gives %d mm', (side, start, travel, result) => {
    expect(draggedMargin(start, side, travel, pxPerMm(1))).toBe(result)
  })
})

describe('status text', () => {
  const page = (pageNo: number, section: number, ids: string[]) => ({ pageNo, section, blocks: ids.map((id) => ({ block: { id } })) })
  it('names section, page and distinct blocks as they apply', () => {
    const pages = [page(1, 0, ['a']), page(2, 1, ['b', 'b', 'c']), page(3, 1, [])]
    expect(canvasStatusText(pages[1], pages, 2, false)).toBe('当前：第2节 · 第 2 页 · 2 个图元')
    expect(canvasStatusText(pages[0], [pages[0]], 1, false)).toBe('当前：1 个图元')
    expect(canvasStatusText(null, [], 1, false)).toBe('当前：0 个图元')
    expect(canvasStatusText(pages[0], [pages[0]], 2, true)).toBe('当前：1 个图元')
  })
})
