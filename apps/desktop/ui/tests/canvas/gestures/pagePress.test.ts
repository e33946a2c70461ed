import { describe, expect, it } from 'vitest'
import type { ClickScope } from '../../../src/canvas/interaction/clicks'
import { pagePress, type PressStep } from '../../../src/canvas/gestures/pagePress'
import { box } from '../../editor-core/fixtures'
import { blocksAndGroup, scopeOf } from '../canvasFixture'

const world = blocksAndGroup([box('hb', 20, -10, 30, 6, { headerFooterArea: 'header' }), box('cover', 15, 15, 10, 10, { locked: true })])

/** The steps as short texts: type and the block or blocks they name. */
function summary(steps: PressStep[]): string[] {
  return steps.map((s) => {
    switch (s.type) {
      case 'select':
      case 'toggle-select':
        return `${s.type} ${s.block.id}`
      case 'drag':
        return `drag ${s.entry.lb.block.id} [${s.movers.map((m) => m.lb.block.id).join()}]`
      case 'toggle-option':
        return `toggle-option ${s.ref} ${s.option}`
      case 'press-point':
        return `press-point ${s.section} ${s.x} ${s.y}`
      default:
        return s.type
    }
  })
}

const press = (x: number, y: number, scope: Partial<ClickScope> = {}, modifier = false, option: { ref: string; option: string } | null = null) =>
  summary(pagePress({ entries: world.entries, metrics: world.metrics, point: { x, y }, modifier, option }, scopeOf(world.doc, scope)))

describe('what a press on the pages starts', () => {
  it.each<[string, () => string[], string[]]>([
    ['an option box toggles and nothing else happens', () => press(25, 25, {}, false, { ref: 'r', option: '是' }), ['toggle-option r 是', 'suppress-click']],
    ['a block is selected and starts a move', () => press(25, 25), ['end-edit', 'press-point 0 25 25', 'select a', 'drag a [a]']],
    ['a selected block among several moves them all', () => press(25, 25, { selectedIds: ['a', 'b', 'locked'] }), ['end-edit', 'press-point 0 25 25', 'drag a [a,b]']],
    ['with a modifier the block is toggled in the selection', () => press(25, 25, {}, true), ['end-edit', 'press-point 0 25 25', 'toggle-select a', 'suppress-click']],
    ['a locked block starts a marquee', () => press(105, 25), ['end-edit', 'press-point 0 105 25', 'marquee']],
    ['a locked block over an unlocked one: the press reaches the one below', () => press(22, 22), ['end-edit', 'press-point 0 22 22', 'select a', 'drag a [a]']],
    ['empty paper starts a marquee', () => press(200, 150), ['end-edit', 'press-point 0 200 150', 'marquee']],
    ['a group member selects its group and moves every member', () => press(25, 65), ['end-edit', 'press-point 0 25 65', 'select g', 'drag m1 [m1,m2]']],
    ['an already selected group moves without selecting again', () => press(25, 65, { selectedIds: ['g'] }), ['end-edit', 'press-point 0 25 65', 'drag m1 [m1,m2]']],
    ['in header mode a header block is selected and moved, editing stays', () => press(40, 7, { headerFooterEditing: 'header', headerFooterSection: 0 }), ['select hb', 'drag hb [hb]']],
    ['in header mode a press on the body does nothing', () => press(25, 25, { headerFooterEditing: 'header', headerFooterSection: 0 }), []],
  ])('%s', (_name, run, expected) => {
    expect(run()).toEqual(expected)
  })
})
