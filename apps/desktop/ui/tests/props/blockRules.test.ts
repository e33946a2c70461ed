import { describe, expect, it } from 'vitest'
import { normaliseBlock } from '../../src/model/blockNormalise'
import type { BlockRecord } from '../../src/model/types'
import { spacerRowHeight } from '../../src/layout/pagination/tableMetrics'
import {
  borderPreview, borderWidthLabel, currentBorderChoice, heightPatch, shadePatch, shadePresetOf, SHADE_PRESETS, widthPatch,
} from '../../src/props/blockRules'

const block = (raw: Record<string, unknown>) => normaliseBlock({ id: 'b', layout: 'float', x: 0, y: 0, w: 40, h: 20, ...raw }) as BlockRecord

describe('a typed height', () => {
  it('fixes the height of a text block and only sets it on other kinds', () => {
    expect(heightPatch(block({ kind: 'text' }), '25')).toEqual({ h: 25, fixedHeight: true })
    expect(heightPatch(block({ kind: 'image' }), '0')).toEqual({ h: 1 })
  })

  it('scales the ordinary rows of a table and keeps its spacer rows', () => {
    const table = block({ kind: 'table', rows: [['a'], ['b']], colWidths: [40], rowHeights: [10, 30], rowSpacers: [true, false] })
    const patch = heightPatch(table, String(80 + spacerRowHeight(table)))
    expect(patch).toMatchObject({ h: 80 + spacerRowHeight(table), rowHeight: 0 })
    expect(patch.rowHeights).toEqual([20, 60])
  })

  it('a table whose rows add up to nothing loses its row heights', () => {
    expect(heightPatch(block({ kind: 'table', rows: [], colWidths: [] }), '30')).toEqual({ h: 30, rowHeight: 0, rowHeights: null })
  })
})

describe('a typed size keeps a drawing to scale', () => {
  const size = { w: 150, h: 90 }
  it.each<[string, Record<string, unknown>, 'w' | 'h', string, Partial<BlockRecord>]>([
    ['a drawing 20 % wider is 20 % higher', { kind: 'drawing' }, 'w', '180', { w: 180, h: 108 }],
    ['a drawing given a height takes the width that goes with it', { kind: 'drawing' }, 'h', '45', { h: 45, w: 75 }],
    ['a picture with its ratio locked keeps it', { kind: 'image', lockRatio: true }, 'w', '75', { w: 75, h: 45 }],
    ['a picture without the lock takes the width alone', { kind: 'image' }, 'w', '75', { w: 75 }],
    ['a text block takes the width alone', { kind: 'text' }, 'w', '75', { w: 75 }],
  ])('%s', (_name, raw, side, typed, expected) => {
    const b = block(raw)
    expect(side === 'w' ? widthPatch(b, size, typed) : heightPatch(b, typed, size)).toEqual(expected)
  })
})

describe('shading presets', () => {
  it('are the background patterns, in their order', () => {
    expect(SHADE_PRESETS.map((p) => p.key)).toEqual(['none', '', 'dot', 'dotDense', 'diag', 'diag2', 'cross', 'diagDense', 'grid', 'gridDense', 'h', 'v'])
  })

  it.each([
    [{}, 'none'],
    [{ bgColor: '#ff0000' }, ''],
    [{ bgColor: '#ff0000', bgPattern: 'grid' }, 'grid'],
  ])('a block with %j shows %j', (keys, preset) => {
    expect(shadePresetOf(keys)).toBe(preset)
  })

  it.each([
    ['none', {}, { bgPattern: '', bgColor: '' }],
    ['', {}, { bgPattern: '', bgColor: '#d9d9d9' }],
    ['diag', {}, { bgPattern: 'diag', bgColor: '#8c8c8c' }],
    ['diag', { bgColor: '#00ff00' }, { bgPattern: 'diag', bgColor: '#00ff00' }],
    ['', { bgColor: '#00ff00' }, { bgPattern: '', bgColor: '#00ff00' }],
  ])('choosing %j on %j writes %j', (key, keys, patch) => {
    expect(shadePatch(keys, key)).toEqual(patch)
  })
})

describe('the border chooser', () => {
  it('marks the offered width within 0.02 mm of the block width', () => {
    expect([0.27, 0.3, 0, 1.49].map(currentBorderChoice)).toEqual([0.26, null, 0, 1.5])
  })

  it('names the width to two decimals and sizes its preview within bounds', () => {
    expect([0, 0.26, 0.755].map(borderWidthLabel)).toEqual(['无框线', '0.26 mm', '0.76 mm'])
    expect(borderPreview(0.1, 10)).toEqual({ stroke: 0.8, radius: 7 })
    expect(borderPreview(3, 2)).toEqual({ stroke: 4, radius: 2.8 })
  })
})
