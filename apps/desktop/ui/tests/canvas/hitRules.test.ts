import { describe, expect, it } from 'vitest'
import { bodyPoint, groupMemberHit, headerFooterPoint, hitTest } from '../../src/canvas/interaction/hitTest'
import { marqueePicks } from '../../src/canvas/interaction/marquee'
import { box, section } from '../editor-core/fixtures'
import { blocksAndGroup, laidOut, scopeOf } from './canvasFixture'

const group = (id: string, parentId: string | null = null) => ({ id, kind: 'group', parentId, locked: false })

describe('hit testing', () => {
  const world = laidOut([
    section([
      box('under', 20, 20, 40, 20),
      box('over', 30, 25, 40, 20),
      box('locked', 100, 20, 30, 20, { locked: true }),
      box('turned', 150, 20, 40, 10, { rotation: 90 }),
      box('header', 10, -12, 30, 8, { headerFooterArea: 'header' }),
      group('g1'),
      box('member', 20, 80, 20, 10, { parentId: 'g1' }),
      group('g2', 'g1'),
      box('deep', 60, 80, 20, 10, { parentId: 'g2' }),
    ]),
    section([box('second', 20, 20, 20, 10), box('second-header', 10, -12, 30, 8, { headerFooterArea: 'header' })]),
  ])
  const { doc, entries } = world

  it.each([
    ['the later of two overlapping blocks', { x: 35, y: 30 }, {}, {}, 'over'],
    ['the one below where only it lies', { x: 22, y: 22 }, {}, {}, 'under'],
    ['nothing on a locked block', { x: 110, y: 25 }, {}, {}, null],
    ['a locked block when locked ones are allowed', { x: 110, y: 25 }, {}, { allowLocked: true }, 'locked'],
    // Turned 90° clockwise about its top-left corner, the 40 × 10 box hangs below (x 140..150).
    ['a rotated block inside its turned outline', { x: 145, y: 50 }, {}, {}, 'turned'],
    ['not a rotated block inside its unturned box', { x: 180, y: 25 }, {}, {}, null],
    ['no header block outside header mode', { x: 35, y: 8 }, {}, {}, null],
    ['a header block in header mode', { x: 35, y: 8 }, { headerFooterEditing: 'header' as const }, {}, 'header'],
    ['no body block in header mode', { x: 35, y: 30 }, { headerFooterEditing: 'header' as const }, {}, null],
    ['only the edited section\'s header', { x: 35, y: 228 }, { headerFooterEditing: 'header' as const, headerFooterSection: 0 }, {}, null],
    ['any section\'s header when none is fixed', { x: 35, y: 228 }, { headerFooterEditing: 'header' as const }, {}, 'second-header'],
    ['a member outside the entered group is skipped', { x: 25, y: 85 }, { activeGroupPath: ['g2'] }, {}, null],
    ['a member inside the entered group', { x: 65, y: 85 }, { activeGroupPath: ['g1', 'g2'] }, {}, 'deep'],
  ])('%s', (_name, point, scope, options, expected) => {
    expect(hitTest(entries, point, scopeOf(doc, scope), options)?.lb.block.id ?? null).toBe(expected)
  })

  it('a press on a group member targets the group one level below the entered path', () => {
    expect(groupMemberHit(entries, { x: 65, y: 85 }, scopeOf(doc))?.group.id).toBe('g1')
    const inside = groupMemberHit(entries, { x: 65, y: 85 }, scopeOf(doc, { activeGroupPath: ['g1'] }))
    expect(inside?.group.id).toBe('g2')
    expect(inside?.members.map((m) => m.lb.block.id)).toEqual(['deep'])
    expect(groupMemberHit(entries, { x: 35, y: 30 }, scopeOf(doc))).toBeNull()
  })

  it('turns pointer positions into body and header/footer points', () => {
    // Page 2 (section 1, seq 0) starts 220 mm down; a second page of one section adds a page height.
    expect(bodyPoint(world.metrics, { x: 50.04, y: 100 })).toEqual({ section: 0, x: 50, y: 100 })
    expect(bodyPoint(world.metrics, { x: 50, y: 225 })).toEqual({ section: 1, x: 50, y: 5 })
    expect(bodyPoint(world.metrics, { x: 50, y: 215 })).toBeNull()
    expect(headerFooterPoint(world.metrics, { x: 5, y: 10 })).toMatchObject({ field: 'header', x: -10, y: -5 })
    expect(headerFooterPoint(world.metrics, { x: 296.9, y: 200 })).toMatchObject({ field: 'footer', x: 281, y: 5 })
    expect(headerFooterPoint(world.metrics, { x: 100, y: 100 })).toBeNull()
  })
})

describe('marquee', () => {
  const { doc, entries } = blocksAndGroup()
  const picked = (rect: { x: number; y: number; w: number; h: number }, path: string[] = []) =>
    marqueePicks(doc, entries, rect, path).map((p) => p.block)

  it.each([
    ['takes unlocked top-level blocks it overlaps', { x: 0, y: 0, w: 200, h: 40 }, [], ['a', 'b']],
    ['needs a strict overlap (touching edges do not count)', { x: 40, y: 0, w: 20, h: 40 }, [], []],
    ['leaves group members out at the top level', { x: 0, y: 50, w: 200, h: 40 }, [], []],
    ['takes only members inside an entered group', { x: 0, y: 0, w: 200, h: 100 }, ['g'], ['m1', 'm2']],
  ])('%s', (_name, rect, path, expected) => {
    expect(picked(rect, path)).toEqual(expected)
  })
})
