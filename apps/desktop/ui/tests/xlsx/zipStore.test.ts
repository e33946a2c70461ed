import { describe, expect, it } from 'vitest'
import { crc32, zipStore } from '../../src/xlsx'
import { runPython } from './python'

const encode = (s: string) => new TextEncoder().encode(s)

describe('zipStore', () => {
  it('lays out local header, central directory and end record as stored entries', () => {
    const data = encode('hello')
    const zip = zipStore([{ name: 'a.txt', data }])
    const view = new DataView(zip.buffer)
    expect(zip.length).toBe(30 + 5 + 5 + 46 + 5 + 22)
    expect([view.getUint32(0, true), view.getUint16(4, true), view.getUint16(6, true), view.getUint16(8, true)])
      .toEqual([0x04034b50, 20, 0x0800, 0])
    expect([view.getUint16(10, true), view.getUint16(12, true), view.getUint32(14, true)]).toEqual([0, 0x0021, crc32(data)])
    expect([view.getUint32(18, true), view.getUint32(22, true), view.getUint16(26, true), view.getUint16(28, true)]).toEqual([5, 5, 5, 0])
    expect(new TextDecoder().decode(zip.subarray(30, 40))).toBe('a.txthello')
    const central = 40
    expect(view.getUint32(central, true)).toBe(0x02014b50)
    expect([view.getUint16(central + 4, true), view.getUint16(central + 6, true), view.getUint16(central + 8, true)]).toEqual([20, 20, 0x0800])
    expect([view.getUint32(central + 16, true), view.getUint32(central + 20, true), view.getUint32(central + 24, true)]).toEqual([crc32(data), 5, 5])
    expect([view.getUint32(central + 38, true), view.getUint32(central + 42, true)]).toEqual([0, 0])
    const end = central + 46 + 5
    expect(view.getUint32(end, true)).toBe(0x06054b50)
    expect([view.getUint16(end + 8, true), view.getUint16(end + 10, true)]).toEqual([1, 1])
    expect([view.getUint32(end + 12, true), view.getUint32(end + 16, true), view.getUint16(end + 20, true)]).toEqual([51, 40, 0])
  })

  it('writes archives that an independent reader lists and verifies', () => {
    const zip = zipStore([
      { name: 'empty', data: new Uint8Array(0) },
      { name: '目录/名称.txt', data: encode('中文内容') },
      { name: 'bin', data: Uint8Array.from({ length: 1000 }, (_, i) => (i * 7) & 0xff) },
    ])
    const listing = runPython(`
import base64, io, sys, zipfile
z = zipfile.ZipFile(io.BytesIO(base64.b64decode(sys.stdin.read().strip().strip('"'))))
assert z.testzip() is None
for info in z.infolist():
    print(info.filename, info.file_size, info.compress_type, z.read(info).hex()[:8])
`, Buffer.from(zip).toString('base64'))
    expect(listing.trim().split('\n')).toEqual(['empty 0 0 ', '目录/名称.txt 12 0 e4b8ade6', 'bin 1000 0 00070e15'])
  })

  it('writes an empty archive as only the end record', () => {
    expect(Array.from(zipStore([]))).toEqual([0x50, 0x4b, 5, 6, ...new Array(18).fill(0)])
  })
})
