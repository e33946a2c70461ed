import { afterEach, describe, expect, it } from 'vitest'
import { bindPath, bindReaches, bindRegistryVersion, register, resolveBound, type BindEntry } from '../../src/binding'
import { normaliseBlock, type BlockRecord } from '../../src/model'

function table(id: string, fields: Partial<BlockRecord> = {}): BlockRecord {
  return normaliseBlock({ id, kind: 'table', rows: [[`${id} 的内容`]], ...fields })
}

function entry(block: BlockRecord, docKey = 'self'): BindEntry {
  return { key: `${docKey}::${block.id}`, path: `第1节 / ${block.id}`, block }
}

afterEach(() => register([]))

describe('resolveBound', () => {
  it('returns a block without bind unchanged', () => {
    const block = table('A')
    register([entry(table('B'))])
    expect(resolveBound(block)).toBe(block)
  })

  it('paints a block bound to an unregistered key with its own content', () => {
    const block = table('A', { bind: 'self::gone' })
    expect(resolveBound(block)).toBe(block)
  })

  it('shows the content of the block the key names, in its own box', () => {
    const source = table('B', { x: 1, y: 2, w: 3, h: 4, rotation: 30, locked: true, parentId: 'g1', layout: 'flow', headerFooterArea: 'header', fixedHeight: true, cellAlign: 'center', borderWidth: 0.5 })
    const bound = table('A', { x: 50, y: 60, w: 70, h: 80, layout: 'float', bind: 'doc9::B' })
    register([entry(source, 'doc9')])
    const shown = resolveBound(bound)
    expect(shown).not.toBe(source)
    expect(shown.rows).toEqual([['B 的内容']])
    expect(shown).toMatchObject({ cellAlign: 'center', borderWidth: 0.5 })
    expect(shown).toMatchObject({ id: 'A', x: 50, y: 60, w: 70, h: 80, layout: 'float', fixedHeight: false, parentId: null, bind: 'doc9::B' })
    // Keys the bound block lacks are not taken from the source.
    for (const key of ['rotation', 'locked', 'headerFooterArea']) expect(shown).not.toHaveProperty(key)
    expect(source.x).toBe(1)
  })

  it('shows its own content when the binding leads to another kind', () => {
    const image = normaliseBlock({ id: 'B', kind: 'image' })
    const block = table('A', { bind: 'self::B' })
    register([entry(image)])
    expect(resolveBound(block)).toBe(block)
  })

  it('ends a loop of two blocks bound to each other', () => {
    const a = table('A', { bind: 'self::B' })
    const b = table('B', { bind: 'self::A' })
    register([entry(a), entry(b)])
    expect(resolveBound(a).rows).toEqual([['B 的内容']])
    expect(resolveBound(a).id).toBe('A')
    expect(resolveBound(b).rows).toEqual([['A 的内容']])
  })

  it('follows a chain and stops where a key is not registered', () => {
    const a = table('A', { bind: 'self::B' })
    const b = table('B', { bind: 'self::C' })
    const c = table('C')
    register([entry(a), entry(b)])
    expect(resolveBound(a).rows).toEqual([['B 的内容']])
    register([entry(a), entry(b), entry(c)])
    expect(resolveBound(a).rows).toEqual([['C 的内容']])
  })

  it('ends a block bound to itself', () => {
    const a = table('A', { bind: 'self::A' })
    register([entry(a)])
    expect(resolveBound(a).rows).toEqual([['A 的内容']])
  })
})

describe('registry', () => {
  it('replaces its content on every registration and advances its counter', () => {
    const before = bindRegistryVersion.value
    register([entry(table('A'))])
    expect(bindPath('self::A')).toBe('第1节 / A')
    register([entry(table('B'))])
    expect(bindPath('self::A')).toBe('')
    expect(bindPath(null)).toBe('')
    expect(bindRegistryVersion.value).toBe(before + 2)
  })

  it('tells whether a key leads to another, also through loops', () => {
    register([
      entry(table('A', { bind: 'self::B' })),
      entry(table('B', { bind: 'self::C' })),
      entry(table('C', { bind: 'self::A' })),
      entry(table('D')),
    ])
    expect(bindReaches('self::A', 'self::C')).toBe(true)
    expect(bindReaches('self::C', 'self::B')).toBe(true)
    expect(bindReaches('self::A', 'self::D')).toBe(false)
    expect(bindReaches('self::D', 'self::D')).toBe(true)
    expect(bindReaches('self::gone', 'self::A')).toBe(false)
  })
})
