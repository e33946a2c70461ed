// The table panel's own fields: the table data it may be fed by, blank rows and row height.
import { describe, expect, it } from 'vitest'
import { normaliseBlock } from '../../src/model/blockNormalise'
import type { BlockRecord } from '../../src/model/types'
import { allRowSpacersPatch, everyRowSpaced, tableDataChoices, tableRowHeightPatch } from '../../src/props/tablePanelRules'
import type { DocAttrDef } from '../../src/docattrs/attrDefinitions'

const value = (name: string, type: string) => ({ name, type, value: '', source: '' })
const def = (name: string, type: string) => ({ name, type, options: [], multiple: false, preset: '', editable: true, required: false }) as DocAttrDef
const table = (extra: Record<string, unknown> = {}) =>
  normaliseBlock({ id: 't', kind: 'table', layout: 'float', x: 0, y: 0, w: 60, h: 30, rows: [['a'], ['b']], colWidths: [60], ...extra }) as BlockRecord

describe('table data names', () => {
  it('own values, then the document\'s, then the definitions; table types only, each trimmed name once', () => {
    const t = table({ props: [value(' 工序 ', 'table'), value('备注', 'text')] })
    const choices = tableDataChoices(t, [value('工序', 'json'), value('清单', 'table')], [def('清单', 'table'), def('更改记录', 'table'), def('日期', 'date')])
    expect(choices).toEqual([
      { value: '工序', label: '工序' },
      { value: '清单', label: '清单（文档）' },
      { value: '更改记录', label: '更改记录（文档属性）' },
    ])
  })
})

describe('blank rows under data rows', () => {
  it('are on only when every row has its flag; ticking sets all, unticking clears', () => {
    expect([everyRowSpaced(table({ rowSpacers: [true, true] })), everyRowSpaced(table({ rowSpacers: [true] }))]).toEqual([true, false])
    expect([allRowSpacersPatch(table(), true), allRowSpacersPatch(table(), false)]).toEqual([{ rowSpacers: [true, true] }, { rowSpacers: null }])
  })
})

describe('the uniform row height', () => {
  it.each([['8.25', 8.3], ['', 0], ['500', 100], ['-2', 0]])('%s writes %s and drops the row heights', (text, h) => {
    expect(tableRowHeightPatch(text)).toEqual({ rowHeight: h, rowHeights: null })
  })
})
