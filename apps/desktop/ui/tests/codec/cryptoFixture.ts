// Node's WebCrypto with a counting random source, so every test's random bytes are known.
import { webcrypto } from 'node:crypto'
import type { CryptoSource } from '../../src/codec/cryptoSource'

export function countingCrypto(seed = 1): CryptoSource & { drawn: number } {
  let next = seed
  const source = {
    drawn: 0,
    subtle: webcrypto.subtle as SubtleCrypto,
    randomBytes(length: number) {
      source.drawn += length
      return Uint8Array.from({ length }, () => next++ & 0xff)
    },
  }
  return source
}
