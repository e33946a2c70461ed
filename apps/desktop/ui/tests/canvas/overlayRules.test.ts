import { describe, expect, it } from 'vitest'
import { fillZones } from '../../src/canvas/interaction/fillZones'
import { groupSelectionBox, headerFooterMasks, selectionBoxes, stackedAbove } from '../../src/canvas/interaction/overlays'
import { documentZOrder } from '../../src/painter'
import { box, section } from '../editor-core/fixtures'
import { laidOut } from './canvasFixture'

const table = (id: string, extra: Record<string, unknown> = {}) => ({
  id, kind: 'table', layout: 'float', x: 20, y: 20, w: 60, h: 20,
  rows: [['', '', ''], ['', '', '']], colWidths: [20, 20, 20], rowHeights: [10, 10], ...extra,
})
const text = (id: string, extra: Record<string, unknown> = {}) =>
  ({ id, kind: 'text', layout: 'float', x: 100, y: 20, w: 40, h: 10, fixedHeight: true, text: '说明', ...extra })
const zonesOf = (blocks: Record<string, unknown>[]) =>
  fillZones(laidOut([section(blocks)]).entries).map((z) => ({ kind: z.kind, label: z.label, box: [z.x, z.y, z.w, z.h], at: `${z.alignX} ${z.alignY}` }))

describe('fill zones', () => {
  it.each([
    ['a fill text block: one zone, its label placed by its alignment', [text('t', { fill: true, fillType: 'number', align: 'right' })],
      [{ kind: 'fill', label: '✎ 数值', box: [100, 20, 40, 10], at: 'right top' }]],
    ['rich text reads "文本"; a block that also allows placing says so', [text('t', { fill: true, allowPlace: true })],
      [{ kind: 'fill', label: '✎ 文本 · 可放置图元', box: [100, 20, 40, 10], at: 'left top' }]],
    ['a block that only allows placing', [box('s', 100, 20, 40, 10, { allowPlace: true })],
      [{ kind: 'place', label: '可放置图元', box: [100, 20, 40, 10], at: 'right bottom' }]],
    ['fill cells of one kind grow right, then down, into one rectangle', [table('g', { fillCells: ['0:1', '0:2', '1:1', '1:2'] })],
      [{ kind: 'fill', label: '✎ 文本', box: [40, 20, 40, 20], at: 'left middle' }]],
    ['cells of another kind make a rectangle of their own', [table('g', { fillCells: ['0:0', '0:1', '1:0'], fillCellTypes: { '0:1': { type: 'date' } } })],
      [
        { kind: 'fill', label: '✎ 文本', box: [20, 20, 20, 20], at: 'left middle' },
        { kind: 'fill', label: '✎ 日期', box: [40, 20, 20, 10], at: 'left middle' },
      ]],
    ['a cell that allows placing gets a place zone of its own, merged cells once', [
      table('g', { fillCells: ['1:0'], fillCellTypes: { '1:0': { allowPlace: true }, '1:1': { allowPlace: true } }, merges: [{ r: 1, c: 0, rowSpan: 1, colSpan: 2 }] }),
    ], [
      { kind: 'fill', label: '✎ 文本 · 可放置图元', box: [20, 30, 20, 10], at: 'left middle' },
      { kind: 'place', label: '可放置图元', box: [20, 30, 40, 10], at: 'right bottom' },
    ]],
    ['a plain block has none', [text('t'), table('g')], []],
  ])('%s', (_name, blocks, expected) => {
    const got = zonesOf(blocks as Record<string, unknown>[])
    expect(got.map((z) => ({ ...z, box: z.box.map((v) => Math.round(v * 100) / 100) }))).toEqual(expected)
  })
})

describe('selection overlays', () => {
  const world = laidOut([
    section([
      box('a', 20, 20, 20, 10, { parentId: 'g' }),
      box('b', 60, 40, 20, 10, { parentId: 'g' }),
      { id: 'g', kind: 'group', parentId: null },
      box('line', 100, 20, 30, 0.5, { shape: 'line' }),
      box('c', 150, 20, 20, 10),
    ]),
  ])

  it('frames each selected block once, the primary one marked; lines get none', () => {
    expect(selectionBoxes(world.entries, ['c', 'a', 'line'], 'c').map((b) => [b.id, b.primary])).toEqual([['c', true], ['a', false]])
  })

  it.each([
    ['a selected group frames its members', ['g'], { x: 20, y: 20, w: 60, h: 30 }],
    ['two members of one group frame themselves', ['a', 'b'], { x: 20, y: 20, w: 60, h: 30 }],
    ['blocks of no common group give no frame', ['a', 'c'], null],
    ['one block alone gives no frame', ['a'], null],
  ])('%s', (_name, ids, expected) => {
    expect(groupSelectionBox(world.doc, world.entries, ids)).toEqual(expected)
  })
})

describe('blocks stacked above the edited block', () => {
  it('stay reachable where they cover it, turned ones by their whole box; lower ones and other areas do not', () => {
    const world = laidOut([
      section([
        box('below', 10, 10, 30, 30),
        text('edited', { x: 20, y: 20, w: 40, h: 20 }),
        box('over', 50, 30, 30, 30, { locked: true }),
        box('turned', 30, 15, 10, 10, { rotation: 30 }),
        box('apart', 200, 100, 10, 10),
        box('head', 20, -10, 30, 6, { headerFooterArea: 'header' }),
      ]),
    ])
    const edited = world.entries.find((e) => e.lb.block.id === 'edited')!
    const got = stackedAbove(world.entries, edited, documentZOrder(world.doc)).map((b) => [b.id, b.x, b.y, b.w, b.h, b.locked])
    expect(got.sort()).toEqual([['over', 50, 30, 10, 10, true], ['turned', 30, 15, 10, 10, false]])
  })
})

describe('header and footer mode', () => {
  const world = laidOut(
    [section([box('p1', 20, 20), box('p2', 20, 230)], { firstPageDifferent: true }), section([box('q', 20, 20)])],
  )
  const kinds = (area: 'header' | 'footer', sectionIndex: number | null) =>
    world.metrics.map((m) => {
      const masks = headerFooterMasks(world.doc, world.metrics, area, sectionIndex).filter((b) => b.y >= m.topMm && b.y < m.topMm + m.page.h)
      const edited = masks.find((b) => (area === 'header' ? b.y === m.topMm && b.h === m.page.marginTop : b.y === m.topMm + m.page.h - m.page.marginBottom))
      return `${m.page.section}.${m.page.seq} ${masks.filter((b) => b.kind === 'dim').length} dim, edited band ${edited?.kind}`
    })

  it.each([
    // The body and the other band are always dimmed; the first page of a section whose first page
    // differs has no header or footer of its own, so its band is dimmed too.
    ['header of every section', 'header' as const, null, ['0.0 3 dim, edited band dim', '0.1 2 dim, edited band frame', '1.0 2 dim, edited band frame']],
    ['footer of section 1 only', 'footer' as const, 1, ['0.0 3 dim, edited band dim', '0.1 3 dim, edited band dim', '1.0 2 dim, edited band frame']],
  ])('%s', (_name, area, sectionIndex, expected) => {
    expect(kinds(area, sectionIndex)).toEqual(expected)
  })
})
