import { describe, expect, test } from 'vitest'
import { base64ToBytes, bytesToBase64, fromWire, toWire } from './wire'

describe('bridge wire form', () => {
  test('Base64 round-trips every byte value and long arrays', () => {
    const all = Uint8Array.from({ length: 256 }, (_, i) => i)
    expect(Array.from(base64ToBytes(bytesToBase64(all)))).toEqual(Array.from(all))
    const long = new Uint8Array(200_001).map((_, i) => (i * 7) & 255)
    expect(base64ToBytes(bytesToBase64(long))).toEqual(long)
    expect(bytesToBase64(new Uint8Array([0, 1, 255]))).toBe('AAH/')
  })

  test('typed byte arrays go out as byte objects, nested too; other values are kept', () => {
    const wire = toWire({
      path: 'a.tv',
      data: new Uint8Array([1, 2, 3]),
      assets: [{ md5: 'm', data: new Uint8Array([]) }],
      numbers: [0, 255],
      snapshot: null,
    })
    expect(wire).toEqual({
      path: 'a.tv',
      data: { $bytes: 'AQID' },
      assets: [{ md5: 'm', data: { $bytes: '' } }],
      numbers: [0, 255],
      snapshot: null,
    })
  })

  test('byte objects come back as Uint8Arrays; look-alikes stay objects', () => {
    expect(fromWire({ document: { $bytes: 'AAH/' }, kind: 'doc', assets: [{ md5: 'm', data: { $bytes: '' } }] })).toEqual({
      document: new Uint8Array([0, 1, 255]),
      kind: 'doc',
      assets: [{ md5: 'm', data: new Uint8Array([]) }],
    })
    expect(fromWire({ $bytes: 'AA==', other: 1 })).toEqual({ $bytes: 'AA==', other: 1 })
    expect(fromWire({ $bytes: 5 })).toEqual({ $bytes: 5 })
    expect(fromWire(null)).toBeNull()
    expect(fromWire({ item: { 'image/png': { $bytes: 'AAH/' }, 'text/plain': 'a' } })).toEqual({
      item: { 'image/png': new Uint8Array([0, 1, 255]), 'text/plain': 'a' },
    })
  })
})
