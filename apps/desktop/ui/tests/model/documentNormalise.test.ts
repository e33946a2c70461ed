// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { decode, encode } from '@msgpack/msgpack'
import { normaliseDocument } from '../../src/model'
import { dataChipHtml, formFieldHtml, newFormField } from '../../src/fields'

describe('normaliseDocument', () => {
  it('gives a new blank document every default', () => {
    const doc = normaliseDocument({ title: '新文档' })
    expect(doc).toEqual({
      title: '新文档',
      category: '',
      updatedAt: '',
      paper: 'A4L',
      scope: 'platform',
      orderId: 0,
      version: 0,
      props: [],
      styles: null,
      titleBlock: {
        drawingNo: '', name: '', material: '', partCode: '', author: '', checker: '', approver: '', date: '',
      },
      pages: [],
    })
  })

  it('changes the record in place and returns it', () => {
    const record = { title: 'x' }
    expect(normaliseDocument(record)).toBe(record)
  })

  it('refuses a payload that is not a record', () => {
    for (const bad of [null, 42, 'doc', [1, 2]]) {
      expect(() => normaliseDocument(bad)).toThrow(/文档数据无效/)
    }
  })

  it('turns garbage values into their defaults', () => {
    const doc = normaliseDocument({
      title: 12,
      category: null,
      updatedAt: { at: 1 },
      paper: '',
      scope: 0,
      orderId: 'seven',
      version: '3',
      props: 'none',
      styles: { body: {} },
      titleBlock: 'x',
      pages: 'none',
    })
    expect(doc).toMatchObject({
      title: '', category: '', updatedAt: '', paper: 'A4L', scope: 'platform',
      orderId: 0, version: 3, props: [], styles: null, pages: [],
    })
    expect(Object.values(doc.titleBlock)).toEqual(['', '', '', '', '', '', '', ''])
  })

  it('rebuilds styles, dropping entries without an id', () => {
    const patch = { fontSize: 12 }
    const doc = normaliseDocument({
      styles: [{ id: 'a', name: '', patch, extra: 1 }, { id: '', name: 'x' }, null, { id: 'b', name: '强调' }],
    })
    expect(doc.styles).toEqual([
      { id: 'a', name: '样式', patch: { fontSize: 12 } },
      { id: 'b', name: '强调', patch: {} },
    ])
    expect(doc.styles![0].patch).not.toBe(patch)
  })

  it('numbers sections and fills their lists, dropping entries that are not records', () => {
    const doc = normaliseDocument({
      pages: [
        { no: 7, name: 5, role: '', header: null, pageNames: ['a', 3], pageProps: [[{ name: 'p' }], 'x'], blocks: [null, { kind: 'text' }] },
        null,
        { role: 'cover', paper: 'A3P', margin: 20, custom: { keep: true } },
      ],
    })
    expect(doc.pages).toHaveLength(2)
    const [first, second] = doc.pages
    expect(first).toMatchObject({ no: 1, name: '', role: 'content', header: '', footer: '', paper: '', pageNames: ['a', ''] })
    expect(first.pageProps).toEqual([[{ name: 'p', type: 'text', value: '', source: '' }], []])
    expect(first.blocks).toHaveLength(1)
    expect(second).toMatchObject({ no: 2, role: 'cover', paper: 'A3P', margin: 20, custom: { keep: true }, blocks: [], props: [] })
  })

  it('reads a legacy document: flow blocks, no padding, string numbers', () => {
    const doc = normaliseDocument({
      title: '旧文档',
      pages: [{ blocks: [{ kind: 'text', text: '工序', x: '10', y: '20.5', w: 'wide', fontSize: '12' }] }],
    })
    const block = doc.pages[0].blocks[0]
    expect(block).toMatchObject({ layout: 'flow', padding: 0, x: 10, y: 20.5, w: 0, h: 0, fontSize: 12, text: '工序' })
  })
})

describe('unknown keys', () => {
  const stored = () => ({
    id: '0123456789abcdef0123456789abcdef',
    title: '文档',
    description: '说明',
    templateType: '工序',
    processes: [{ id: 'p1', no: '10', name: '车削', extra: [1, 2] }],
    sectionAddable: false,
    futureDocKey: { nested: ['a', 1, true, null] },
    pages: [
      {
        id: 's1',
        futureSectionKey: 3.5,
        pageIds: ['p-1'],
        blocks: [
          { id: 'b1', kind: 'shape', futureBlockKey: { deep: { list: [1, 'two'] } }, shapeGradient: { type: 'linear', stops: [] } },
          {
            id: 'b2',
            kind: 'text',
            text: formFieldHtml(newFormField('checkbox')) + '<span style="font-weight:bold">材料：</span>' + dataChipHtml('self::材料', '45钢'),
          },
          { id: 'b3', kind: 'table', rows: [['<span data-ls="0.2">甲</span>', formFieldHtml(newFormField('date'))]] },
        ],
      },
    ],
  })

  it('survive a normalise and a MessagePack round trip unchanged', () => {
    const doc = normaliseDocument(stored())
    const again = normaliseDocument(decode(encode(doc)))
    expect(again).toEqual(doc)
    const original = stored()
    expect(again.futureDocKey).toEqual(original.futureDocKey)
    expect(again.processes).toEqual(original.processes)
    expect(again.description).toBe('说明')
    expect(again.sectionAddable).toBe(false)
    expect(again.pages[0].futureSectionKey).toBe(3.5)
    expect(again.pages[0].pageIds).toEqual(['p-1'])
    expect(again.pages[0].blocks[0].futureBlockKey).toEqual(original.pages[0].blocks[0].futureBlockKey)
  })

  it('a normalised document is a fixed point of the normaliser', () => {
    const doc = normaliseDocument(stored())
    const snapshot = structuredClone(doc)
    expect(normaliseDocument(doc)).toEqual(snapshot)
  })

  it('keeps the rich text the editor writes: runs, chips and form fields', () => {
    const original = stored()
    const doc = normaliseDocument(stored())
    expect(doc.pages[0].blocks[1].text).toBe(original.pages[0].blocks[1].text)
    expect(doc.pages[0].blocks[2].rows).toEqual(original.pages[0].blocks[2].rows)
  })
})
