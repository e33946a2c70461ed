// The envelope's cipher: AES-256-GCM under a PBKDF2-SHA-256 key of the password and a fresh salt.
import { plainBytes, type CryptoSource } from '../codec/cryptoSource'
import { IV_LENGTH, SALT_LENGTH, TAG_LENGTH } from './envelopeLayout'

const ITERATIONS = 120_000

async function passwordKey(subtle: SubtleCrypto, password: string, salt: Uint8Array): Promise<CryptoKey> {
  const material = await subtle.importKey('raw', new TextEncoder().encode(password), 'PBKDF2', false, ['deriveKey'])
  return subtle.deriveKey(
    { name: 'PBKDF2', salt: plainBytes(salt), iterations: ITERATIONS, hash: 'SHA-256' },
    material,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  )
}

/** Salt, IV, tag, ciphertext: the sealed part of an envelope. */
export async function seal(crypto: CryptoSource, data: Uint8Array, password: string): Promise<Uint8Array> {
  const salt = plainBytes(crypto.randomBytes(SALT_LENGTH))
  const iv = plainBytes(crypto.randomBytes(IV_LENGTH))
  const key = await passwordKey(crypto.subtle, password, salt)
  const sealed = new Uint8Array(await crypto.subtle.encrypt({ name: 'AES-GCM', iv }, key, plainBytes(data)))
  const cipherLength = sealed.length - TAG_LENGTH
  const out = new Uint8Array(SALT_LENGTH + IV_LENGTH + sealed.length)
  out.set(salt, 0)
  out.set(iv, SALT_LENGTH)
  out.set(sealed.subarray(cipherLength), SALT_LENGTH + IV_LENGTH)
  out.set(sealed.subarray(0, cipherLength), SALT_LENGTH + IV_LENGTH + TAG_LENGTH)
  return out
}

/** The data of a sealed part, or null when the password is wrong or the bytes are damaged. */
export async function unseal(crypto: CryptoSource, part: Uint8Array, password: string): Promise<Uint8Array | null> {
  const salt = part.subarray(0, SALT_LENGTH)
  const iv = part.subarray(SALT_LENGTH, SALT_LENGTH + IV_LENGTH)
  const tag = part.subarray(SALT_LENGTH + IV_LENGTH, SALT_LENGTH + IV_LENGTH + TAG_LENGTH)
  const ciphertext = part.subarray(SALT_LENGTH + IV_LENGTH + TAG_LENGTH)
  const joined = new Uint8Array(ciphertext.length + TAG_LENGTH)
  joined.set(ciphertext, 0)
  joined.set(tag, ciphertext.length)
  try {
    const key = await passwordKey(crypto.subtle, password, salt)
    return new Uint8Array(await crypto.subtle.decrypt({ name: 'AES-GCM', iv: plainBytes(iv) }, key, joined))
  } catch {
    return null
  }
}
