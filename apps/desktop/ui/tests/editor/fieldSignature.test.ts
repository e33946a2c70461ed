import { describe, expect, it } from 'vitest'
import { bindablesSignature } from '../../src/editor/data/fieldSignature'
import { buildFieldTree } from '../../src/fieldtree'
import { normaliseDocument } from '../../src/model/documentNormalise'
import type { BlockRecord, DocumentRecord } from '../../src/model/types'

// A changed fingerprint publishes the bind registry again and lays every page out a second time, so
// it must change only when a bind entry leads elsewhere: another key or path, or another block
// object. A bound copy keeps its own box, place and lock, and reads what it shows from the (reactive)
// source block itself, so a source moved, resized, locked or typed into keeps the fingerprint.
describe('the fingerprint of the bindable blocks', () => {
  const documentWithSource = (): DocumentRecord =>
    normaliseDocument({
      title: 'T',
      pages: [{ id: 'S', blocks: [{ id: 'src', kind: 'table', layout: 'float', x: 20, y: 30, w: 60, h: 20, rows: [['a', 'b']], colWidths: [30, 30], name: '源表' }] }],
    })
  const sourceOf = (doc: DocumentRecord) => doc.pages[0].blocks[0] as BlockRecord
  const print = (doc: DocumentRecord) => bindablesSignature([buildFieldTree(doc, 'self', '本文档', { pageNoOf: null })])
  const cases: [string, (doc: DocumentRecord) => void, 'same' | 'changed'][] = [
    ['moved', (d) => Object.assign(sourceOf(d), { x: 25, y: 80 }), 'same'],
    ['resized', (d) => Object.assign(sourceOf(d), { w: 90, h: 35 }), 'same'],
    ['rotated and locked', (d) => Object.assign(sourceOf(d), { rotation: 90, locked: true }), 'same'],
    ['a cell typed into', (d) => (sourceOf(d).rows![0][1] = 'c'), 'same'],
    ['renamed', (d) => (sourceOf(d).name = '新表'), 'changed'],
    ['replaced by a copy of itself', (d) => (d.pages[0].blocks[0] = { ...sourceOf(d) }), 'changed'],
  ]
  it.each(cases)('a source %s gives the %s fingerprint', (_, change, expected) => {
    const doc = documentWithSource()
    const before = print(doc)
    change(doc)
    expect(print(doc) === before ? 'same' : 'changed').toBe(expected)
  })
})
