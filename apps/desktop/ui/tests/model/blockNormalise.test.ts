// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { createBlock, normaliseAttributeValues, normaliseBlock } from '../../src/model'

function norm(fields: Record<string, unknown>) {
  return normaliseBlock({ ...fields })
}

describe('normaliseBlock: common keys', () => {
  it('gives an empty record every default', () => {
    const b = norm({})
    expect(b).toMatchObject({
      id: '', kind: 'text', name: '', text: '', props: [], layout: 'flow', x: 0, y: 0, w: 0, h: 0,
      align: 'left', valign: 'top', cellAlign: '', fontScaleX: 0, fontScaleY: 0, padding: 0,
      outlineLevel: 0, fixedHeight: false, parentId: null, bind: '', jsonData: '',
      borderRadius: 0, shapeStrokeWidth: 0, outerBorderWidth: 0, fillType: null,
      rowHeights: null, rowSpacers: null, cellFlow: null, cellFills: null, cellBorders: null,
    })
    expect(b).not.toHaveProperty('styleId')
    expect(b).not.toHaveProperty('rotation')
    expect(b).not.toHaveProperty('shapeAdjustment')
  })

  it('refuses a block that is not a record', () => {
    expect(() => normaliseBlock(null)).toThrow(/图块数据无效/)
  })

  it.each([
    ['layout "float" stays', { layout: 'float' }, { layout: 'float' }],
    ['any other layout becomes flow', { layout: 'absolute' }, { layout: 'flow' }],
    ['a group always gets the zero box', { kind: 'group', x: 5, y: 6, w: 7, h: 8 }, { x: 0, y: 0, w: 0, h: 0 }],
    ['box keys become finite numbers', { x: 'NaN', y: Infinity, w: '12.5', h: null }, { x: 0, y: 0, w: 12.5, h: 0 }],
    ['rotation is read from a numeric text', { rotation: '90' }, { rotation: 90 }],
    ['padding absent means 0 for stored blocks', {}, { padding: 0 }],
    ['padding that is not a number becomes 0', { padding: '3' }, { padding: 0 }],
    ['padding kept', { padding: 2.5 }, { padding: 2.5 }],
    ['non-negative keys', { borderRadius: -2, shapeStrokeWidth: '0.5', outerBorderWidth: 'x' }, { borderRadius: 0, shapeStrokeWidth: 0.5, outerBorderWidth: 0 }],
    ['outline level clamped', { outlineLevel: 9 }, { outlineLevel: 4 }],
    ['negative outline level', { outlineLevel: -1 }, { outlineLevel: 0 }],
    ['align and valign fall back', { align: '', valign: 'sideways' }, { align: 'left', valign: 'top' }],
    ['cell align kept when valid', { cellAlign: 'center' }, { cellAlign: 'center' }],
    ['parentId empty becomes null', { parentId: '' }, { parentId: null }],
    ['fixedHeight only when true', { fixedHeight: 'yes' }, { fixedHeight: false }],
    ['texts coerced', { id: 5, color: null, bind: ['x'] }, { id: '', color: '', bind: '' }],
    ['fill type outside the five becomes null', { fillType: 'image' }, { fillType: null }],
    ['fill type kept', { fillType: 'date' }, { fillType: 'date' }],
  ])('%s', (_name, input, expected) => {
    expect(norm(input)).toMatchObject(expected)
  })

  it.each([
    ['rotation that is not a number', { rotation: 'left' }, 'rotation'],
    ['font size that is not a positive number', { fontSize: 0 }, 'fontSize'],
    ['empty style id', { styleId: '' }, 'styleId'],
    ['shape adjustment that is not finite', { shapeAdjustment: Number.NaN }, 'shapeAdjustment'],
    ['fillAllowEmpty unless false', { fillAllowEmpty: true }, 'fillAllowEmpty'],
    ['allowPlace unless a boolean', { allowPlace: 1 }, 'allowPlace'],
    ['textFlow unless exactly true', { textFlow: 1 }, 'textFlow'],
  ])('removes %s', (_name, input, key) => {
    expect(norm(input)).not.toHaveProperty(key)
  })

  it.each([
    [1.0004, 0],
    [3, 2],
    [0.333, 0.5],
    [1.234, 1.23],
    ['1.5', 0],
    [-1, 0],
  ])('font scale %s is stored as %s', (input, expected) => {
    expect(norm({ fontScaleX: input, fontScaleY: input })).toMatchObject({ fontScaleX: expected, fontScaleY: expected })
  })

  it('makes the kind records hold texts', () => {
    const b = norm({
      drawing: { md5: 5, name: null, imageMd5: 'abc', quality: 'high', window: [0, 0, 10, 10] },
      image: { md5: 'f00', crop: [0, 0, 1, 1] },
      ref: { key: 7 },
    })
    expect(b.drawing).toEqual({ md5: '', name: '', imageMd5: 'abc', quality: 0, window: [0, 0, 10, 10] })
    expect(b.image).toEqual({ md5: 'f00', name: '', crop: [0, 0, 1, 1] })
    expect(b.ref).toEqual({ kind: 'var', key: '' })
    expect(norm({ drawing: 'x' }).drawing).toBeNull()
  })
})

describe('normaliseBlock: table keys', () => {
  const grid3 = [['a', 'b', 'c'], ['d', 'e', 'f'], ['g', 'h', 'i']]

  it('makes every row a list of texts', () => {
    expect(norm({ kind: 'table', rows: [['a', 5, null], 'bad', []] }).rows).toEqual([['a', '5', ''], [], []])
    expect(norm({ kind: 'table' }).rows).toEqual([])
  })

  it('makes column widths non-negative numbers', () => {
    expect(norm({ kind: 'table', rows: grid3, colWidths: [20, '30.5', 'wide', -4] }).colWidths).toEqual([20, 30.5, 0, 0])
  })

  it.each([
    [[5, 0], null],
    [[0, 0, 0], null],
    [[5.26, 0, 7], [5.3, 0, 7]],
    [[5, -2, 7, 9], [5, 0, 7]],
    ['tall', null],
  ])('row heights %j for three rows become %j', (input, expected) => {
    expect(norm({ kind: 'table', rows: grid3, rowHeights: input }).rowHeights).toEqual(expected)
  })

  it.each([
    [[true, 1, false], [true, false, false]],
    [[false, false, false], null],
    [[true], null],
  ])('row spacers %j become %j', (input, expected) => {
    expect(norm({ kind: 'table', rows: grid3, rowSpacers: input }).rowSpacers).toEqual(expected)
  })

  it.each([
    [{ r: 1, c: 1, rowSpan: 3, colSpan: 5 }, [{ r: 1, c: 1, rowSpan: 2, colSpan: 2 }]],
    [{ r: 0, c: 0, rowSpan: 1, colSpan: 1 }, []],
    [{ r: 3, c: 0, rowSpan: 2, colSpan: 2 }, []],
    [{ r: -1, c: '1', rowSpan: '2', colSpan: 0 }, [{ r: 0, c: 1, rowSpan: 2, colSpan: 1 }]],
    [{ r: 2, c: 2, rowSpan: 4, colSpan: 1 }, []],
  ])('merge %j in a 3 x 3 grid becomes %j', (merge, expected) => {
    expect(norm({ kind: 'table', rows: grid3, merges: [merge] }).merges).toEqual(expected)
  })

  it('drops every merge of an empty grid', () => {
    expect(norm({ kind: 'table', rows: [], merges: [{ r: 0, c: 0, rowSpan: 2, colSpan: 2 }] }).merges).toEqual([])
  })

  it('keeps only well-formed cell map entries', () => {
    const b = norm({
      kind: 'table',
      rows: grid3,
      cellFlow: { '0:1': true, '1:1': 'yes', 'a:b': true },
      cellFills: { '0:0': '#ff0', '0:1': '  ', '1:0': 3 },
      cellBorders: { '1:2:t': '0.256', '1:2:x': 1, '0:0:b': -1, '0:0': 2 },
      cellNames: { '0:0': ' 零件号 ', '0:1': '', '2-2': 'x' },
      cellPatterns: { anything: 'dot' },
    })
    expect(b.cellFlow).toEqual({ '0:1': true })
    expect(b.cellFills).toEqual({ '0:0': '#ff0' })
    expect(b.cellBorders).toEqual({ '1:2:t': 0.26, '0:0:b': 0 })
    expect(b.cellNames).toEqual({ '0:0': '零件号' })
    expect(b.cellPatterns).toEqual({ anything: 'dot' })
    expect(norm({ kind: 'table', cellFlow: { 'x': true }, cellPatterns: 'dot' })).toMatchObject({ cellFlow: null, cellPatterns: null })
  })

  it('rebuilds divider styles', () => {
    const b = norm({
      dividerStyles: {
        'v:1': { width: 0.456, style: 'dashed', color: '#f00', extra: 1 },
        'h:2:0-3': { width: 0, style: '', color: '' },
        'h:3:1-2': { color: 'red' },
        'x:1': { width: 1 },
        'v:4': 'thick',
      },
    })
    expect(b.dividerStyles).toEqual({ 'v:1': { width: 0.46, style: 'dashed', color: '#f00' }, 'h:3:1-2': { color: 'red' } })
  })

  it('rebuilds cell text styles', () => {
    const b = norm({
      cellTextStyles: {
        '0:0': { fontFamily: 'SimHei', fontSize: 12, bold: true, italic: 'yes', fontScaleX: 3, fontScaleY: 1, align: 'justify', autoFit: true, autoWrap: true, extra: 1 },
        '0:1': { bold: false, fontSize: -3 },
        '0:2': 'bold',
      },
    })
    expect(b.cellTextStyles).toEqual({
      '0:0': { fontFamily: 'SimHei', fontSize: 12, bold: true, fontScaleX: 2, fontScaleY: 1, autoFit: true },
    })
  })

  it('rebuilds fill cell rules', () => {
    const b = norm({
      fillCellTypes: {
        '1:1': { type: 'number', allowEmpty: false, allowPlace: 'yes', note: 'x' },
        '1:2': { type: 'picture' },
        bad: { type: 'text' },
      },
    })
    expect(b.fillCellTypes).toEqual({ '1:1': { type: 'number', allowEmpty: false } })
  })
})

describe('normaliseAttributeValues', () => {
  it('rebuilds each entry with only its known members', () => {
    expect(
      normaliseAttributeValues([
        { name: '材料', type: '', value: 3, editable: false },
        { name: '表面', type: 'option', value: 'A', source: 'self::x', options: ['A', '', 5], multiple: 1 },
        { name: '空选项', options: ['', ''] },
        'garbage',
      ]),
    ).toEqual([
      { name: '材料', type: 'text', value: '', source: '' },
      { name: '表面', type: 'option', value: 'A', source: 'self::x', options: ['A', '5'], multiple: true },
      { name: '空选项', type: 'text', value: '', source: '' },
    ])
    expect(normaliseAttributeValues(undefined)).toEqual([])
  })
})

describe('createBlock', () => {
  it('makes a floating block with an id and an explicit padding of 1', () => {
    const b = createBlock('text', { x: 10, text: '新文字' })
    expect(b).toMatchObject({ kind: 'text', layout: 'float', padding: 1, x: 10, text: '新文字' })
    expect(b.id).toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/)
    expect(createBlock('text').id).not.toBe(b.id)
  })

  it('keeps its padding through a save and a reload', () => {
    const saved = JSON.parse(JSON.stringify(createBlock('text')))
    expect(normaliseBlock(saved).padding).toBe(1)
  })
})
