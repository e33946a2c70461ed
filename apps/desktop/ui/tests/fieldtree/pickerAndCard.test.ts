import { afterEach, describe, expect, it } from 'vitest'
import { buildFieldTree, hoverCardHtml, hoverCardPosition, nodesOf, prunePickerTree, resolveInTree, type TreeField } from '../../src/fieldtree'
import { setFieldMap } from '../../src/fields'
import { normaliseDocument } from '../../src/model/documentNormalise'
import { createBlock } from '../../src/model/createBlock'

afterEach(() => setFieldMap([]))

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
