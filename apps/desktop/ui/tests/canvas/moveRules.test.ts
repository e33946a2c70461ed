import { describe, expect, it } from 'vitest'
import { snapAxis, snapBodyMove, bodyCandidates } from '../../src/canvas/interaction/snapping'
import { bodyRelease, headerFooterMove, manyRelease } from '../../src/canvas/interaction/moveRelease'
import { entryBox, type FlowEntry } from '../../src/canvas/interaction/flowEntries'
import { resizeProposal } from '../../src/canvas/interaction/resize'
import { box, section } from '../editor-core/fixtures'
import { laidOut } from './canvasFixture'

const entryOf = (entries: FlowEntry[], id: string) => entries.find((e) => e.lb.block.id === id)!

describe('snapping', () => {
  it.each([
    ['the nearest edge pair within 1.5 mm wins', 48.8, 20, [50, 70], { shift: 1.2, guide: 50 }],
    ['the centre snaps too', 39, 20, [50], { shift: 1, guide: 50 }],
    ['nothing beyond 1.5 mm', 47, 20, [50], { shift: 0, guide: null }],
    ['the closer of two candidates', 49, 20, [50, 69.5], { shift: 0.5, guide: 69.5 }],
  ])('%s', (_name, start, size, candidates, expected) => {
    const got = snapAxis(start, size, candidates)
    expect(got.guide).toBe(expected.guide)
    expect(got.shift).toBeCloseTo(expected.shift, 9)
  })

  const world = laidOut([section([box('moving', 40, 40, 20, 10), box('other', 100, 80, 30, 10)]), section([box('away', 200, 40, 20, 10)])])
  const moving = entryOf(world.entries, 'moving')

  it('guides a dragged block to the body edge and to blocks on the same page row only', () => {
    const candidates = bodyCandidates(world.entries, world.metrics[0], new Set(['moving']))
    // Left edge 40 − 24 = 16 → the body's left edge at 15; top 40 + 39.2 = 79.2 → the other block's top at 80.
    expect(snapBodyMove(entryBox(moving), -24, 39.2, candidates)).toMatchObject({ guidesX: [15], guidesY: [80] })
    const s = snapBodyMove(entryBox(moving), -24, 39.2, candidates)
    expect([s.dx, s.dy].map((v) => Math.round(v * 10) / 10)).toEqual([-25, 40])
    // A block on the next page (another row) is no candidate: its left edge at 200 does not pull.
    expect(candidates.xs).not.toContain(200)
  })

  it('keeps the offsets of blocks moved together', () => {
    const out = manyRelease([{ section: 0, block: 'a', x: 10, y: 20 }, { section: 0, block: 'b', x: 50.04, y: 60 }], 5.06, -2)
    expect(out).toEqual({ kind: 'move-many', moves: [{ section: 0, block: 'a', x: 15.1, y: 18 }, { section: 0, block: 'b', x: 55.1, y: 58 }] })
  })
})

describe('header and footer blocks', () => {
  const world = laidOut([
    section([box('body', 100, 100, 20, 10), box('h', 10, -10, 30, 6, { headerFooterArea: 'header' }), box('f', 10, 2, 30, 6, { headerFooterArea: 'footer' })]),
  ])
  const header = entryOf(world.entries, 'h')
  const footer = entryOf(world.entries, 'f')

  it.each([
    ['stay inside the header band', header, 0, 40, { y: -6 }],
    ['cannot rise above the paper', header, 0, -40, { y: -15 }],
    ['stay horizontally on the paper', header, -100, 0, { x: -15 }],
    ['footer blocks stay inside the footer band', footer, 0, 40, { y: 9 }],
    ['snap to the body\'s left edge within 1.51 mm', header, -11.4, 0, { x: 0, guidesX: [15] }],
  ])('%s', (_name, entry, dx, dy, expected) => {
    expect(headerFooterMove(world.entries, entry, dx, dy)).toMatchObject(expected)
  })
})

describe('dropping a block on another section (the section-y rule)', () => {

  // Section 1 holds flowing blocks that fill its pages exactly (180 mm of body per page).
  const table = (id: string, layout: string, y: number, h: number) =>
    ({ id, kind: 'table', layout, x: 20, y, w: 50, h, rows: [['']], colWidths: [50], rowHeights: [h] })
  const fullFlow = [table('f1', 'flow', 15, 180), table('f2', 'flow', 195, 180)]

  it.each([
    // A floating block counts whole page heights: y = seq × 210 + local top.
    ['a floating block', 'float', 100 + 210],
    // A flowing block (a data table, the one kind that still flows once loaded) counts only the
    // body the flow fills: y = seq × (210 − 30) + local top.
    ['a flowing block', 'flow', 100 + 180],
  ])('%s lands on the page and at the height it was dropped', (_name, layout, expectedY) => {
    const sections = [section([{ ...table('x', layout, 30, 10), x: 30 }]), section(fullFlow)]
    const world = laidOut(sections)
    const x = entryOf(world.entries, 'x')
    const target = world.metrics.find((m) => m.page.section === 1 && m.page.seq === 1)!
    // Drag so that the block's top lies 100 mm below the top of the second page of section 1.
    const out = bodyRelease(world.metrics, x, 5, target.topMm + 100 - entryBox(x).y)
    expect(out).toEqual({ kind: 'move-section', from: 0, block: 'x', to: 1, x: 35, y: expectedY })
    if (out.kind !== 'move-section') return
    // The editor appends the block to the other section at that place; pagination puts it back.
    const moved = laidOut([section([]), section([...fullFlow, { ...table('x', layout, out.y, 10), x: out.x }])])
    const landed = moved.pages.filter((p) => p.section === 1).flatMap((p) => p.blocks.filter((b) => b.block.id === 'x').map((b) => ({ seq: p.seq, y: b.y })))
    expect(landed).toEqual([{ seq: 1, y: 100 }])
  })

  it('a block whose centre stays on its own section is patched, a floating one in strip coordinates', () => {
    const world = laidOut([section([box('x', 30, 30, 20, 10), box('y', 30, 215, 20, 10)])])
    expect(bodyRelease(world.metrics, entryOf(world.entries, 'x'), 1, 2)).toEqual({ kind: 'patch', section: 0, block: 'x', patch: { x: 31, y: 32 } })
    // Laid on the second page at 5 mm; moved 3 mm down it sits 218 mm along the section.
    expect(bodyRelease(world.metrics, entryOf(world.entries, 'y'), 0, 3)).toMatchObject({ patch: { y: 218 } })
  })
})

describe('resize handle', () => {
  const world = laidOut([
    section([
      { id: 't', kind: 'table', layout: 'float', x: 20, y: 20, w: 40, h: 20, rows: [['', ''], ['', '']], colWidths: [20, 20], rowHeights: [10, 10] },
      { id: 'd', kind: 'drawing', layout: 'float', x: 100, y: 20, w: 40, h: 20, drawing: { md5: 'a'.repeat(32), name: '', imageMd5: '' } },
      box('n', 20, 60, 30, 10),
      { id: 'edge', kind: 'table', layout: 'float', x: 250, y: 100, w: 30, h: 10, rows: [['']], colWidths: [30] },
    ]),
  ])

  it.each([
    ['a table resizes freely, scaling its rows and columns', 't', 20, 5, { w: 60, h: 25, rowHeights: [12.5, 12.5], colWidths: [30, 30] }],
    // Right edge 20 + 40 − 8.8 = 51.2 snaps to the block below's right edge at 50.
    ['its right edge snaps to a neighbour on the row within 1.6 mm', 't', -8.8, 0, { w: 30 }],
    ['never below 20 × 6 mm', 't', -100, -100, { w: 20, h: 6 }],
    ['a drawing keeps its aspect ratio', 'd', 20, 0, { w: 56, h: 28 }],
    ['never past the page\'s right edge', 'edge', 100, 0, { w: 47 }],
  ])('%s', (_name, id, dx, dy, expected) => {
    expect(resizeProposal(world.entries, entryOf(world.entries, id), dx, dy).patch).toMatchObject(expected)
  })

  it.each([
    // The table starts 40 × 20 (ratio 0.5).
    ['with Shift the larger proposal drives', 20, 2, { w: 60, h: 30 }, [], []],
    ['the height drives when it asks for more', 2, 35, { w: 110, h: 55 }, [], []],
    // Bottom edge 60 meets the block below's top (a horizontal guide): the height drives.
    ['against a horizontal guide the height drives', 2, 20, { w: 80, h: 40 }, [], [60]],
    // Right edge 51.2 snaps to 50 (a vertical guide): the width drives.
    ['against a vertical guide the width drives', -8.8, 15, { w: 30, h: 15 }, [50], []],
    ['never below the smallest box at the ratio', -100, -100, { w: 20, h: 10 }, [], []],
  ])('%s', (_name, dx, dy, expected, guidesX, guidesY) => {
    const got = resizeProposal(world.entries, entryOf(world.entries, 't'), dx, dy, true)
    expect(got.patch).toMatchObject(expected)
    expect([got.guidesX, got.guidesY]).toEqual([guidesX, guidesY])
  })
})
