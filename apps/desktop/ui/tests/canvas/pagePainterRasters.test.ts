// @vitest-environment happy-dom
// The page painter gives a page's raster back at once when it lets the page's scene go: after a
// tab closed, the web view was seen keeping hundreds of MB of detached canvases until a later
// collection. The scene graph itself is replaced by a stand-in that sizes its canvas as it does.
import { describe, expect, it, vi } from 'vitest'

vi.mock('leafer-ui', () => {
  class Leafer {
    static list = { length: 0 }
    viewReady = true
    destroyed = false
    constructor(readonly config: { view: HTMLCanvasElement; width: number; height: number; pixelRatio: number }) {
      config.view.width = config.width * config.pixelRatio
      config.view.height = config.height * config.pixelRatio
    }
    resize(size: { width: number; height: number; pixelRatio: number }) {
      this.config.view.width = size.width * size.pixelRatio
      this.config.view.height = size.height * size.pixelRatio
    }
    forceRender() {}
    destroy() {
      this.destroyed = true
    }
  }
  return { Leafer, ImageManager: { recycledList: [] }, Resource: { map: {} }, Run: { idMap: {}, nameMap: {} } }
})
vi.mock('../../src/painter/leaferScene', () => ({
  LeaferScene: class {
    clear() {}
    destroy() {}
  },
}))
vi.mock('../../src/painter', () => ({ pageContext: () => ({}), paintPage: () => {} }))

const { createPagePainter } = await import('../../src/canvas/pagePainter')
const { Run } = (await import('leafer-ui')) as unknown as { Run: { idMap: Record<number, unknown>; nameMap: Record<number, unknown> } }

const page = (pageNo: number) => ({ pageNo, w: 210, h: 297, blocks: [], headerFooterBlocks: [] }) as never
const parts = { scheduleDraw: () => {} }

describe('page painter rasters', () => {
  it('are given back with the scenes let go, and only those', () => {
    const painter = createPagePainter()
    const views = [1, 2, 3].map(() => document.createElement('canvas'))
    views.forEach((view, i) => painter.paint(page(i + 1), view, 1, parts))
    expect(views.every((v) => v.width > 0 && v.height > 0)).toBe(true)

    // Pages scrolled away.
    painter.retain(new Set([2]))
    expect(views.map((v) => v.width * v.height > 0)).toEqual([false, true, false])
    expect(painter.painted()).toEqual([2])

    // A new canvas for a page (the old one left the page): the old raster goes, the new one is painted.
    const again = document.createElement('canvas')
    painter.paint(page(2), again, 1, parts)
    expect(views[1].width * views[1].height).toBe(0)
    expect(again.width * again.height).toBeGreaterThan(0)

    // The editor ends (its tab closed): nothing is left.
    painter.destroyAll()
    expect(again.width * again.height).toBe(0)
    expect(painter.painted()).toEqual([])
  })

  it('keep a page painted again at another zoom on its canvas', () => {
    const painter = createPagePainter()
    const view = document.createElement('canvas')
    painter.paint(page(1), view, 1, parts)
    const before = view.width
    painter.paint(page(1), view, 2, parts)
    expect(view.width).toBeGreaterThan(before)
  })

  it('leave no records of the scene graph\'s finished timing runs behind, and keep a running one\'s', () => {
    // As the scene graph leaves them: two runs ended (records set to undefined), one still going.
    Object.assign(Run.idMap, { 7: undefined, 8: undefined, 9: 1234 })
    Object.assign(Run.nameMap, { 7: undefined, 8: undefined, 9: 'FullRender' })
    const painter = createPagePainter()
    painter.paint(page(1), document.createElement('canvas'), 1, parts)
    painter.destroyAll()
    expect(Run.idMap).toEqual({ 9: 1234 })
    expect(Run.nameMap).toEqual({ 9: 'FullRender' })
  })
})
