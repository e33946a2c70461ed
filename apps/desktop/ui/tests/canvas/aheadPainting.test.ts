// @vitest-environment happy-dom
// Painting pages ahead of the view: one page an idle turn, but the pictures of every page ahead
// asked for in the first turn, so they are read side by side and each page's scene finds its bytes
// at hand; and a picture that arrives repaints only the page that asked for it. The scene graph is
// replaced by a painter that records which page it paints, in fake time.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ref } from 'vue'

const painted: number[] = []
/** The pages painted, grouped by the timer turn (fake time) they were painted in. */
const byTurn = new Map<number, number[]>()
/** The pages whose pictures were asked for, by turn. */
const readByTurn = new Map<number, number[]>()
const askedAgain = new Map<number, () => void>()

vi.mock('../../src/canvas/pagePainter', () => ({
  createPagePainter: () => ({
    paint: (page: { pageNo: number }, _view: unknown, _scale: number, parts: { scheduleDraw: () => void }) => {
      painted.push(page.pageNo)
      byTurn.set(Date.now(), [...(byTurn.get(Date.now()) ?? []), page.pageNo])
      askedAgain.set(page.pageNo, parts.scheduleDraw)
      return true
    },
    retain: () => {},
    destroyAll: () => {},
    apps: () => new Map(),
  }),
}))

vi.mock('../../src/painter', () => ({
  pageContext: () => ({}),
  paintPage: () => {},
  readPagePictures: (page: { pageNo: number }) => {
    const turn = readByTurn.get(Date.now()) ?? []
    if (!turn.includes(page.pageNo)) readByTurn.set(Date.now(), [...turn, page.pageNo])
  },
}))
vi.mock('../../src/canvas/blockPicture', () => ({ blocksPicture: async () => null }))

const { usePagePainting } = await import('../../src/canvas/view/usePagePainting')

const page = (pageNo: number) => ({ pageNo, w: 297, h: 210, blocks: [], headerFooterBlocks: [] })

function paintedDocument(pages: number, visible: number[], ahead: number[]) {
  const metrics = ref(Array.from({ length: pages }, (_, i) => ({ page: page(i + 1), topMm: i * 220, leftMm: 0 })))
  const model = { metrics, k: ref(1), zOf: ref(null), refTextOf: () => '' }
  const props = { pages: metrics.value.map((m) => m.page), scale: 1, refs: null, readonly: false, dataFields: null }
  const inputs = { scroller: ref(null), visible: ref(visible), ahead: ref(ahead), sessionView: ref({ dragged: [] }), editingId: () => null }
  const painting = usePagePainting(model as never, props as never, inputs as never)
  metrics.value.forEach((m) => painting.bindView(m.page.pageNo, document.createElement('canvas')))
  return painting
}

/** Runs the frames and idle turns due; the pages painted in them. */
function nextTurns(): number[] {
  painted.length = 0
  vi.advanceTimersByTime(2000)
  return [...painted]
}

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'requestAnimationFrame', 'cancelAnimationFrame', 'Date'] })
  vi.stubGlobal('requestIdleCallback', undefined)
  painted.length = 0
  byTurn.clear()
  readByTurn.clear()
  askedAgain.clear()
})

afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
  vi.unstubAllGlobals()
})

describe('pages painted ahead of the view', () => {
  it('one a turn, with the pictures of all of them asked for in the first', () => {
    const painting = paintedDocument(6, [0, 1], [2, 3, 4, 5])
    painting.scheduleDraw()
    vi.advanceTimersByTime(2000)
    const turns = [...byTurn.entries()]
    expect(turns.map(([, pages]) => pages)).toEqual([[1, 2], [3], [4], [5], [6]])
    // The first idle turn (page 3's) asked for every page's pictures.
    expect(readByTurn.get(turns[1][0])).toEqual([3, 4, 5, 6])
    painting.destroy()
  })

  it('a picture that arrives repaints the page that asked for it, and no other', () => {
    const painting = paintedDocument(6, [0, 1], [2, 3, 4, 5])
    painting.scheduleDraw()
    vi.advanceTimersByTime(2000)
    // A picture of page 5 (ahead), then one of page 2 (in view).
    askedAgain.get(5)!()
    expect(nextTurns()).toEqual([5])
    askedAgain.get(2)!()
    expect(nextTurns()).toEqual([2])
    expect(nextTurns()).toEqual([])
    painting.destroy()
  })
})
