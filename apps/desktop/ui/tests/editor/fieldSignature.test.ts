import { describe, expect, it } from 'vitest'
import { bindablesSignature } from '../../src/editor/data/fieldSignature'
import type { BlockRecord } from '../../src/model/types'

// A changed fingerprint lays every page out again, so it must change with what bound blocks show
// of their sources, and only with that: a bound copy keeps its own box, place and lock.
describe('the fingerprint of the bindable blocks', () => {
  const source = (): BlockRecord =>
    ({ id: 'src', kind: 'table', layout: 'float', x: 20, y: 30, w: 60, h: 20, rotation: 0, locked: false, rows: [['a', 'b']], colWidths: [30, 30], name: '源表' }) as BlockRecord
  const print = (block: BlockRecord) => bindablesSignature([{ key: 'self::src', path: '本文档 / 第一节 / 源表', block }])
  const cases: [string, (b: BlockRecord) => void, 'same' | 'changed'][] = [
    ['moved', (b) => Object.assign(b, { x: 25, y: 80 }), 'same'],
    ['resized', (b) => Object.assign(b, { w: 90, h: 35 }), 'same'],
    ['rotated and locked', (b) => Object.assign(b, { rotation: 90, locked: true }), 'same'],
    ['a cell typed into', (b) => (b.rows![0][1] = 'c'), 'changed'],
    ['a column widened', (b) => (b.colWidths = [40, 20]), 'changed'],
    ['bound on to another block', (b) => (b.bind = 'self::other'), 'changed'],
    ['renamed', (b) => (b.name = '新表'), 'changed'],
  ]
  it.each(cases)('a source %s gives the %s fingerprint', (_, change, expected) => {
    const before = print(source())
    const block = source()
    change(block)
    expect(print(block) === before ? 'same' : 'changed').toBe(expected)
  })
})
