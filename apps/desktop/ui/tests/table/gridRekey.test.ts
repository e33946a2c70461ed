import { describe, expect, it } from 'vitest'
import { insertCellMapCopy, mergesAfterDelete, mergesAfterInsert, shiftCellMap, splitMergesAtLine } from '../../src/table'

describe('per-cell maps', () => {
  const map = { '0:1': 'a', '2:0:b': 'b', '3:3': 'c', odd: 'kept' }

  it('moves entries at or after an insertion on', () => {
    expect(shiftCellMap(map, 'row', 2, 2, 'insert')).toEqual({ '0:1': 'a', '4:0:b': 'b', '5:3': 'c', odd: 'kept' })
    expect(shiftCellMap(map, 'col', 1, 1, 'insert')).toEqual({ '0:2': 'a', '2:0:b': 'b', '3:4': 'c', odd: 'kept' })
  })

  it('drops deleted entries, moves later ones back and gives null when nothing is left', () => {
    expect(shiftCellMap(map, 'row', 1, 2, 'delete')).toEqual({ '0:1': 'a', '1:3': 'c', odd: 'kept' })
    expect(shiftCellMap({ '1:1': 1 }, 'col', 1, 1, 'delete')).toBeNull()
    expect(shiftCellMap(null, 'row', 0, 1, 'insert')).toBeNull()
  })

  it('copies the entries of the row that was at the insertion into the new rows', () => {
    const styles = { '1:0': { bold: true }, '1:2:t': 0.5, '0:0': { italic: true } }
    const out = insertCellMapCopy(styles, 'row', 1, 2)!
    expect(out).toEqual({
      '0:0': { italic: true }, '1:0': { bold: true }, '2:0': { bold: true }, '3:0': { bold: true },
      '1:2:t': 0.5, '2:2:t': 0.5, '3:2:t': 0.5,
    })
    expect(out['1:0']).not.toBe(styles['1:0'])
    expect(styles).toEqual({ '1:0': { bold: true }, '1:2:t': 0.5, '0:0': { italic: true } })
  })
})

describe('merges', () => {
  const merge = { r: 1, c: 0, rowSpan: 3, colSpan: 2 }

  it('grows a merge over an inserted row and moves later merges on', () => {
    expect(mergesAfterInsert([merge], 'row', 2, 1)).toEqual([{ r: 1, c: 0, rowSpan: 4, colSpan: 2 }])
    expect(mergesAfterInsert([merge], 'row', 1, 2)).toEqual([{ r: 3, c: 0, rowSpan: 3, colSpan: 2 }])
    expect(mergesAfterInsert([merge], 'row', 4, 1)).toEqual([merge])
  })

  it('drops merges that overlap deleted rows and moves later ones back', () => {
    expect(mergesAfterDelete([merge], 'row', 2, 1)).toEqual([])
    expect(mergesAfterDelete([merge], 'row', 0, 1)).toEqual([{ r: 0, c: 0, rowSpan: 3, colSpan: 2 }])
    expect(mergesAfterDelete([merge], 'col', 2, 3)).toEqual([merge])
  })

  it('cuts merges a line crosses within the range into merges on both sides', () => {
    const merges = [merge, { r: 0, c: 3, rowSpan: 3, colSpan: 1 }]
    expect(splitMergesAtLine(merges, 'h', 2, 0, 0)).toEqual([
      { r: 1, c: 0, rowSpan: 1, colSpan: 2 }, { r: 2, c: 0, rowSpan: 2, colSpan: 2 }, { r: 0, c: 3, rowSpan: 3, colSpan: 1 },
    ])
    // Parts of a single cell are dropped.
    expect(splitMergesAtLine([{ r: 0, c: 0, rowSpan: 2, colSpan: 1 }], 'h', 1, 0, 0)).toEqual([])
    expect(splitMergesAtLine(merges, 'h', 2, 2, 2)).toBeUndefined()
    expect(splitMergesAtLine(merges, 'v', 1, 0, 5)).toEqual([
      { r: 1, c: 0, rowSpan: 3, colSpan: 1 }, { r: 1, c: 1, rowSpan: 3, colSpan: 1 }, { r: 0, c: 3, rowSpan: 3, colSpan: 1 },
    ])
  })
})
