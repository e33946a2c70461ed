import { afterEach, describe, expect, it } from 'vitest'
import {
  blockBadge, blockPickRefusal, blockRows, buildFieldTree, emptyFieldsText, hoverCardHtml, hoverCardPosition, LOOP_BIND_WARNING, nodesOf,
  parsePickFn, pickFnText, pruneBlockTree, prunePickerTree, resolveInTree, searchPickerTree, SELF_BIND_WARNING, type TreeField,
} from '../../src/fieldtree'
import { bindReaches, register } from '../../src/binding/bindRegistry'
import { setFieldMap } from '../../src/fields'
import { normaliseDocument } from '../../src/model/documentNormalise'
import { createBlock } from '../../src/model/createBlock'

afterEach(() => {
  setFieldMap([])
  register([])
})

describe('the picker tree', () => {
  it('offers a named group but not the unnamed text inside it, and drops pages with nothing to offer', () => {
    const doc = normaliseDocument({
      title: 'T',
      pages: [{ id: 'S', name: '节', blocks: [createBlock('group', { id: 'G', name: '组' }), createBlock('text', { id: 'T', parentId: 'G', text: 'x', x: 10, y: 10, w: 20, h: 5 })] }],
    })
    const root = prunePickerTree(buildFieldTree(doc, 'self', '本文档', { pageNoOf: null }))!
    const blocks = nodesOf(root).map((n) => n.node).filter((n) => n.kind === 'block')
    expect(blocks.map((n) => n.label)).toEqual(['组'])
    const bare = prunePickerTree(buildFieldTree(normaliseDocument({ title: 'T', pages: [{ id: 'S', blocks: [] }] }), 'self', '本文档', { pageNoOf: null }))!
    expect(nodesOf(bare).some((n) => n.node.kind === 'page')).toBe(false)
  })

  it('shows a field through its source chain, a loop ending it', () => {
    const f = (ref: string, value: string, source = ''): TreeField => ({ ref, label: ref, name: ref, value, source, type: '文本', typeKey: 'text', owner: '' })
    const a = f('a', '1', 'b')
    const index = new Map([a, f('b', '2', 'c'), f('c', '3', 'a')].map((x) => [x.ref, x]))
    expect(resolveInTree(a, index)).toMatchObject({ ref: 'a', name: 'c', value: '3' })
  })
})

describe('the picker in item mode', () => {
  it('filters the tree by search text on labels, field names and values, keeping the ancestors of a match', () => {
    const doc = normaliseDocument({
      title: 'T',
      pages: [
        { id: 'S', name: '下料', blocks: [createBlock('table', { id: 'A', name: '工序卡', x: 10, y: 10, w: 40, h: 10 })] },
        { id: 'R', name: '焊接', blocks: [] },
      ],
    })
    const root = prunePickerTree(buildFieldTree(doc, 'self', '本文档', { pageNoOf: null }))!
    const labels = (needle: string) => nodesOf(searchPickerTree(root, needle)!).map((n) => n.node.label)
    expect(labels('工序卡')).toEqual(['本文档', '下料', '第1页', '工序卡'])
    // "焊接" is the section's own field value (节名称) as well as its label.
    expect(labels('焊接')).toEqual(['本文档', '焊接'])
    expect(labels('')).toEqual(nodesOf(root).map((n) => n.node.label))
  })

  it.each([
    ['no search, no filter', false, [], '该对象暂无数据'],
    ['a search', true, ['text'], '没有匹配的数据'],
    ['a type filter', false, ['number', 'multiselect'], '该对象暂无可关联的数值 / 多选数据'],
  ])('says what is missing with %s', (_what, searching, types, text) => {
    expect(emptyFieldsText(searching, types)).toBe(text)
  })

  it.each([
    ['split:3', { kind: 'split', n: 3 }, 'split:3'],
    ['CHAR:2', { kind: 'char', n: 2 }, 'char:2'],
    ['section:2', { kind: 'none', n: 1 }, undefined],
    ['', { kind: 'none', n: 1 }, undefined],
    ['split:0', { kind: 'split', n: 1 }, 'split:1'],
  ])('opens with the function %j and picks it back', (fn, parsed, again) => {
    const got = parsePickFn(fn)
    expect(got).toEqual(parsed)
    expect(pickFnText(got.kind, got.n)).toBe(again)
  })
})

describe('the picker in block mode', () => {
  const doc = normaliseDocument({
    title: 'T',
    pages: [
      {
        id: 'S',
        name: '节',
        blocks: [
          createBlock('group', { id: 'G', name: '组' }),
          createBlock('table', { id: 'T1', name: '明细', parentId: 'G', x: 10, y: 10, w: 40, h: 10 }),
          createBlock('table', { id: 'T2', x: 10, y: 40, w: 40, h: 10 }),
          createBlock('image', { id: 'I', name: '照片', x: 10, y: 70, w: 40, h: 10 }),
          createBlock('table', { id: 'HT', name: '眉表', headerFooterArea: 'header', x: 0, y: -10, w: 40, h: 8 }),
        ],
      },
    ],
  })
  const root = () => pruneBlockTree(buildFieldTree(doc, 'self', '本文档', { pageNoOf: null }), 'table')!

  it('keeps only tables and their ancestors, counts them on each node and lists them with their owner', () => {
    const tree = root()
    const nodes = nodesOf(tree).map((n) => n.node)
    expect(nodes.some((n) => n.blockKind === 'image')).toBe(false)
    const rows = blockRows(tree, 'table')
    expect(rows.map((r) => [r.key, r.name, r.type])).toEqual(
      expect.arrayContaining([['self::T1', '明细', '表格'], ['self::T2', '表格3', '表格'], ['self::HT', '眉表', '表格']]),
    )
    expect(rows).toHaveLength(3)
    expect(blockBadge(tree, 'table')).toBe(3)
    const table = nodes.find((n) => n.blockKey === 'self::T1')!
    expect(blockBadge(table, 'table')).toBe(0)
    expect(rows.find((r) => r.key === 'self::T1')!.owner).toBe(rows.find((r) => r.key === 'self::T1')!.path.split(' / ').slice(0, -1).join(' / '))
    expect(blockRows(tree, 'table', '明细').map((r) => r.key)).toEqual(['self::T1'])
  })

  it('refuses the block itself and a block whose bindings lead back to it', () => {
    const table = (id: string, bind?: string) => createBlock('table', { id, ...(bind ? { bind } : {}) })
    register([
      { key: 'self::A', path: 'A', block: table('A') },
      { key: 'self::B', path: 'B', block: table('B', 'self::C') },
      { key: 'self::C', path: 'C', block: table('C', 'self::A') },
      { key: 'self::D', path: 'D', block: table('D') },
    ])
    expect(blockPickRefusal('self::A', 'self::A', bindReaches)).toBe(SELF_BIND_WARNING)
    expect(blockPickRefusal('self::B', 'self::A', bindReaches)).toBe(LOOP_BIND_WARNING)
    expect(blockPickRefusal('self::D', 'self::A', bindReaches)).toBeNull()
    expect(blockPickRefusal('self::A', null, bindReaches)).toBeNull()
  })
})

describe('the chip hover card', () => {
  it('tells the field of a chip, escaped, and a missing source with the chip text', () => {
    setFieldMap([{ ref: 'self::doc / 零件号', name: '零件<号>', value: '', type: '文本' }])
    const found = hoverCardHtml('self::doc / 零件号', 'x')
    expect(found).toContain('零件&lt;号&gt;')
    expect(found).toContain('（空）')
    const missing = hoverCardHtml('self::gone', 'A&1')
    expect(missing).toContain('来源未找到')
    expect(missing).toContain('A&amp;1')
  })

  it.each([
    ['below the chip', { left: 100, top: 100, bottom: 120 }, { left: 100, top: 126 }],
    ['kept inside on the right', { left: 950, top: 100, bottom: 120 }, { left: 792, top: 126 }],
    ['above without room below', { left: 100, top: 700, bottom: 720 }, { left: 100, top: 614 }],
  ])('is placed %s', (_what, chip, expected) => {
    expect(hoverCardPosition(chip, { width: 200, height: 80 }, { width: 1000, height: 780 })).toEqual(expected)
  })
})
