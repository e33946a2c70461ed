// The cipher, digest and random source of the file road. In the web view they are its WebCrypto;
// tests hand in node's WebCrypto with a random source of their own.

export interface CryptoSource {
  subtle: SubtleCrypto
  /** `length` bytes from a cryptographically strong random source. */
  randomBytes(length: number): Uint8Array
}

/** The environment's WebCrypto (the web view's, or node's in tests). */
export function webCryptoSource(): CryptoSource {
  const crypto = globalThis.crypto
  if (!crypto?.subtle) throw new Error('当前环境不支持加密功能')
  return {
    subtle: crypto.subtle,
    randomBytes: (length) => crypto.getRandomValues(new Uint8Array(length)),
  }
}

/** WebCrypto wants buffers backed by a plain ArrayBuffer; this gives one without copying when it can. */
export function plainBytes(bytes: Uint8Array): Uint8Array<ArrayBuffer> {
  return bytes.buffer instanceof ArrayBuffer ? (bytes as Uint8Array<ArrayBuffer>) : new Uint8Array(bytes)
}
