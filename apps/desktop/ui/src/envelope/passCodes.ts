// Dynamic pass codes: the password of a file, bound to its file id and valid for a few minutes,
// encrypted under a key that every installation shares, so it can be pasted into another one.
import { plainBytes, webCryptoSource, type CryptoSource } from '../codec/cryptoSource'
import { fromBase64url, toBase64url } from './base64url'
import { passCodeKeyText } from './envelopeSettings'

const PREFIX = 'TV1-'
const IV_LENGTH = 12
const TAG_LENGTH = 16
/** A code is still taken this many seconds after its expiry second. */
const GRACE_SECONDS = 5

export interface PassCode {
  code: string
  /** ISO 8601 UTC text of the expiry. */
  expiresAtUtc: string
}

export interface PassCodeContent {
  password: string
  /** The empty text for a code that is bound to no file. */
  fileId: string
}

export interface PassCodeOptions {
  keyText?: () => string
  crypto?: () => CryptoSource
  /** Milliseconds since 1970-01-01 UTC. */
  now?: () => number
}

export interface PassCodes {
  makePassCode(password: string, options?: { lifetimeSeconds?: number; fileId?: string | null }): Promise<PassCode>
  readPassCode(text: string): Promise<PassCodeContent | null>
}

const utf8 = new TextEncoder()
const fromUtf8 = (bytes: Uint8Array) => new TextDecoder('utf-8').decode(bytes)

/** Splits decrypted text into its password and file id, or null when it is no valid pass code. */
function parsePlaintext(text: string, nowSeconds: number): PassCodeContent | null {
  const fields = text.split('|')
  let expiry: number
  let password: string
  let fileId = ''
  if (fields[0] === '2' && fields.length >= 4) {
    expiry = Number(fields[1])
    const id = fromBase64url(fields[2])
    fileId = id ? fromUtf8(id) : ''
    password = fields.slice(3).join('|')
  } else {
    const bar = text.indexOf('|')
    if (bar <= 0) return null
    expiry = Number(text.slice(0, bar))
    password = text.slice(bar + 1)
  }
  if (!Number.isFinite(expiry) || password === '' || nowSeconds > expiry + GRACE_SECONDS) return null
  return { password, fileId }
}

export function createPassCodes(options: PassCodeOptions = {}): PassCodes {
  const keyText = options.keyText ?? passCodeKeyText
  const cryptoSource = options.crypto ?? webCryptoSource
  const now = options.now ?? Date.now
  let cachedKey: Promise<CryptoKey> | null = null

  function passCodeKey(subtle: SubtleCrypto): Promise<CryptoKey> {
    cachedKey ??= subtle
      .digest('SHA-256', utf8.encode(keyText()))
      .then((digest) => subtle.importKey('raw', digest, { name: 'AES-GCM' }, false, ['encrypt', 'decrypt']))
    cachedKey.catch(() => {
      cachedKey = null
    })
    return cachedKey
  }

  return {
    async makePassCode(password, { lifetimeSeconds = 600, fileId } = {}) {
      const crypto = cryptoSource()
      const expiry = Math.floor(now() / 1000) + lifetimeSeconds
      const id = String(fileId ?? '').trim()
      const plaintext = id ? `2|${expiry}|${toBase64url(utf8.encode(id))}|${password}` : `${expiry}|${password}`
      const iv = plainBytes(crypto.randomBytes(IV_LENGTH))
      const key = await passCodeKey(crypto.subtle)
      const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, utf8.encode(plaintext)))
      const cipherLength = sealed.length - TAG_LENGTH
      const body = new Uint8Array(IV_LENGTH + sealed.length)
      body.set(iv, 0)
      body.set(sealed.subarray(cipherLength), IV_LENGTH)
      body.set(sealed.subarray(0, cipherLength), IV_LENGTH + TAG_LENGTH)
      return { code: PREFIX + toBase64url(body), expiresAtUtc: new Date(expiry * 1000).toISOString() }
    },

    async readPassCode(text) {
      const compact = String(text ?? '').replace(/\s/g, '')
      if (compact.length <= PREFIX.length || compact.slice(0, PREFIX.length).toUpperCase() !== PREFIX) return null
      const body = fromBase64url(compact.slice(PREFIX.length))
      if (!body || body.length <= IV_LENGTH + TAG_LENGTH) return null
      const iv = body.subarray(0, IV_LENGTH)
      const tag = body.subarray(IV_LENGTH, IV_LENGTH + TAG_LENGTH)
      const ciphertext = body.subarray(IV_LENGTH + TAG_LENGTH)
      const joined = new Uint8Array(ciphertext.length + TAG_LENGTH)
      joined.set(ciphertext, 0)
      joined.set(tag, ciphertext.length)
      let plaintext: string
      try {
        const crypto = cryptoSource()
        const key = await passCodeKey(crypto.subtle)
        plaintext = fromUtf8(new Uint8Array(await crypto.subtle.decrypt({ name: 'AES-GCM', iv: plainBytes(iv) }, key, joined)))
      } catch {
        return null
      }
      return parsePlaintext(plaintext, Math.floor(now() / 1000))
    },
  }
}
