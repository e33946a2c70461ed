import { afterEach, describe, expect, it, vi } from 'vitest'
import { CELLS_CLIPBOARD_TYPE, cellRangeContents, copiedCells, copiedCellsVersion, copyCells, hasCopiedCells } from '../../src/table'

class FakeItem {
  constructor(readonly parts: Record<string, Blob>) {}
}

async function texts(item: FakeItem): Promise<Record<string, string>> {
  const out: Record<string, string> = {}
  for (const [type, blob] of Object.entries(item.parts)) out[type] = await blob.text()
  return out
}

function fakeClipboard(refuseCustomType: boolean, refuseAll = false) {
  const written: FakeItem[] = []
  const write = vi.fn(async (items: FakeItem[]) => {
    if (refuseAll || (refuseCustomType && CELLS_CLIPBOARD_TYPE in items[0].parts)) throw new Error('type not supported')
    written.push(...items)
  })
  vi.stubGlobal('ClipboardItem', FakeItem)
  vi.stubGlobal('navigator', { clipboard: { write } })
  return { written, write }
}

afterEach(() => {
  vi.unstubAllGlobals()
})

describe('cell clipboard', () => {
  it('writes plain text, an escaped HTML table and the cells as JSON', async () => {
    const { written } = fakeClipboard(false)
    const cells = [['<b>粗</b>体', 'a < b & c'], ['line<br>two', '']]
    await copyCells(cells)
    expect(written).toHaveLength(1)
    expect(await texts(written[0])).toEqual({
      'text/plain': '粗体\ta < b & c\nline\ntwo\t',
      'text/html': '<table><tr><td><b>粗</b>体</td><td>a &lt; b &amp; c</td></tr><tr><td>line<br>two</td><td></td></tr></table>',
      [CELLS_CLIPBOARD_TYPE]: JSON.stringify(cells),
    })
  })

  it('writes again without the custom type when the engine refuses it, and ignores a second failure', async () => {
    const first = fakeClipboard(true)
    await copyCells([['x']])
    expect(first.write).toHaveBeenCalledTimes(2)
    expect(Object.keys(first.written[0].parts)).toEqual(['text/plain', 'text/html'])
    const second = fakeClipboard(true, true)
    await expect(copyCells([['y']])).resolves.toBeUndefined()
    expect(second.write).toHaveBeenCalledTimes(2)
    expect(copiedCells()).toEqual([['y']])
  })

  it('keeps a private copy and counts the copies', async () => {
    vi.stubGlobal('navigator', {})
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
})
