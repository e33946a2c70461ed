// The transport codec: a document becomes the encrypted payload record of a package and back. The
// record key binds the installation's key label, the month of writing and the document id.
import { decode, encode } from '@msgpack/msgpack'
import { plainBytes, webCryptoSource, type CryptoSource } from './cryptoSource'
import { installationKeyLabel } from './transportKeyLabel'
import { assembleRecord, epochOf, IV_LENGTH, parseRecord } from './transportRecord'

export interface TransportOptions {
  /** The transport key label; read on every key derivation. */
  keyLabel?: () => string
  crypto?: () => CryptoSource
  /** The clock whose local year and month date a record. */
  now?: () => Date
}

export interface TransportCodec {
  encode(document: unknown, id?: string): Promise<Uint8Array>
  /** `inspect` sees the decrypted bytes before they are decoded, and may refuse them by throwing. */
  decode(bytes: Uint8Array, inspect?: (plain: Uint8Array) => void): Promise<unknown>
}

async function recordKey(subtle: SubtleCrypto, label: string, epoch: string, id: string): Promise<CryptoKey> {
  const digest = await subtle.digest('SHA-256', new TextEncoder().encode(`${label}::${epoch}:${id}`))
  return subtle.importKey('raw', digest, { name: 'AES-GCM' }, false, ['encrypt', 'decrypt'])
}

export function createTransportCodec(options: TransportOptions = {}): TransportCodec {
  const keyLabel = options.keyLabel ?? installationKeyLabel
  const cryptoSource = options.crypto ?? webCryptoSource
  const now = options.now ?? (() => new Date())
  return {
    async encode(document, id = '') {
      const { subtle, randomBytes } = cryptoSource()
      const epoch = epochOf(now())
      const key = await recordKey(subtle, keyLabel(), epoch, id)
      const plaintext = encode(document)
      const iv = plainBytes(randomBytes(IV_LENGTH))
      const sealed = new Uint8Array(await subtle.encrypt({ name: 'AES-GCM', iv }, key, plainBytes(plaintext)))
      return assembleRecord({ id, epoch, iv, sealed })
    },
    async decode(bytes, inspect) {
      const { id, epoch, iv, sealed } = parseRecord(bytes)
      const { subtle } = cryptoSource()
      const key = await recordKey(subtle, keyLabel(), epoch, id)
      const plaintext = new Uint8Array(await subtle.decrypt({ name: 'AES-GCM', iv: plainBytes(iv) }, key, plainBytes(sealed)))
      inspect?.(plaintext)
      return decode(plaintext)
    },
  }
}

/** The codec of this installation: its key label and the web view's WebCrypto. */
export const quonTransport: TransportCodec = createTransportCodec()
