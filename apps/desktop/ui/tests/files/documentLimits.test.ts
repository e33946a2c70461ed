import { encode } from '@msgpack/msgpack'
import { describe, expect, it } from 'vitest'
import { MsgpackCursor } from '../../src/codec/msgpackScan'
import { countDocument, DOCUMENT_LIMIT_SENTENCES, DOCUMENT_LIMITS } from '../../src/files/documentLimits'
import { transport, fileRoad } from './fileRoad'
import { fakeArchive } from './fakeHost'

const table = (rows: number, cols: number) => ({
  id: `t${rows}x${cols}`, kind: 'table', x: 0, y: 0, w: 100, h: 50,
  rows: Array.from({ length: rows }, () => Array.from({ length: cols }, () => '<p>值</p>')),
})
const text = (n: number) => ({ id: `b${n}`, kind: 'text', x: 10, y: 10, w: 80, h: 10, text: `<p>第 ${n} 段</p>` })

describe('counting a document from its bytes', () => {
  it('counts sections, named pages, blocks and table cells wherever their keys stand', () => {
    const doc = {
      title: '计数',
      // Keys and values of every kind before and between the counted ones.
      props: [{ name: 'x', value: 1.5 }], big: 2 ** 40, neg: -70000, flags: [true, false, null], raw: new Uint8Array(300),
      pages: [
        { name: '封面', pageNames: ['a', 'b', 'c'], pageProps: [[]], blocks: [text(1), table(3, 4)] },
        { blocks: [table(2, 5), { kind: 'table', rows: 'no list' }, { kind: 'table', rows: [7, [1, 2]] }], pageIds: ['x', 'y'] },
        '不是节',
        { blocks: 'no list', pageNames: 'no list' },
      ],
      after: { pages: [{}, {}, {}] },
    }
    expect(countDocument(encode(doc))).toEqual({ sections: 4, pages: 5, blocks: 5, cells: 24, over: null })
  })

  it('reads the numbers of every width a block\'s y may be written in', () => {
    for (const value of [0, 7, -3, -100, 255, 65_535, 70_000, -70_000, 2 ** 40, -(2 ** 40), 1.5, -0.25, Math.fround(3.25)]) {
      const cursor = new MsgpackCursor(encode([value, 'after']))
      cursor.head()
      expect(cursor.number()).toBe(value)
      expect(cursor.key()).toBe('after')
    }
    const texts = new MsgpackCursor(encode(['12', 'after']))
    texts.head()
    expect(texts.number()).toBeNull()
    expect(texts.key()).toBe('after')
  })

  it('counts the pages a block far below its section reaches, each section at most 2000', () => {
    const far = (y: unknown) => ({ pages: [{ blocks: [{ kind: 'text', y }, { kind: 'text', y: 5 }] }] })
    expect(countDocument(encode(far(420 * 99.5))).pages).toBe(100)
    expect(countDocument(encode(far(1e12))).pages).toBe(2000)
    for (const y of [-1e12, '1e12', null]) expect(countDocument(encode(far(y))).pages).toBe(1)
    const sections = (n: number) => ({ pages: Array.from({ length: n }, () => ({ blocks: [{ y: 1e9 }] })) })
    expect(countDocument(encode(sections(10))).over).toBeNull()
    expect(countDocument(encode(sections(11))).over).toBe('pages')
  })

  it.each([
    ['a list', ['pages', []]],
    ['a text', '文档'],
    ['a number', 42],
    ['bytes cut short', encode({ pages: [{ blocks: [text(1), text(2)] }] }).subarray(0, 30)],
  ])('counts %s as what came before, leaving its faults to the decoder', (_what, value) => {
    const bytes = value instanceof Uint8Array ? value : encode(value)
    expect(countDocument(bytes).over).toBeNull()
  })

  it.each([
    ['sections', { pages: Array.from({ length: 6 }, () => ({})) }],
    ['pages', { pages: [{ pageNames: ['a', 'b', 'c'] }, { pageProps: [[], [], []] }] }],
    ['blocks', { pages: [{ blocks: [text(1), text(2), text(3)] }, { blocks: [text(4), text(5), text(6)] }] }],
    ['cells', { pages: [{ blocks: [table(2, 2)] }, { blocks: [table(1, 2)] }] }],
  ] as const)('stops at the first count past its bound: %s', (limit, doc) => {
    const limits = { sections: 5, pages: 5, blocks: 5, cells: 5, [limit]: 5 }
    expect(countDocument(encode(doc), limits).over).toBe(limit)
    expect(countDocument(encode(doc), { ...limits, [limit]: 6 }).over).toBeNull()
  })

  it('passes values nested far deeper than a recursive walk could', () => {
    // {"a": [[[…1…]]] nested 100,000 deep, "pages": [{}]}, written byte by byte.
    const depth = 100_000
    const bytes = new Uint8Array([0x82, 0xa1, 0x61, ...new Uint8Array(depth).fill(0x91), 0x01, 0xa5, ...new TextEncoder().encode('pages'), 0x91, 0x80])
    const cursor = new MsgpackCursor(bytes)
    expect(cursor.head()).toEqual({ kind: 'map', length: 2 })
    expect(cursor.key()).toBe('a')
    cursor.passValues(1)
    expect(cursor.key()).toBe('pages')
    expect(countDocument(bytes)).toEqual({ sections: 1, pages: 0, blocks: 0, cells: 0, over: null })
  })

  it('names each bound in its sentence', () => {
    expect(DOCUMENT_LIMIT_SENTENCES).toEqual({
      sections: '文档的节数超过上限 10000 节，无法打开。',
      pages: '文档的页数超过上限 20000 页，无法打开。',
      blocks: '文档的内容块数超过上限 200000 个，无法打开。',
      cells: '文档的表格单元格数超过上限 1000000 个，无法打开。',
    })
  })
})

describe('opening a document past a bound', () => {
  async function saved(doc: object) {
    const road = fileRoad()
    const document = await transport.encode(doc, '')
    road.host.files.set('/w/a.tv', fakeArchive({ document: Array.from(document), kind: 'doc', snapshot: null, assets: [] }))
    return road
  }

  it.each([
    ['sections', () => ({ pages: Array.from({ length: DOCUMENT_LIMITS.sections + 1 }, () => ({ blocks: [{}] })) })],
    ['pages', () => ({ pages: [{ pageNames: Array.from({ length: DOCUMENT_LIMITS.pages + 1 }, () => '') }] })],
    ['blocks', () => ({ pages: Array.from({ length: 21 }, () => ({ blocks: Array.from({ length: 10_000 }, () => ({})) })) })],
    ['cells', () => ({ pages: [{ blocks: [{ rows: Array(1001).fill(Array(1000).fill(0)) }] }] })],
  ] as const)('is refused with the sentence of its %s', async (limit, make) => {
    const road = await saved(make())
    await expect(road.service.readDocumentFile('/w/a.tv')).rejects.toThrow(DOCUMENT_LIMIT_SENTENCES[limit])
  })

  it('leaves a real document of 500 pages, 30 drawings and 50 pictures as it was', async () => {
    const road = fileRoad()
    const asset = (n: number) => road.host.putAsset(new TextEncoder().encode(`asset ${n}`))
    const drawings = Array.from({ length: 30 }, (_, n) => ({ md5: asset(n), imageMd5: asset(100 + n), name: `图${n}.dwg`, window: null, style: '', quality: 2 }))
    const pictures = Array.from({ length: 50 }, (_, n) => ({ md5: asset(200 + n) }))
    // 50 sections of ten named pages, each page with a title, a 30 × 8 table and text; the drawings and
    // pictures spread over them.
    const sections = Array.from({ length: 50 }, (_, s) => ({
      name: `工序 ${s + 1}`,
      pageNames: Array.from({ length: 10 }, (_, p) => `第 ${p + 1} 页`),
      blocks: Array.from({ length: 10 }, (_, p) => [
        { ...text(s * 100 + p), y: p * 297 },
        { ...table(30, 8), id: `t${s}-${p}`, y: p * 297 + 20 },
        { ...text(s * 100 + p + 50), y: p * 297 + 200 },
        ...(p === 0 && s < 30 ? [{ id: `d${s}`, type: 'drawing', x: 0, y: 250, w: 80, h: 40, drawing: drawings[s] }] : []),
        ...(p === 1 ? [{ id: `i${s}`, type: 'image', x: 0, y: 297 + 250, w: 40, h: 30, image: pictures[s] }] : []),
      ]).flat(),
    }))
    const doc = { title: '五百页', pages: sections }
    expect(countDocument(encode(doc))).toEqual({ sections: 50, pages: 500, blocks: 1580, cells: 120_000, over: null })
    await road.service.writeDocumentFile('/w/五百页.tv', structuredClone(doc) as never, 'doc', null)
    road.host.assets.clear()
    const opened = await road.service.readDocumentFile('/w/五百页.tv')
    expect(opened.doc.pages).toHaveLength(50)
    expect(opened.doc.pages.flatMap((s) => s.blocks)).toHaveLength(1580)
    expect(road.host.assets.size).toBe(110)
  }, 60_000)
})
