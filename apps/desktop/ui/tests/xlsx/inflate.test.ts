import { describe, expect, it } from 'vitest'
import { deflateRawSync } from 'node:zlib'
import { inflateRaw } from '../../src/xlsx/inflate'

describe('inflateRaw', () => {
  const text = '工序号,工序名称\n'.repeat(500)
  const packed = new Uint8Array(deflateRawSync(Buffer.from(text)))

  it('inflates raw deflate data', async () => {
    expect(new TextDecoder().decode(await inflateRaw(packed))).toBe(text)
  })

  it('stops as soon as the output passes the limit', async () => {
    const bomb = new Uint8Array(deflateRawSync(Buffer.alloc(8 * 1024 * 1024)))
    await expect(inflateRaw(bomb, 100_000)).rejects.toThrow('xlsx 表格过大，无法导入')
    await expect(inflateRaw(bomb, 100_000, 'custom')).rejects.toThrow('custom')
  })

  it('refuses data that is not deflate', async () => {
    await expect(inflateRaw(new Uint8Array([0xff, 0xff, 0xff, 0xff, 1, 2, 3]))).rejects.toThrow('不是有效的 xlsx 文件')
  })
})
