import { createCipheriv, createHash, randomBytes, webcrypto } from 'node:crypto'
import { describe, expect, it } from 'vitest'
import { createPassCodes } from '../../src/envelope/passCodes'
import { countingCrypto } from '../codec/cryptoFixture'

const KEY_TEXT = 'eighteen-ascii-key'
const T0 = 1_765_000_000 // seconds

function clock(seconds = T0) {
  const c = { ms: seconds * 1000, now: () => c.ms }
  return c
}

function codes(now = clock(), keyText = KEY_TEXT) {
  return createPassCodes({ keyText: () => keyText, crypto: () => countingCrypto(9), now: now.now })
}

const b64url = (bytes: Uint8Array) => Buffer.from(bytes).toString('base64url')

/** A pass code of any plaintext, made with node's cipher as another installation would. */
function foreignCode(plaintext: string, keyText = KEY_TEXT): string {
  const key = createHash('sha256').update(keyText, 'utf8').digest()
  const iv = randomBytes(12)
  const cipher = createCipheriv('aes-256-gcm', key, iv)
  const ciphertext = Buffer.concat([cipher.update(plaintext, 'utf8'), cipher.final()])
  return 'TV1-' + b64url(Buffer.concat([iv, cipher.getAuthTag(), ciphertext]))
}

describe('pass codes: making and reading', () => {
  const cases: [string, string, string | undefined][] = [
    ['bound', 'local-key', 'a1b2c3'],
    ['bound, "|" in the password', 'a|b||c|', '工艺-id'],
    ['unbound', 'local-key', undefined],
    ['unbound, "|" in the password', '|x|y|', undefined],
  ]
  it.each(cases)('gives back the password of a %s code', async (_what, password, fileId) => {
    const passCodes = codes()
    const made = await passCodes.makePassCode(password, { fileId })
    expect(made.code).toMatch(/^TV1-[A-Za-z0-9_-]+$/)
    expect(made.expiresAtUtc).toBe(new Date((T0 + 600) * 1000).toISOString())
    expect(await passCodes.readPassCode(made.code)).toEqual({ password, fileId: fileId ?? '' })
  })

  it('writes the bound form "2|expiry|Base64url(id)|password" and trims the id', async () => {
    const made = await codes().makePassCode('pw|1', { fileId: '  doc-9 ', lifetimeSeconds: 60 })
    const body = Buffer.from(made.code.slice(4), 'base64url')
    const key = createHash('sha256').update(KEY_TEXT).digest()
    const decipher = (await import('node:crypto')).createDecipheriv('aes-256-gcm', key, body.subarray(0, 12))
    decipher.setAuthTag(body.subarray(12, 28))
    const plain = Buffer.concat([decipher.update(body.subarray(28)), decipher.final()]).toString('utf8')
    expect(plain).toBe(`2|${T0 + 60}|${b64url(Buffer.from('doc-9'))}|pw|1`)
  })

  it('accepts a lower-case prefix and blanks or line breaks anywhere', async () => {
    const passCodes = codes()
    const { code } = await passCodes.makePassCode('pw', { fileId: 'f' })
    const typed = 'tv1-' + code.slice(4, 20) + ' \n\t' + code.slice(20, 31) + '\r\n ' + code.slice(31)
    expect(await passCodes.readPassCode(`  ${typed}  `)).toEqual({ password: 'pw', fileId: 'f' })
  })

  it('is accepted up to five seconds after its expiry second and refused from the sixth', async () => {
    const now = clock()
    const passCodes = codes(now)
    const { code } = await passCodes.makePassCode('pw', { lifetimeSeconds: 600 })
    now.ms = (T0 + 605) * 1000 + 999
    expect(await passCodes.readPassCode(code)).toEqual({ password: 'pw', fileId: '' })
    now.ms = (T0 + 606) * 1000
    expect(await passCodes.readPassCode(code)).toBeNull()
  })

  it('derives the pass-code key once and reuses it', async () => {
    let digests = 0
    const subtle = webcrypto.subtle as SubtleCrypto
    const counting = {
      digest: (...args: Parameters<SubtleCrypto['digest']>) => (digests++, subtle.digest(...args)),
      importKey: subtle.importKey.bind(subtle),
      encrypt: subtle.encrypt.bind(subtle),
      decrypt: subtle.decrypt.bind(subtle),
    } as unknown as SubtleCrypto
    const passCodes = createPassCodes({
      keyText: () => KEY_TEXT,
      crypto: () => ({ subtle: counting, randomBytes: (n) => new Uint8Array(n) }),
      now: clock().now,
    })
    const { code } = await passCodes.makePassCode('pw')
    await passCodes.readPassCode(code)
    await passCodes.makePassCode('pw2')
    expect(digests).toBe(1)
  })
})

describe('pass codes: texts that are none', () => {
  const now = clock()
  const cases: [string, () => string][] = [
    ['empty text', () => ''],
    ['the prefix alone', () => 'TV1-'],
    ['another prefix', () => foreignCode(`${T0}|pw`).replace('TV1-', 'TV2-')],
    ['Base64 leaving remainder 1', () => 'TV1-' + 'A'.repeat(41)],
    ['characters outside Base64', () => 'TV1-' + '*'.repeat(40)],
    ['28 bytes or fewer', () => 'TV1-' + b64url(new Uint8Array(28))],
    ['another key text', () => foreignCode(`${T0 + 60}|pw`, 'another-key-text!!')],
    ['a damaged code', () => foreignCode(`${T0 + 60}|pw`).slice(0, -2) + 'AA'],
    ['an unbound form starting with "|"', () => foreignCode(`|${T0 + 60}pw`)],
    ['no "|" at all', () => foreignCode(`${T0 + 60}`)],
    ['an expiry that is no number', () => foreignCode(`soon|pw`)],
    ['an empty password (unbound)', () => foreignCode(`${T0 + 60}|`)],
    ['an empty password (bound)', () => foreignCode(`2|${T0 + 60}|${b64url(Buffer.from('id'))}|`)],
    ['a bound form with an expiry that is no number', () => foreignCode(`2|x|${b64url(Buffer.from('id'))}|pw`)],
  ]
  it.each(cases)('gives null for %s', async (_what, code) => {
    expect(await codes(now).readPassCode(code())).toBeNull()
  })

  it('reads an id field that does not decode as the empty file id', async () => {
    expect(await codes(now).readPassCode(foreignCode(`2|${T0 + 60}|A|pw`))).toEqual({ password: 'pw', fileId: '' })
  })

  it('reads a "2|..." text of three fields as the unbound form', async () => {
    // Expiry 2 lies in the past: the text is an unbound code that has long expired.
    expect(await codes(now).readPassCode(foreignCode(`2|${T0 + 60}|pw`))).toBeNull()
    expect(await codes(clock(0)).readPassCode(foreignCode(`2|${T0 + 60}|pw`))).toEqual({
      password: `${T0 + 60}|pw`,
      fileId: '',
    })
  })
})
