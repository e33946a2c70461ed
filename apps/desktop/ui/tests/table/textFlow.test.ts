import { describe, expect, it } from 'vitest'
import { pushOverflow, removeContinuationRow, type OverflowAt } from '../../src/table'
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
})
