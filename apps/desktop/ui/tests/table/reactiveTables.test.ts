import { describe, expect, it } from 'vitest'
import { reactive } from 'vue'
import { drawDivider, insertRows, normaliseGrid, type TableLike } from '../../src/table'
import { table } from './fixtures'

// The open table view hands the grid operations the block as the editor's document holds it: a
// reactive proxy whose cell maps are proxies too. Structured cloning refuses proxies, so an
// operation that copied the maps that way threw, and leaving a table with a named cell never
// closed its grid.
describe('grid operations on a table held in a reactive document', () => {
  // Columns 1 and 2 are joined in both rows, so tidying the grid has a line to drop.
  const held = (): TableLike =>
    reactive(table(2, 4, [{ r: 0, c: 1, rowSpan: 1, colSpan: 2 }, { r: 1, c: 1, rowSpan: 1, colSpan: 2 }], {
      cellNames: { '0:0': '源格' },
      cellTextStyles: { '1:3': { bold: true, fontSize: 12 } },
      cellBorders: { '0:0': 0.5 },
      cellFills: { '1:0': '#ffeecc' },
      cellFlow: { '0:3': true },
    })) as TableLike

  const cases: [string, (t: TableLike) => { cellNames: Record<string, string> | null; cellTextStyles: Record<string, { bold?: boolean }> | null } | undefined][] = [
    ['leaving the table (tidying its grid)', (t) => normaliseGrid(t)?.patch],
    ['inserting a row', (t) => insertRows(t as never, 0) as never],
    ['drawing a line inside a column', (t) => drawDivider(t, { orient: 'v', band: 0, from: 0, to: 1, keep: 5, rest: 5 })],
  ]
  it.each(cases)('%s works and changes only its own copies of the cell maps', (_, run) => {
    const source = held()
    const patch = run(source)
    expect(patch).toBeTruthy()
    expect(Object.values(patch!.cellNames ?? {})).toEqual(['源格'])
    const style = Object.values(patch!.cellTextStyles ?? {})[0]
    expect(style).toEqual({ bold: true, fontSize: 12 })
    style.bold = false
    expect(source.cellTextStyles!['1:3'].bold).toBe(true)
  })
})
