import { describe, expect, it } from 'vitest'
import { flowStep, pullUp, pushOverflow, removeContinuationRow, splitAtCaret, type OverflowAt } from '../../src/table'
import { firstOverflow } from '../../src/canvas/blocks/table/cellFlowMeasure'
import { table } from './fixtures'

/** Cells hold four characters; the fifth overflows. */
const four: OverflowAt = (text) => (text.length > 4 ? 4 : undefined)

describe('text flow', () => {
  it('moves the overflow into a new continuation row and grows the table rather than drop the last row', () => {
    const t = table(3, 1, [], { rows: [['甲乙丙丁戊己'], ['中'], ['末行']], rowHeights: [5, 5, 5], h: 15 })
    const done = pushOverflow(t, 0, 0, four)!
    expect(done.patch.rows).toEqual([['甲乙丙丁'], ['戊己'], ['中'], ['末行']])
    expect(done.patch.cellFlow).toEqual({ '1:0': true })
    expect(done.patch.rowHeights).toEqual([5, 5, 5, 5])
    expect(done.lastRow).toBe(1)
  })

  it('takes the place of an empty last row, so the row count stays', () => {
    const t = table(3, 1, [], { rows: [['甲乙丙丁戊'], ['中'], ['']] })
    expect(pushOverflow(t, 0, 0, four)!.patch.rows).toEqual([['甲乙丙丁'], ['戊'], ['中']])
  })

  it('puts the overflow in front of a continuation cell and splits again down the column', () => {
    const t = table(4, 1, [], { rows: [['一二三四五'], ['六七八九'], ['x'], ['']], cellFlow: { '1:0': true } })
    const done = pushOverflow(t, 0, 0, four)!
    expect(done.patch.rows).toEqual([['一二三四'], ['五六七八'], ['九'], ['x']])
    expect(done.patch.cellFlow).toEqual({ '1:0': true, '2:0': true })
    expect(done.lastRow).toBe(2)
  })

  it('refuses the push where a merge lies below, keeping every character in the cell', () => {
    const t = table(3, 2, [{ r: 1, c: 0, rowSpan: 2, colSpan: 1 }], { rows: [['一二三四五', ''], ['m', ''], ['', '']] })
    expect(pushOverflow(t, 0, 0, four)).toBeUndefined()
  })

  it('does nothing when the text fits or in the last row', () => {
    expect(pushOverflow(table(2, 1, [], { rows: [['一二'], ['']] }), 0, 0, four)).toBeUndefined()
    expect(pushOverflow(table(2, 1, [], { rows: [[''], ['一二三四五']] }), 1, 0, four)).toBeUndefined()
  })

  it('removes an emptied continuation row and keeps the row count', () => {
    const t = table(3, 1, [], { rows: [['甲'], [''], ['乙']], cellFlow: { '1:0': true } })
    const done = removeContinuationRow(t, 1, 0)!
    expect(done.rows).toEqual([['甲'], ['乙'], ['']])
    expect(done.cellFlow).toBeNull()
    expect(removeContinuationRow(t, 2, 0)).toBeUndefined()
  })

  it('lets the caret follow the character it stands after, also two rows down', () => {
    // A pasted run at the end of the cell: the caret rides down with the last character.
    const pasted = table(3, 1, [], { rows: [['一二三四五六七八九十'], [''], ['']] })
    const done = pushOverflow(pasted, 0, 0, four)!
    expect(done.patch.rows).toEqual([['一二三四'], ['五六七八'], ['九十']])
    expect(done.caret).toEqual({ row: 2, offset: 2 })
    // Typed in the middle: the caret stays before the cut.
    const t = table(3, 1, [], { rows: [['一二三四五'], [''], ['']] })
    expect(pushOverflow(t, 0, 0, four, { row: 0, offset: 2 })!.caret).toEqual({ row: 0, offset: 2 })
  })
})

describe('pulling text back up', () => {
  it.each<[string, string[][], Record<string, true>, string[][], Record<string, true> | null]>([
    ['moves as much as fits and keeps the rest below', [['一二'], ['三四五'], ['x']], { '1:0': true }, [['一二三四'], ['五'], ['x']], { '1:0': true }],
    ['removes a continuation row it empties and keeps the row count', [['一二'], ['三'], ['x']], { '1:0': true }, [['一二三'], ['x'], ['']], null],
    ['goes on down the column through further continuation cells', [['一二三'], ['四'], ['五六七'], ['x']], { '1:0': true, '2:0': true }, [['一二三四'], ['五六七'], ['x'], ['']], { '1:0': true }],
  ])('%s', (_name, rows, cellFlow, expectedRows, expectedFlow) => {
    const done = pullUp(table(rows.length, 1, [], { rows, cellFlow }), 0, 0, four)!
    expect(done.rows).toEqual(expectedRows)
    expect(done.cellFlow).toEqual(expectedFlow)
  })

  it('leaves a full cell, a cell without continuation below and rich cells alone', () => {
    expect(pullUp(table(2, 1, [], { rows: [['一二三四'], ['五']], cellFlow: { '1:0': true } }), 0, 0, four)).toBeUndefined()
    expect(pullUp(table(2, 1, [], { rows: [['一'], ['五']] }), 0, 0, four)).toBeUndefined()
    expect(pullUp(table(2, 1, [], { rows: [['一'], ['<b>五</b>']], cellFlow: { '1:0': true } }), 0, 0, four)).toBeUndefined()
  })
})

describe('Enter in a flowing cell', () => {
  it('moves what follows the caret into a new continuation row and the caret to its start', () => {
    const done = splitAtCaret(table(3, 1, [], { rows: [['一二三'], ['x'], ['']] }), 0, 0, 1, four)!
    expect(done.patch!.rows).toEqual([['一'], ['二三'], ['x']])
    expect(done.patch!.cellFlow).toEqual({ '1:0': true })
    expect(done.caret).toEqual({ row: 1, offset: 0 })
  })

  it('puts the rest in front of a continuation cell, splitting again where it overflows', () => {
    const done = splitAtCaret(table(3, 1, [], { rows: [['一二三'], ['四五六'], ['']], cellFlow: { '1:0': true } }), 0, 0, 1, four)!
    expect(done.patch!.rows).toEqual([['一'], ['二三四五'], ['六']])
  })

  it('at the end only moves the caret into an existing continuation row, else opens one', () => {
    const flowing = table(2, 1, [], { rows: [['一'], ['二']], cellFlow: { '1:0': true } })
    expect(splitAtCaret(flowing, 0, 0, 1, four)).toEqual({ patch: null, caret: { row: 1, offset: 0 } })
    const plain = splitAtCaret(table(3, 1, [], { rows: [['一'], ['二'], ['']] }), 0, 0, 1, four)!
    expect(plain.patch!.rows).toEqual([['一'], [''], ['二']])
  })

  it('is ignored in the last row and in a merged cell', () => {
    expect(splitAtCaret(table(2, 1, [], { rows: [['一'], ['二三']] }), 1, 0, 1, four)).toBeUndefined()
    expect(splitAtCaret(table(2, 2, [{ r: 0, c: 0, rowSpan: 1, colSpan: 2 }]), 0, 0, 1, four)).toBeUndefined()
  })
})

describe('the flow pass', () => {
  const byColumn = (at: OverflowAt) => () => at
  it('pulls before it pushes, and ends when the table is settled', () => {
    // Column 1 overflows, column 0 has room: the pull in column 0 comes first.
    let t = table(3, 2, [], { rows: [['一', '甲乙丙丁戊'], ['二', ''], ['', '']], cellFlow: { '1:0': true } })
    const first = flowStep(t, byColumn(four))!
    expect(first.rows.map((row) => row[0])).toEqual(['一二', '', ''])
    t = { ...t, ...first }
    const second = flowStep(t, byColumn(four))!
    expect(second.rows.map((row) => row[1])).toEqual(['甲乙丙丁', '戊', ''])
    expect(flowStep({ ...t, ...second }, byColumn(four))).toBeUndefined()
  })

  it('after cells grew narrower, pushes until every cell fits', () => {
    const two: OverflowAt = (text) => (text.length > 2 ? 2 : undefined)
    let t = table(4, 1, [], { rows: [['一二三四'], ['五'], [''], ['']], cellFlow: { '1:0': true } })
    for (let round = 0; round < 40; round++) {
      const step = flowStep(t, byColumn(two))
      if (!step) break
      t = { ...t, ...step }
    }
    expect(t.rows).toEqual([['一二'], ['三四'], ['五'], ['']])
  })
})

describe('measuring a flowing cell', () => {
  const glyph = () => 10
  it.each<[string, string, number, number | undefined]>([
    ['all fits', '一二三', 30, undefined],
    ['the fourth glyph passes the width', '一二三四五', 30, 3],
    ['the first glyph always stays', '一二', 5, undefined],
    ['a leading circled-number marker counts as one glyph', '\\（12）一二', 25, 6],
  ])('%s', (_name, text, usable, expected) => {
    expect(firstOverflow(text, usable, glyph, 10)).toBe(expected)
  })
})
