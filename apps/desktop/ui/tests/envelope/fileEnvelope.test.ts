import { createCipheriv, pbkdf2Sync, randomBytes } from 'node:crypto'
import { describe, expect, it } from 'vitest'
import { createFileEnvelope } from '../../src/envelope/fileEnvelope'
import { countingCrypto } from '../codec/cryptoFixture'

const envelope = createFileEnvelope(() => countingCrypto(3))
const pkg = new TextEncoder().encode('PK\u0003\u0004 a small package')
const text = (bytes: Uint8Array) => new TextDecoder().decode(bytes)

/** An envelope made with node's own cipher, as another installation's program would write it. */
function foreignEnvelope(header: Uint8Array, data: Uint8Array, password: string): Uint8Array {
  const salt = randomBytes(16)
  const iv = randomBytes(12)
  const key = pbkdf2Sync(password, salt, 120_000, 32, 'sha256')
  const cipher = createCipheriv('aes-256-gcm', key, iv)
  const ciphertext = Buffer.concat([cipher.update(data), cipher.final()])
  return new Uint8Array(Buffer.concat([header, salt, iv, cipher.getAuthTag(), ciphertext]))
}

describe('file envelope: versions written', () => {
  const cases: [string, string | null, string | null, string, number[]][] = [
    ['no id, no label', null, null, 'QUONENC2', []],
    ['an id only', 'ab12', null, 'QUONENC3', [4, ...Buffer.from('ab12')]],
    ['a label only', null, '测试', 'QUONENC4', [0, 6, ...Buffer.from('测试')]],
    ['an id and a label', 'ab12', 'env', 'QUONENC4', [4, ...Buffer.from('ab12'), 3, ...Buffer.from('env')]],
  ]
  it.each(cases)('writes %s as %s and opens it again', async (_what, fileId, label, magic, fields) => {
    const bytes = await envelope.wrapEnvelope(pkg, 'pw', fileId, label)
    expect(text(bytes.subarray(0, 8))).toBe(magic)
    expect(Array.from(bytes.subarray(8, 8 + fields.length))).toEqual(fields)
    expect(bytes.length).toBe(8 + fields.length + 44 + pkg.length)
    expect(envelope.isEnvelope(bytes)).toBe(true)
    expect(envelope.envelopeFileId(bytes)).toBe(fileId)
    expect(envelope.envelopeLabel(bytes)).toBe(label)
    expect(await envelope.unwrapEnvelope(bytes, 'pw')).toEqual(pkg)
  })

  it('stores salt, IV, tag, then ciphertext, as other installations read them', async () => {
    const bytes = await envelope.wrapEnvelope(pkg, 'pw', 'id', null)
    const h = 8 + 1 + 2
    const key = pbkdf2Sync('pw', bytes.subarray(h, h + 16), 120_000, 32, 'sha256')
    const decipher = (await import('node:crypto')).createDecipheriv('aes-256-gcm', key, bytes.subarray(h + 16, h + 28))
    decipher.setAuthTag(bytes.subarray(h + 28, h + 44))
    expect(new Uint8Array(Buffer.concat([decipher.update(bytes.subarray(h + 44)), decipher.final()]))).toEqual(pkg)
  })

  it('cuts a 130-character file id and a long label to their first 120 bytes', async () => {
    const id = 'x'.repeat(130)
    const bytes = await envelope.wrapEnvelope(pkg, 'pw', id, 'L'.repeat(200))
    expect(bytes[8]).toBe(120)
    expect(envelope.envelopeFileId(bytes)).toBe('x'.repeat(120))
    expect(envelope.envelopeLabel(bytes)).toBe('L'.repeat(120))
    expect(await envelope.unwrapEnvelope(bytes, 'pw')).toEqual(pkg)
  })

  it('may cut inside a character; the broken end reads as a replacement character', async () => {
    const id = 'a' + '工'.repeat(41) // 124 bytes: the cut leaves two bytes of the 40th character
    const bytes = await envelope.wrapEnvelope(pkg, 'pw', id, null)
    expect(envelope.envelopeFileId(bytes)).toBe('a' + '工'.repeat(39) + '\uFFFD')
  })
})

describe('file envelope: opening', () => {
  it('opens envelopes of every version written elsewhere', async () => {
    const magic = (v: number) => Buffer.from(`QUONENC${v}`)
    const headers = [
      magic(2),
      Buffer.concat([magic(3), Buffer.from([3]), Buffer.from('abc')]),
      Buffer.concat([magic(4), Buffer.from([0, 2]), Buffer.from('lb')]),
    ]
    for (const header of headers) {
      expect(await envelope.unwrapEnvelope(foreignEnvelope(header, pkg, '口令'), '口令')).toEqual(pkg)
    }
  })

  it('accepts exactly header + 44 bytes (an empty package) and refuses one byte less', async () => {
    for (const [id, label] of [[null, null], ['abc', null], ['abc', 'env']]) {
      const bytes = await envelope.wrapEnvelope(new Uint8Array(), 'pw', id, label)
      expect(await envelope.unwrapEnvelope(bytes, 'pw')).toEqual(new Uint8Array())
      expect(await envelope.unwrapEnvelope(bytes.subarray(0, bytes.length - 1), 'pw')).toBeNull()
    }
  })

  it('gives null for a wrong password and for a damaged byte, without a message', async () => {
    const bytes = await envelope.wrapEnvelope(pkg, 'pw', 'id', 'env')
    expect(await envelope.unwrapEnvelope(bytes, 'PW')).toBeNull()
    const damaged = bytes.slice()
    damaged[damaged.length - 1] ^= 1
    expect(await envelope.unwrapEnvelope(damaged, 'pw')).toBeNull()
  })

  const b = (...parts: (string | number[])[]) =>
    new Uint8Array(parts.flatMap((p) => (typeof p === 'string' ? [...Buffer.from(p)] : p)))
  const refused: [string, Uint8Array][] = [
    ['a bare zip', b('PK', [3, 4], 'x'.repeat(60))],
    ['an unknown version', b('QUONENC5', 'x'.repeat(60))],
    ['a magic only (version 3)', b('QUONENC3')],
    ['a version 3 id longer than the data', b('QUONENC3', [200], 'x'.repeat(60))],
    ['fewer than 7 bytes', b('QUON')],
  ]
  it.each(refused)('refuses %s', async (_what, bytes) => {
    expect(await envelope.unwrapEnvelope(bytes, 'pw')).toBeNull()
    expect(envelope.envelopeFileId(bytes)).toBeNull()
    expect(envelope.envelopeLabel(bytes)).toBeNull()
  })

  it('reads the id of a version 4 header that ends after its id, but neither label nor package', async () => {
    const bytes = b('QUONENC4', [2], 'ab')
    expect(envelope.envelopeFileId(bytes)).toBe('ab')
    expect(envelope.envelopeLabel(bytes)).toBeNull()
    expect(await envelope.unwrapEnvelope(bytes, 'pw')).toBeNull()
  })

  it('gives null, never an exception, for every cut and for damage anywhere in the sealed part', async () => {
    const whole = await envelope.wrapEnvelope(new Uint8Array([1, 2, 3]), 'pw', 'id', 'env')
    for (let length = 0; length < whole.length; length++) {
      const cut = whole.subarray(0, length)
      expect(await envelope.unwrapEnvelope(cut, 'pw')).toBeNull()
      expect(() => [envelope.envelopeFileId(cut), envelope.envelopeLabel(cut)]).not.toThrow()
    }
    // The header (id and label) is not authenticated; from the salt on every byte counts.
    for (let at = 8 + 1 + 2 + 1 + 3; at < whole.length; at += 3) {
      const damaged = whole.slice()
      damaged[at] ^= 0x80
      expect(await envelope.unwrapEnvelope(damaged, 'pw')).toBeNull()
    }
  })

  it('tells envelopes from bare packages by their magic', () => {
    expect(envelope.isEnvelope(b('QUONENC2'))).toBe(true)
    expect(envelope.isEnvelope(b('QUONENC4', [0]))).toBe(true)
    expect(envelope.isEnvelope(b('QUONENC1', 'x'.repeat(60)))).toBe(false)
    expect(envelope.isEnvelope(b('quonenc2', 'x'.repeat(60)))).toBe(false)
    expect(envelope.isEnvelope(b('QUONENC'))).toBe(false)
  })
})
