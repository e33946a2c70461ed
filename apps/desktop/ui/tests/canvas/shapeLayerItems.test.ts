import { describe, expect, it } from 'vitest'
import { shapeHandleTarget, shapeLayerItems, type ShapeLayerInput } from '../../src/canvas/shapes/shapeLayerItems'
import { box, section } from '../editor-core/fixtures'
import { laidOut } from './canvasFixture'

// A4 landscape pages; the first page's top left corner is at (0, 0), so boxes read in mm.
const world = laidOut([
  section([
    box('r', 40, 40, 20, 10, { shape: 'rect' }),
    box('turned', 100, 40, 20, 10, { shape: 'ellipse', rotation: 30, flipX: 180 }),
    box('locked', 100, 100, 20, 10, { shape: 'star5', locked: true }),
    box('t', 150, 40, 20, 10, { kind: 'text', text: '<p>x</p>' }),
  ]),
])
const base = (extra: Partial<ShapeLayerInput> = {}): ShapeLayerInput => ({
  entries: world.entries,
  shownPages: new Set(world.metrics.map((m) => m.page)),
  hidden: new Set(),
  activeId: null,
  preview: null,
  k: 2,
  scale: 1,
  zOf: () => 3,
  modelBlock: () => null,
  ...extra,
})
const byId = (items: ReturnType<typeof shapeLayerItems>, id: string) => items.find((i) => i.block.id === id)

describe('shape layer items', () => {
  it('lists every shown shape, not other blocks, positioned and turned like its frame', () => {
    const items = shapeLayerItems(base())
    expect(items.map((i) => i.block.id).sort()).toEqual(['locked', 'r', 'turned'])
    expect(byId(items, 'r')).toMatchObject({ widthPx: 40, heightPx: 20, style: { left: '80px', top: '80px', width: '40px', height: '20px', zIndex: 3 } })
    expect(byId(items, 'r')!.style.transform).toBeUndefined()
    expect(byId(items, 'turned')!.style.transform).toMatch(/^rotate\(30deg\) translate\(100\.000%, 0\.000%\) scale\(-1\.0000, 1\.0000\)$/)
  })

  it.each([
    ['hidden blocks (dragged or edited) are left out', { hidden: new Set(['r']) }, ['locked', 'turned']],
    ['pages not shown draw nothing', { shownPages: new Set() }, []],
  ])('%s', (_name, extra, ids) => {
    expect(shapeLayerItems(base(extra as Partial<ShapeLayerInput>)).map((i) => i.block.id).sort()).toEqual(ids)
  })

  it('only the unlocked primary selection is active', () => {
    expect(byId(shapeLayerItems(base({ activeId: 'r' })), 'r')!.active).toBe(true)
    expect(byId(shapeLayerItems(base({ activeId: 'locked' })), 'locked')!.active).toBe(false)
  })

  it('shows a handle drag\'s proposal: the box moves and grows by the proposed change', () => {
    const item = byId(shapeLayerItems(base({ preview: { id: 'r', patch: { x: 35, w: 25, shapeAdjustment: 0.3 } } })), 'r')!
    expect(item.style).toMatchObject({ left: '70px', width: '50px' })
    expect(item.widthPx).toBe(50)
    expect(item.block.shapeAdjustment).toBe(0.3)
  })

  it.each([
    ['an unlocked selected shape', { selectedId: 'r', selectedCount: 1, blocked: false }, 'r'],
    ['a locked shape', { selectedId: 'locked', selectedCount: 1, blocked: false }, null],
    ['a text block', { selectedId: 't', selectedCount: 1, blocked: false }, null],
    ['a multiple selection', { selectedId: 'r', selectedCount: 2, blocked: false }, null],
    ['while something else runs', { selectedId: 'r', selectedCount: 1, blocked: true }, null],
  ])('handles for %s', (_name, state, expected) => {
    expect(shapeHandleTarget(world.entries, state)?.lb.block.id ?? null).toBe(expected)
  })
})
