import { afterEach, describe, expect, it, vi } from 'vitest'
import { setSystemClipboard, type ClipItem } from '../../src/editor/clipboard/systemClipboard'
import { CELLS_CLIPBOARD_TYPE, cellRangeContents, copiedCells, copiedCellsVersion, copyCells, hasCopiedCells } from '../../src/table'
import { followSystemCells } from '../../src/table/cellClipboard'

/** A system clipboard in memory that may refuse the custom type or every write. */
function fakeClipboard(refuseCustomType: boolean, refuseAll = false) {
  const written: ClipItem[] = []
  const write = vi.fn(async (item: ClipItem) => {
    if (refuseAll || (refuseCustomType && CELLS_CLIPBOARD_TYPE in item)) throw new Error('type not supported')
    written.push(item)
  })
  setSystemClipboard({ read: async () => written.slice(-1), write })
  return { written, write }
}

afterEach(() => {
  setSystemClipboard(undefined)
})

describe('cell clipboard', () => {
  it('writes plain text, an escaped HTML table and the cells as JSON', async () => {
    const { written } = fakeClipboard(false)
    const cells = [['<b>粗</b>体', 'a < b & c'], ['line<br>two', '']]
    await copyCells(cells)
    expect(written).toHaveLength(1)
    expect(written[0]).toEqual({
      'text/plain': '粗体\ta < b & c\nline\ntwo\t',
      'text/html': '<table><tr><td><b>粗</b>体</td><td>a &lt; b &amp; c</td></tr><tr><td>line<br>two</td><td></td></tr></table>',
      [CELLS_CLIPBOARD_TYPE]: JSON.stringify(cells),
    })
  })

  it('writes again without the custom type when the engine refuses it, and ignores a second failure', async () => {
    const first = fakeClipboard(true)
    await copyCells([['x']])
    expect(first.write).toHaveBeenCalledTimes(2)
    expect(Object.keys(first.written[0])).toEqual(['text/plain', 'text/html'])
    const second = fakeClipboard(true, true)
    await expect(copyCells([['y']])).resolves.toBeUndefined()
    expect(second.write).toHaveBeenCalledTimes(2)
    expect(copiedCells()).toEqual([['y']])
  })

  it('keeps a private copy and counts the copies', async () => {
    setSystemClipboard(null)
    const before = copiedCellsVersion()
    const cells = [['a', 'b']]
    await copyCells(cells)
    cells[0][0] = 'changed'
    const copy = copiedCells()!
    copy[0][1] = 'also changed'
    expect(copiedCells()).toEqual([['a', 'b']])
    expect(hasCopiedCells()).toBe(true)
    expect(copiedCellsVersion()).toBe(before + 1)
    await copyCells([[]])
    expect(hasCopiedCells()).toBe(false)
  })

  it('reads the selected range row by row, clipped to the table', () => {
    const rows = [['a', 'b', 'c'], ['d', 'e', 'f']]
    expect(cellRangeContents(rows, { r1: 1, c1: 2, r2: 0, c2: 1 })).toEqual([['b', 'c'], ['e', 'f']])
    expect(cellRangeContents(rows, { r1: 1, c1: 1, r2: 5, c2: 9 })).toEqual([['e', 'f']])
  })

  it('follows the system clipboard: cells copied elsewhere are kept, other contents clear them, an unreadable one leaves them', async () => {
    setSystemClipboard(null)
    await copyCells([['旧']])
    const state: { items: ClipItem[]; readable: boolean; asked: (string[] | undefined)[] } = { items: [], readable: true, asked: [] }
    setSystemClipboard({
      read: async (types) => {
        state.asked.push(types)
        if (!state.readable) throw new Error('no owner')
        return state.items
      },
      write: async () => {},
    })
    state.items = [{ [CELLS_CLIPBOARD_TYPE]: JSON.stringify([['甲', '乙']]) }]
    await followSystemCells()
    expect(copiedCells()).toEqual([['甲', '乙']])
    expect(state.asked).toEqual([[CELLS_CLIPBOARD_TYPE]])
    state.readable = false
    await followSystemCells()
    expect(copiedCells()).toEqual([['甲', '乙']])
    state.readable = true
    state.items = [{ 'text/plain': '别的程序复制的文字' }]
    await followSystemCells()
    expect(hasCopiedCells()).toBe(false)
  })

  it('a copy made here while the clipboard is read is not undone by the older contents', async () => {
    let answer: (items: ClipItem[]) => void = () => {}
    setSystemClipboard({ read: () => new Promise((resolve) => (answer = resolve)), write: async () => {} })
    const following = followSystemCells()
    await copyCells([['新']])
    answer([{ 'text/plain': '更早的内容' }])
    await following
    expect(copiedCells()).toEqual([['新']])
  })
})
