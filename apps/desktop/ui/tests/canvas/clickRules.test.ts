import { describe, expect, it } from 'vitest'
import { clickActions, doubleClickActions, type ClickAction, type ClickScope } from '../../src/canvas/interaction/clicks'
import { box, section } from '../editor-core/fixtures'
import { laidOut, scopeOf } from './canvasFixture'

const text = (id: string, x: number, y: number, extra: Record<string, unknown> = {}) =>
  ({ id, kind: 'text', layout: 'float', x, y, w: 40, h: 10, text: '说明', ...extra })
const group = (id: string, parentId: string | null = null) => ({ id, kind: 'group', parentId, locked: false })

const world = laidOut([
  section([
    text('open', 20, 20, { locked: false }),
    text('shut', 80, 20, { locked: true }),
    text('bound', 140, 20, { locked: false, bind: 'doc-1::block-9' }),
    box('free', 200, 20, 20, 10, { locked: false }),
    text('fixed', 20, 60, { locked: true, fill: false }),
    { id: 'filltable', kind: 'table', layout: 'float', x: 80, y: 60, w: 40, h: 10, locked: true, rows: [['', '']], colWidths: [20, 20], fillCells: ['0:1'] },
    { id: 'placetable', kind: 'table', layout: 'float', x: 140, y: 60, w: 40, h: 10, locked: true, rows: [['', '']], colWidths: [20, 20], fillCells: ['0:1'], fillCellTypes: { '0:1': { allowPlace: true } } },
    group('g'),
    box('m', 20, 100, 20, 10, { parentId: 'g', locked: true }),
    text('hb', 20, -10, { w: 30, h: 6, headerFooterArea: 'header', locked: true }),
    box('under', 200, 40, 20, 10, { locked: false }),
    text('cover', 195, 38, { w: 40, h: 14, locked: true }),
  ]),
])

/** The actions as short texts: type and the block or place they name. */
function summary(actions: ClickAction[]): string[] {
  return actions.map((a) => {
    switch (a.type) {
      case 'select':
      case 'toggle-select':
        return `${a.type} ${a.block.id}`
      case 'patch':
        return `patch ${a.block} ${JSON.stringify(a.patch)}`
      case 'edit':
        return `edit ${a.block}${a.later ? ' later' : ''}`
      case 'enter-group':
        return `enter-group ${a.group} ${a.block}`
      case 'place-point':
      case 'blank':
      case 'add-fill-block':
        return `${a.type} ${a.section} ${a.y} ${a.x}`
      case 'header-footer-edit':
        return `${a.type} ${a.section} ${a.field}`
      case 'header-footer-blank':
        return `${a.type} ${a.section} ${a.field} ${a.x} ${a.y}`
      case 'select-many':
        return `select-many [${a.list.map((p) => p.block).join()}]`
      default:
        return a.type
    }
  })
}

const run = (fn: typeof clickActions, x: number, y: number, scope: Partial<ClickScope> = {}, modifier = false) =>
  summary(fn({ entries: world.entries, metrics: world.metrics, point: { x, y }, modifier }, scopeOf(world.doc, scope)))

describe('clicks', () => {
  it.each([
    ['an unlocked text block is selected and opened for typing', 30, 25, {}, ['select open', 'edit open']],
    ['a bound text block is selected but never opened', 150, 25, {}, ['select bound']],
    ['an unlocked shape is only selected', 205, 25, {}, ['select free']],
    // A locked block is page background: nothing is selected, and what was selected is no longer.
    ['a locked block selects nothing and clears the selection', 90, 25, { selectedIds: ['open'] }, ['select-many []']],
    ["a template's fixed block in a document is page background", 30, 65, {}, ['select-many []']],
    ['a locked block over an unlocked one: the one below is reached', 205, 45, {}, ['select under']],
    ['a locked member selects its group', 25, 105, {}, ['select g']],
    ['a locked fill table is typed into without unlocking it', 90, 62, {}, ['edit filltable']],
    ['empty paper clears the selection and sets the place point', 50, 150, {}, ['select-many []', 'place-point 0 150 50']],
    ['empty paper also leaves an entered group', 250, 150, { activeGroupPath: ['g'] }, ['select-many []', 'exit-group', 'place-point 0 150 250']],
  ])('%s', (_name, x, y, scope, expected) => {
    expect(run(clickActions, x, y, scope)).toEqual(expected)
  })

  it('with Ctrl or Shift a click on a locked block leaves the selection as it is', () => {
    expect(run(clickActions, 90, 25, { selectedIds: ['open'] }, true)).toEqual([])
  })
})

describe('double-clicks', () => {
  it.each([
    ['unlock a locked block and select it', 90, 25, {}, false, ['patch shut {"locked":false}', 'select shut']],
    ['lock an unlocked block and deselect it', 30, 25, {}, false, ['patch open {"locked":true}', 'select-many []']],
    ['with a modifier: unlock and add to the selection', 90, 25, {}, true, ['end-edit', 'patch shut {"locked":false}', 'toggle-select shut']],
    ['with a modifier on a selected block: only unlock', 90, 25, { selectedIds: ['shut'] }, true, ['end-edit', 'patch shut {"locked":false}']],
    ['leave fixed template content alone in a document', 30, 65, {}, false, []],
    ['toggle fixed content in a template', 30, 65, { isTemplate: true }, false, ['patch fixed {"locked":false}', 'select fixed']],
    ['on a table cell that allows placing: a block placed there', 170, 65, {}, false, ['add-fill-block 0 65 170']],
    // A locked table of fill cells is filled in, never unlocked, in a document.
    ['on its other cell: the fill table is selected for filling', 150, 65, {}, false, ['end-edit', 'select placetable', 'edit placetable later']],
    ['in a template a placing cell is designed, not filled', 170, 65, { isTemplate: true }, false, ['patch placetable {"locked":false}', 'select placetable']],
    ['enter the group of a member', 25, 105, {}, false, ['end-edit', 'enter-group g m']],
    ['on empty paper create text there', 50, 150, {}, false, ['clear-place', 'blank 0 150 50']],
    ['on empty paper inside an entered group: leave it', 50, 150, { activeGroupPath: ['g'] }, false, ['end-edit', 'exit-group']],
    ['into the header band: header mode, then open the block there', 40, 8, {}, false, ['end-edit', 'header-footer-edit 0 header', 'select hb', 'patch hb {"locked":false}', 'edit hb later']],
    ['into an empty spot of the footer band: footer mode and a new block', 100, 200, {}, false, ['end-edit', 'header-footer-edit 0 footer', 'header-footer-blank 0 footer 85 5']],
    ['in header mode on the body: back to the body', 50, 150, { headerFooterEditing: 'header' as const }, false, ['body-edit']],
    ['in header mode on the footer: nothing', 50, 200, { headerFooterEditing: 'header' as const }, false, []],
    ['in header mode on an empty header spot: a new header block', 100, 5, { headerFooterEditing: 'header' as const }, false, ['header-footer-blank 0 header 85 -10']],
  ])('%s', (_name, x, y, scope, modifier, expected) => {
    expect(run(doubleClickActions, x, y, scope, modifier)).toEqual(expected)
  })
})
