import { describe, expect, it } from 'vitest'
import { crc32 } from '../../src/xlsx'

const text = (s: string) => new TextEncoder().encode(s)

describe('crc32', () => {
  it.each([
    ['', 0x00000000],
    ['a', 0xe8b7be43],
    ['123456789', 0xcbf43926],
    ['The quick brown fox jumps over the lazy dog', 0x414fa339],
  ])('of %j is %i', (input, expected) => {
    expect(crc32(text(input))).toBe(expected)
  })

  it('covers all byte values and stays unsigned', () => {
    const bytes = Uint8Array.from({ length: 256 }, (_, i) => i)
    expect(crc32(bytes)).toBe(0x29058c73)
    expect(crc32(new Uint8Array(32).fill(0xff))).toBe(0xff6cab0b)
  })

  it('reads only the view it is given', () => {
    const buffer = text('xx123456789yy')
    expect(crc32(buffer.subarray(2, 11))).toBe(0xcbf43926)
  })
})
