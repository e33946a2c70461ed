// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { createApp, h, nextTick, ref } from 'vue'
import TableBlock from '../../src/canvas/blocks/TableBlock.vue'
import { visibleCellText } from '../../src/canvas/blocks/table/cellText'
import { dataChipHtml, ownFieldServices, setFieldMap, type DataField } from '../../src/fields'
import { normaliseBlock } from '../../src/model/blockNormalise'
import type { BlockRecord } from '../../src/model/types'

afterEach(() => {
  document.body.innerHTML = ''
  setFieldMap([])
})

/** A 1 by 2 table in the live view; patches are applied to the block as the editor would. */
function mount(fields: Record<string, unknown>) {
  const patches: Partial<BlockRecord>[] = []
  const block = ref(normaliseBlock({ id: 't', kind: 'table', x: 0, y: 0, w: 60, h: 10, rows: [['', '']], colWidths: [30, 30], ...fields }) as BlockRecord)
  const host = document.createElement('div')
  document.body.appendChild(host)
  createApp({
    render: () =>
      h(TableBlock, {
        block: block.value,
        scale: 1,
        w: 60,
        h: 10,
        onPatch: (p: Partial<BlockRecord>) => {
          patches.push(p)
          block.value = { ...block.value, ...p }
        },
      }),
  }).mount(host)
  const cell = (c: number) => host.querySelector(`[data-cell="0:${c}"] .table-cell-text`) as HTMLElement
  return { patches, block, cell }
}

const type = (el: HTMLElement, html: string) => {
  el.innerHTML = html
  el.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText' }))
}

describe('what a typed cell stores, by fill kind', () => {
  it.each<[string, Record<string, unknown>, string, string]>([
    ['a number keeps digits, the leading minus and the first point', { fill: true, fillType: 'number' }, '-12a.3.4', '-12.34'],
    ['a date keeps digits and its separators', { fill: true, fillType: 'date' }, '2024年5月 /06', '20245/06'],
    ['text is trimmed, its line breaks kept', { fill: true, fillType: 'text' }, ' 第一行<br>第二行 ', '第一行\n第二行'],
    ['text with mark-up characters is escaped into a span', { fill: true, fillType: 'text' }, 'a&lt;b', '<span>a&lt;b</span>'],
    ["a cell's own kind wins over the table's", { fill: true, fillType: 'text', fillCellTypes: { '0:0': { type: 'number' } } }, '面积 3.5', '3.5'],
    ['rich keeps the mark-up', { fill: true, fillType: 'rich' }, '<b>粗</b>', '<b>粗</b>'],
  ])('%s', async (_name, fields, typed, stored) => {
    const { patches, cell } = mount(fields)
    await nextTick()
    type(cell(0), typed)
    expect(patches.at(-1)?.rows?.[0][0]).toBe(stored)
  })

  it('reads line breaks and block boundaries of the element as line feeds', () => {
    const el = document.createElement('div')
    el.innerHTML = '一<br>二<div>三</div>&nbsp;四'
    expect(visibleCellText(el)).toBe('一\n二\n三 四')
  })
})

describe('data chips in cells', () => {
  const fields: DataField[] = [
    { ref: 'self::材料', name: '材料', value: '45钢' },
    { ref: 'self::件号', name: '件号', value: 'A-7' },
  ]

  it('follow a change of the data fields, all changed cells in one patch', async () => {
    setFieldMap(fields)
    const chip = dataChipHtml('self::材料', '45钢')
    const { patches, cell } = mount({ rows: [[`材料：${chip}`, chip]] })
    await nextTick()
    setFieldMap([{ ...fields[0], value: '40Cr' }, fields[1]])
    await nextTick()
    expect(patches).toHaveLength(1)
    expect(patches[0].rows).toEqual([[`材料：${dataChipHtml('self::材料', '40Cr')}`, dataChipHtml('self::材料', '40Cr')]])
    expect(cell(1).textContent).toBe('40Cr')
  })

  it('a double-click on a chip picks another field for it, offering the current one', async () => {
    setFieldMap(fields)
    const asked: unknown[] = []
    const release = ownFieldServices({
      pickDataField: async (scope) => {
        asked.push(scope)
        return fields[1]
      },
      setAttributeValue: () => false,
    })
    try {
      const { patches, cell } = mount({ rows: [[dataChipHtml('self::材料', '45钢', '', 'char:2'), '']] })
      await nextTick()
      cell(0).querySelector('.quon-data')!.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }))
      await new Promise((r) => setTimeout(r, 0))
      expect(asked).toEqual([{ selected: 'self::材料', fn: 'char:2' }])
      expect(patches.at(-1)?.rows?.[0][0]).toBe(dataChipHtml('self::件号', 'A-7'))
    } finally {
      release()
    }
  })

  it('a locked table opens no picker', async () => {
    let asked = 0
    const release = ownFieldServices({ pickDataField: async () => (asked++, null), setAttributeValue: () => false })
    try {
      const { cell } = mount({ locked: true, rows: [[dataChipHtml('self::材料', '45钢'), '']] })
      await nextTick()
      cell(0).querySelector('.quon-data')!.dispatchEvent(new MouseEvent('dblclick', { bubbles: true }))
      await nextTick()
      expect(asked).toBe(0)
    } finally {
      release()
    }
  })
})

describe('patterns and wave dividers in the live view', () => {
  it('draws a cell pattern in the fill colour over white, with the painter\'s spacing', async () => {
    const { cell } = mount({ borderWidth: 0, cellFills: { '0:1': '#c00000' }, cellPatterns: { '0:1': 'h' } })
    await nextTick()
    const box = cell(1).parentElement!
    expect(box.style.background).toMatch(/#ffffff|rgb\(255, 255, 255\)/)
    const lines = Array.from(box.querySelectorAll('svg.cell-pattern polyline'))
    // 10 mm high at 96 / 25.4 px per mm, one line every 1.5 mm.
    expect(lines.length).toBe(Math.ceil((10 * 96) / 25.4 / ((1.5 * 96) / 25.4)) - 1)
    expect(new Set(lines.map((l) => l.getAttribute('stroke')))).toEqual(new Set(['#c00000']))
    expect(cell(0).parentElement!.querySelector('svg')).toBeNull()
  })

  it('draws a "wave" divider as a wavy stroke instead of a solid border', async () => {
    const { cell } = mount({ borderWidth: 0.3, dividerStyles: { 'v:0': { style: 'wave', color: '#0050b3' } } })
    await nextTick()
    const grid = cell(0).closest('.table-grid')!
    expect(grid.querySelectorAll('.table-divider')).toHaveLength(0)
    const wave = grid.querySelector('svg.table-wave-dividers polyline')!
    expect(wave.getAttribute('stroke')).toBe('#0050b3')
    const xs = wave.getAttribute('points')!.split(' ').map((p) => Number(p.split(',')[0]))
    expect(Math.max(...xs) - Math.min(...xs)).toBeGreaterThan(1)
  })
})

describe('text flow in the live view', () => {
  // Without a canvas to measure with, every text fits its cell: a pull takes all of the text below.
  const flowing = () => ({ textFlow: true, rows: [['一二'], ['三'], ['']], colWidths: [60], cellFlow: { '1:0': true } })
  const cellAt = (r: number) => document.querySelector(`[data-cell="${r}:0"] .table-cell-text`) as HTMLElement

  it.each([
    ['a deletion the web view reports', 'deleteContentBackward'],
    ['a deletion without an input type', ''],
  ])('%s pulls the text below back up and removes the emptied continuation row', async (_name, inputType) => {
    const { patches } = mount(flowing())
    await nextTick()
    cellAt(0).textContent = '一'
    cellAt(0).dispatchEvent(new InputEvent('input', { bubbles: true, inputType }))
    expect(patches).toHaveLength(1)
    expect(patches[0].rows).toEqual([['一三'], [''], ['']])
    expect(patches[0].cellFlow).toBeNull()
  })

  it('emptying a continuation cell removes its row and puts the caret at the end of the cell above', async () => {
    const { patches } = mount(flowing())
    await nextTick()
    cellAt(1).textContent = ''
    cellAt(1).dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'deleteContentBackward' }))
    expect(patches[0].rows).toEqual([['一二'], [''], ['']])
    await nextTick()
    await nextTick()
    expect(document.activeElement).toBe(cellAt(0))
  })
})
