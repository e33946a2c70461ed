import { createCipheriv, createHash } from 'node:crypto'
import { encode } from '@msgpack/msgpack'
import { describe, expect, it } from 'vitest'
import { createTransportCodec } from '../../src/codec/quonTransport'
import { RECORD_ERRORS, MIN_RECORD_LENGTH } from '../../src/codec/transportRecord'
import { countingCrypto } from './cryptoFixture'

const LABEL = 'fifteen-chars-x'
const march = () => new Date(2026, 2, 14, 10, 0, 0)

function codec(label = LABEL, now = march) {
  return createTransportCodec({ keyLabel: () => label, crypto: () => countingCrypto(7), now })
}

const sampleDoc = {
  title: '底座焊接工艺',
  orderId: 3,
  ratio: 0.5,
  pages: [{ id: 'a', blocks: [{ type: 'image', image: { md5: 'f'.repeat(32) } }] }],
}

/** A record header: magic, version, id length, id bytes, epoch; then `tail` bytes of zeros. */
interface HeaderFields {
  magic?: string
  version?: number
  id?: Uint8Array
  idLength?: number
  epoch?: string
  tail?: number
}

function header(fields: HeaderFields) {
  const { magic = 'zanrel', version = 1, id = new Uint8Array(), epoch = '202603', tail = 28 } = fields
  const idLength = fields.idLength ?? id.length
  const m = new TextEncoder().encode(magic)
  const e = new TextEncoder().encode(epoch)
  const out = new Uint8Array(m.length + 4 + id.length + e.length + tail)
  out.set(m, 0)
  new DataView(out.buffer).setUint16(m.length, version)
  new DataView(out.buffer).setUint16(m.length + 2, idLength)
  out.set(id, m.length + 4)
  out.set(e, m.length + 4 + id.length)
  return out
}

describe('transport record: encode and decode', () => {
  it('round-trips a document under its id and lays the header out field by field', async () => {
    const bytes = await codec().encode(sampleDoc, 'ab12')
    expect(new TextDecoder().decode(bytes.subarray(0, 6))).toBe('zanrel')
    expect([bytes[6], bytes[7], bytes[8], bytes[9]]).toEqual([0, 1, 0, 4])
    expect(new TextDecoder().decode(bytes.subarray(10, 14))).toBe('ab12')
    expect(new TextDecoder().decode(bytes.subarray(14, 20))).toBe('202603')
    expect(Array.from(bytes.subarray(20, 32))).toEqual([7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18])
    expect(await codec().decode(bytes)).toEqual(sampleDoc)
  })

  it('reads a record written by another program with the same label', async () => {
    const id = '0123456789abcdef0123456789abcdef'
    const key = createHash('sha256').update(`${LABEL}::202411:${id}`, 'utf8').digest()
    const iv = Buffer.alloc(12, 9)
    const cipher = createCipheriv('aes-256-gcm', key, iv)
    const sealed = Buffer.concat([cipher.update(encode(sampleDoc)), cipher.final(), cipher.getAuthTag()])
    const head = Buffer.alloc(10)
    head.write('zanrel', 0, 'latin1')
    head.writeUInt16BE(1, 6)
    head.writeUInt16BE(32, 8)
    const record = new Uint8Array(Buffer.concat([head, Buffer.from(id), Buffer.from('202411'), iv, sealed]))
    expect(await codec().decode(record)).toEqual(sampleDoc)
  })

  it('stores the UTF-8 length of a non-ASCII id', async () => {
    const bytes = await codec().encode({}, '工艺')
    expect(new DataView(bytes.buffer).getUint16(8)).toBe(6)
    expect(bytes.length).toBe(MIN_RECORD_LENGTH + 6 + 1) // empty map is one byte
  })

  it('gives fresh bytes for each encoding that decode to equal documents', async () => {
    const shared = createTransportCodec({ keyLabel: () => LABEL, now: march })
    const one = await shared.encode(sampleDoc, 'x')
    const two = await shared.encode(sampleDoc, 'x')
    expect(one).not.toEqual(two)
    expect(await shared.decode(one)).toEqual(await shared.decode(two))
  })

  it('reads undefined properties back as null, keeps dates and bytes', async () => {
    const when = new Date(Date.UTC(2025, 0, 2, 3, 4, 5))
    const back = (await codec().decode(await codec().encode({ a: undefined, when, raw: new Uint8Array([1, 2]) }))) as Record<string, unknown>
    expect(back).toEqual({ a: null, when, raw: new Uint8Array([1, 2]) })
  })

  it('keeps reading a record written in another month', async () => {
    const written = await codec(LABEL, () => new Date(2019, 11, 31)).encode(sampleDoc, 'id')
    expect(new TextDecoder().decode(written.subarray(12, 18))).toBe('201912')
    expect(await codec(LABEL, march).decode(written)).toEqual(sampleDoc)
  })

  it('fails to decrypt under another key label', async () => {
    const bytes = await codec().encode(sampleDoc, 'id')
    await expect(codec('another-label-x').decode(bytes)).rejects.toThrow()
  })

  it.each([
    ['a byte of the id', 10],
    ['a digit of the epoch', 13],
  ])('fails to decrypt when %s changes, because the key changes', async (_what, offset) => {
    const bytes = await codec().encode(sampleDoc, 'abc')
    bytes[offset] = bytes[offset] === 0x31 ? 0x32 : 0x31
    await expect(codec().decode(bytes)).rejects.toThrow()
  })
})

describe('transport record: refused records', () => {
  const cases: [string, Uint8Array, string][] = [
    ['43 bytes', header({ tail: 27 }), RECORD_ERRORS.tooShort],
    ['another magic', header({ magic: 'zanreL' }), RECORD_ERRORS.badMagic],
    ['version 2', header({ version: 2 }), 'quonTransport: 不支持的协议版本 2（当前 1）'],
    ['version 0', header({ version: 0 }), 'quonTransport: 不支持的协议版本 0（当前 1）'],
    ['an id longer than the record', header({ idLength: 1 }), RECORD_ERRORS.idLength],
    ['an epoch with a letter', header({ epoch: '2026a3' }), RECORD_ERRORS.epoch],
    ['an epoch with a blank', header({ epoch: ' 20263' }), RECORD_ERRORS.epoch],
  ]
  it.each(cases)('refuses %s with its message', async (_what, bytes, message) => {
    await expect(codec().decode(bytes)).rejects.toThrow(new Error(message))
  })

  it('rejects every cut of a record with an error and returns nothing', async () => {
    const whole = await codec().encode(sampleDoc, 'ab12')
    for (let length = 0; length < whole.length; length++) {
      await expect(codec().decode(whole.subarray(0, length))).rejects.toBeInstanceOf(Error)
    }
  })

  it('takes a 44-byte record with an empty id past the header checks to decryption', async () => {
    const record = header({})
    expect(record.length).toBe(44)
    const error = await codec().decode(record).catch((e: unknown) => e)
    expect((error as Error).name).toBe('OperationError')
  })

  it('opens a 44-byte record whose tag is valid for the empty plaintext only as far as MessagePack', async () => {
    // Build the record by hand: tag of an empty plaintext under the record key of (202603, "").
    const { subtle } = countingCrypto()
    const digest = await subtle.digest('SHA-256', new TextEncoder().encode(`${LABEL}::202603:`))
    const key = await subtle.importKey('raw', digest, 'AES-GCM', false, ['encrypt'])
    const iv = new Uint8Array(12)
    const tag = new Uint8Array(await subtle.encrypt({ name: 'AES-GCM', iv }, key, new Uint8Array()))
    const record = header({ tail: 0 })
    const full = new Uint8Array(44)
    full.set(record, 0)
    full.set(iv, 16)
    full.set(tag, 28)
    // Decryption succeeds; an empty MessagePack input is the decoder's own error.
    const error = await codec().decode(full).catch((e: unknown) => e)
    expect(error).toBeInstanceOf(RangeError)
  })
})
