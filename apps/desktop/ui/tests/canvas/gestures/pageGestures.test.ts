import { describe, expect, it } from 'vitest'
import type { FlowEntry } from '../../../src/canvas/interaction/flowEntries'
import { groupStarts } from '../../../src/canvas/interaction/groupResize'
import { pressPaper } from '../../../src/canvas/gestures/brushing'
import { groupResizing } from '../../../src/canvas/gestures/groupResizing'
import type { PageGestureOut, PageWorld, SessionResult, SessionView } from '../../../src/canvas/gestures/pageGesture'
import { pressResizeHandle } from '../../../src/canvas/gestures/resizing'
import { pressBlocks } from '../../../src/canvas/gestures/translating'
import type { GestureState } from '../../../src/canvas/gestures/router'
import { box, section } from '../../editor-core/fixtures'
import { laidOut } from '../canvasFixture'
import { drive } from './gestureFixture'

const PX = 96 / 25.4
const table = { id: 't', kind: 'table', layout: 'float', x: 20, y: 100, w: 40, h: 20, rows: [['', ''], ['', '']], colWidths: [20, 20], rowHeights: [10, 10] }
const laid = laidOut([section([box('moving', 40, 40, 20, 10), box('other', 100, 80, 30, 10), box('third', 160, 40, 20, 10), table])])
const world: PageWorld = { doc: laid.doc, entries: laid.entries, metrics: laid.metrics, activeGroupPath: [], pxPerMm: PX }
const entryOf = (id: string) => laid.entries.find((e) => e.lb.block.id === id) as FlowEntry

/** Where a gesture's views and its result go. */
function sink() {
  const views: SessionView[] = []
  const results: SessionResult[] = []
  const out: PageGestureOut = { show: (v) => views.push(v), finish: (r) => results.push(r) }
  return { out, views, results, last: () => views.at(-1) }
}

const one = (id: string) => ({ entry: entryOf(id), movers: [entryOf(id)], members: null })
type Press = (out: PageGestureOut) => GestureState

describe('presses on the pages: a click until they travel far enough', () => {
  const presses: Record<string, Press> = {
    'a block': (out) => pressBlocks(world, one('moving'), 100, 100, out),
    'the resize handle': (out) => pressResizeHandle(world, entryOf('t'), 100, 100, out),
    'paper (a marquee)': (out) => pressPaper(world, 100, 100, { x: 10, y: 10 }, out),
  }
  it.each<[string, number, boolean]>([
    ['a block', 2, false],
    ['a block', 3, true],
    ['the resize handle', 2, false],
    ['the resize handle', 3, true],
    // A marquee needs one pixel more than a move.
    ['paper (a marquee)', 3, false],
    ['paper (a marquee)', 4, true],
  ])('%s pressed and moved %d px: a gesture %s', (what, travel, starts) => {
    const s = sink()
    drive(presses[what](s.out)).move(100 + travel, 100).up(100 + travel, 100)
    expect(s.results.length > 0).toBe(starts)
    expect(s.views.length > 0).toBe(starts)
  })
})

describe('moving blocks', () => {
  it('hides the dragged block from painting, previews it and patches it on release', () => {
    const s = sink()
    drive(pressBlocks(world, one('moving'), 100, 100, s.out)).move(100, 100 + 3 * PX * 10)
    expect(s.last()?.dragged).toEqual(['moving'])
    expect(s.last()?.previews[0]).toMatchObject({ id: 'moving', y: 70 })
  })

  it.each<[string, 'up' | 'cancel']>([
    ['released', 'up'],
    // The canvas going away mid-drag lands the move where it was shown, as a release would.
    ['dropped', 'cancel'],
  ])('%s: one patch for the shown place, and the view is cleared', (_name, end) => {
    const s = sink()
    const g = drive(pressBlocks(world, one('moving'), 100, 100, s.out)).move(100, 100 + 3 * PX * 10)
    if (end === 'up') g.up()
    else g.cancel()
    expect(s.results).toEqual([{ kind: 'move', outcome: { kind: 'patch', section: 0, block: 'moving', patch: { x: 40, y: 70 } } }])
    expect(s.last()).toMatchObject({ previews: [], dragged: [] })
  })

  it('moves several blocks together by their model positions', () => {
    const s = sink()
    const members = [{ section: 0, block: 'moving', x: 40, y: 40 }, { section: 0, block: 'third', x: 160, y: 40 }]
    drive(pressBlocks(world, { entry: entryOf('moving'), movers: [entryOf('moving'), entryOf('third')], members }, 0, 0, s.out)).move(0, 5 * PX).up()
    expect(s.results).toEqual([{ kind: 'move', outcome: { kind: 'move-many', moves: [{ section: 0, block: 'moving', x: 40, y: 45 }, { section: 0, block: 'third', x: 160, y: 45 }] } }])
  })
})

describe('resizing and the marquee', () => {
  it('previews the proposed size and applies it on release (Shift keeps the ratio)', () => {
    const s = sink()
    drive(pressResizeHandle(world, entryOf('t'), 0, 0, s.out)).move(20 * PX, 2 * PX, { shiftKey: true }).up()
    expect(s.views[0].previews[0]).toMatchObject({ id: 't', w: 60, h: 30 })
    expect(s.results[0]).toMatchObject({ kind: 'resize', block: 't', proposal: { patch: { w: 60, h: 30 } } })
  })

  it('shows the blocks a marquee takes while it grows and selects them on release', () => {
    const s = sink()
    drive(pressPaper(world, 0, 0, { x: 30, y: 30 }, s.out)).move(40 * PX, 30 * PX).up()
    expect(s.views[0]).toMatchObject({ marquee: { x: 30, y: 30, w: 40, h: 30 }, marqueeIds: ['moving'] })
    expect(s.results).toEqual([{ kind: 'marquee', picks: [{ section: 0, block: 'moving' }] }])
  })
})

describe('resizing a group by its handle', () => {
  const members = [entryOf('moving'), entryOf('third')]
  const groupBox = { x: 40, y: 40, w: 140, h: 10 }
  const starts = groupStarts(members, () => null)

  it('scales every member about the box corner and hands over all patches at once', () => {
    const s = sink()
    // Along the diagonal by its own length: the factor is 2.
    drive(groupResizing(world, groupBox, members, starts, 0, 0, s.out)).move(140 * PX, 10 * PX).up()
    expect(s.views[0].previews.map((p) => [p.id, p.x, p.w])).toEqual([['moving', 40, 40], ['third', 280, 40]])
    expect(s.results[0]).toMatchObject({ kind: 'group-resize', patches: [{ block: 'moving', patch: { x: 40, w: 40 } }, { block: 'third', patch: { x: 280, w: 40 } }] })
  })

  it('released without a move: a result without patches (the click is still swallowed)', () => {
    const s = sink()
    drive(groupResizing(world, groupBox, members, starts, 0, 0, s.out)).up()
    expect(s.results).toEqual([{ kind: 'group-resize', patches: null }])
  })
})
