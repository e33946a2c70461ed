import { afterEach, describe, expect, it } from 'vitest'
import { createTransportCodec } from '../../src/codec/quonTransport'
import { paginate } from '../../src/layout/pagination'
import { normaliseDocument } from '../../src/model/documentNormalise'
import type { DocumentRecord } from '../../src/model/types'
import { openEditor, resetEnvironment } from './fixtures'

afterEach(resetEnvironment)

const codec = createTransportCodec({ keyLabel: () => 'round-trip-label' })

describe('document round trip through the transport codec', () => {
  it('new document, text and table blocks, paginate, encode, decode, load: the same pages', async () => {
    // The fake adapter stores what the editor saves as a transport record.
    let stored: Uint8Array | null = null
    const saveDoc = async (doc: DocumentRecord) => void (stored = await codec.encode(doc, 'a'.repeat(32)))
    const blank = normaliseDocument({ title: '底座焊接工艺', pages: [{}] })
    const first = await openEditor(blank, { services: { saveDoc } })
    const { ctx } = first
    ctx.addSection()
    ctx.addBlock('text')
    ctx.patchSelected({ text: '焊前清理坡口两侧 20 mm 范围内的油污。', fontSize: 12 })
    ctx.addBlock('table', { rows: 2, cols: 3 })
    ctx.patchSelected({ rows: [['工序号', '工序名称', '设备'], ['10', '下料', '剪板机']] })
    ctx.addBlock('text')
    ctx.patchSelected({ text: '第二页的说明', y: 260 })
    // Leaving the last block locks it, as loading locks every block of a document.
    ctx.selectMany([])
    const before = paginate(ctx.doc.value!).pages
    expect(before.filter((p) => p.section === ctx.activeSection.value)).toHaveLength(2)

    expect(await ctx.save()).toBe(true)
    expect(ctx.dirty.value).toBe(false)
    const decoded = normaliseDocument((await codec.decode(stored!)) as DocumentRecord)
    const second = await openEditor(decoded)
    expect(second.ctx.dirty.value).toBe(false)
    const after = paginate(second.ctx.doc.value!).pages
    expect(after).toEqual(before)
    expect(second.ctx.pages.value).toEqual(first.ctx.pages.value)
  })
})
