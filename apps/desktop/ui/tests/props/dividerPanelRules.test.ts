// The divider panel: moving one grid line between its neighbours, the stretch a style change
// covers, and how other entries of the line give way to it.
import { describe, expect, it } from 'vitest'
import { normaliseBlock } from '../../src/model/blockNormalise'
import type { BlockRecord } from '../../src/model/types'
import {
  currentDividerStyle, dividerMovePatch, dividerPosition, dividerScope, dividerStylePatch, dividerWidthEntry, dividerWidthShown, scopeTip,
} from '../../src/props/dividerPanelRules'

const grid = (rows: number, cols: number) => Array.from({ length: rows }, () => Array<string>(cols).fill(''))
const table = (extra: Record<string, unknown> = {}) =>
  normaliseBlock({ id: 't', kind: 'table', layout: 'float', x: 0, y: 0, w: 60, h: 30, rows: grid(4, 3), colWidths: [20, 20, 20], rowHeights: [5, 10, 10, 5], ...extra }) as BlockRecord
const v = (index: number) => ({ orient: 'v' as const, index })
const h = (index: number) => ({ orient: 'h' as const, index })

describe('the position of a line', () => {
  it('is the share before it and moves only this line', () => {
    expect(dividerPosition(table(), v(0))).toBe(33.3)
    expect(dividerMovePatch(table(), v(0), '50')).toEqual({ colWidths: [30, 10, 20] })
    expect(dividerMovePatch(table(), h(1), '25')).toEqual({ rowHeights: [5, 2.5, 17.5, 5], rowHeight: 0, h: 30 })
  })

  it.each([
    ['a column keeps 6 mm beside the line', v(0), '99', [34, 6, 20]],
    ['the position is held to 1..99', v(1), '0', [20, 6, 34]],
  ])('%s', (_, d, text, widths) => expect(dividerMovePatch(table(), d, text)?.colWidths).toEqual(widths))

  it('ignores the last line and no number', () => {
    expect(dividerMovePatch(table(), v(2), '50')).toBeNull()
    expect(dividerMovePatch(table(), h(0), 'x')).toBeNull()
  })
})

describe('the scope of a style change', () => {
  it('is the selected rows where the selection touches the line, else the whole line', () => {
    const sel = { r1: 1, c1: 1, r2: 2, c2: 1 }
    const touching = dividerScope(table(), v(0), sel)
    expect(touching).toEqual({ from: 1, to: 2, partial: true, key: 'v:0:1-2' })
    expect(scopeTip(v(0), touching)).toBe('只作用于选中的2 行； 不选中任何单元格时作用于整条线。')
    expect(dividerScope(table(), v(2), sel).key).toBe('v:2')
    expect(dividerScope(table(), h(0), { r1: 0, c1: 0, r2: 3, c2: 2 })).toEqual({ from: 0, to: 2, partial: false, key: 'h:0' })
  })
})

describe('writing a style', () => {
  it('a partial change cuts the whole-line entry around the scope', () => {
    const t = table({ dividerStyles: { 'v:0': { style: 'dashed' }, 'h:1': { width: 1 } } })
    const scope = dividerScope(t, v(0), { r1: 1, c1: 0, r2: 2, c2: 0 })
    expect(currentDividerStyle(t, v(0), scope)).toEqual({ style: 'dashed' })
    expect(dividerStylePatch(t, v(0), scope, { style: 'solid' }).dividerStyles).toEqual({
      'h:1': { width: 1 }, 'v:0:0-0': { style: 'dashed' }, 'v:0:3-3': { style: 'dashed' }, 'v:0:1-2': { style: 'solid' },
    })
  })

  it('a stretch entry keeps its parts outside the scope', () => {
    const t = table({ dividerStyles: { 'v:1:0-2': { color: '#f00' } } })
    const scope = dividerScope(t, v(1), { r1: 1, c1: 1, r2: 1, c2: 1 })
    expect(dividerStylePatch(t, v(1), scope, { width: 0.5 }).dividerStyles).toEqual({
      'v:1:0-0': { color: '#f00' }, 'v:1:2-2': { color: '#f00' }, 'v:1:1-1': { width: 0.5, color: '#f00' },
    })
  })

  it('a whole-line change removes the stretches of the line and stores no plain solid style', () => {
    const t = table({ dividerStyles: { 'v:1:0-1': { style: 'wave' }, 'v:1': { style: 'dotted' } } })
    const scope = dividerScope(t, v(1), null)
    expect(dividerStylePatch(t, v(1), scope, { style: 'solid' })).toEqual({ dividerStyles: null })
    expect(dividerStylePatch(t, v(1), scope, { color: '#00f' }).dividerStyles).toEqual({ 'v:1': { style: 'dotted', color: '#00f' } })
  })

  it('a width that is no number > 0 removes the width; the field then shows the table width', () => {
    const t = table({ borderWidth: 0.35, dividerStyles: { 'h:0': { width: 1, style: 'double' } } })
    const scope = dividerScope(t, h(0), null)
    expect(dividerWidthEntry('abc')).toBeUndefined()
    expect(dividerWidthEntry('0.255')).toBe(0.26)
    const patch = dividerStylePatch(t, h(0), scope, { width: dividerWidthEntry('0') })
    expect(patch.dividerStyles).toEqual({ 'h:0': { style: 'double' } })
    expect(dividerWidthShown(t, patch.dividerStyles!['h:0'])).toBe(0.35)
  })
})
