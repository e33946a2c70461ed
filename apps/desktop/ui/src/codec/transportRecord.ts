// Layout of the payload record stored as "document.bin": magic, version, id, epoch, IV, then the
// AES-GCM ciphertext with its tag. Multi-byte integers are big-endian.

export const RECORD_MAGIC = 'zanrel'
export const RECORD_VERSION = 1
export const IV_LENGTH = 12
export const TAG_LENGTH = 16
const EPOCH_LENGTH = 6
const FIXED_HEAD = 10 // magic (6), version (2), id length (2)

/** Empty id, ciphertext that is the tag alone. */
export const MIN_RECORD_LENGTH = FIXED_HEAD + EPOCH_LENGTH + IV_LENGTH + TAG_LENGTH

export const RECORD_ERRORS = {
  tooShort: 'quonTransport: 载荷过短，无法解密',
  badMagic: 'quonTransport: 载荷魔数非法',
  version: (found: number) => `quonTransport: 不支持的协议版本 ${found}（当前 ${RECORD_VERSION}）`,
  idLength: 'quonTransport: 载荷 id 长度非法',
  epoch: 'quonTransport: 载荷 epoch 非法',
} as const

export interface RecordParts {
  id: string
  epoch: string
  iv: Uint8Array
  /** Ciphertext followed by the 16-byte tag. */
  sealed: Uint8Array
}

const utf8 = new TextEncoder()
const MAGIC_BYTES = utf8.encode(RECORD_MAGIC)

/** The local year and month as six digits, YYYYMM. */
export function epochOf(date: Date): string {
  return String(date.getFullYear()).padStart(4, '0') + String(date.getMonth() + 1).padStart(2, '0')
}

function isEpoch(bytes: Uint8Array): boolean {
  return bytes.length === EPOCH_LENGTH && bytes.every((b) => b >= 0x30 && b <= 0x39)
}

export function assembleRecord(parts: RecordParts): Uint8Array {
  const id = utf8.encode(parts.id)
  if (id.length > 0xffff) throw new Error(RECORD_ERRORS.idLength)
  const epoch = utf8.encode(parts.epoch)
  if (!isEpoch(epoch)) throw new Error(RECORD_ERRORS.epoch)
  const out = new Uint8Array(FIXED_HEAD + id.length + EPOCH_LENGTH + parts.iv.length + parts.sealed.length)
  const view = new DataView(out.buffer)
  out.set(MAGIC_BYTES, 0)
  view.setUint16(6, RECORD_VERSION)
  view.setUint16(8, id.length)
  let at = FIXED_HEAD
  out.set(id, at)
  at += id.length
  out.set(epoch, at)
  at += EPOCH_LENGTH
  out.set(parts.iv, at)
  at += parts.iv.length
  out.set(parts.sealed, at)
  return out
}

/** Splits a record; the first failing check throws its message. */
export function parseRecord(bytes: Uint8Array): RecordParts {
  if (bytes.length < MIN_RECORD_LENGTH) throw new Error(RECORD_ERRORS.tooShort)
  if (!MAGIC_BYTES.every((b, i) => bytes[i] === b)) throw new Error(RECORD_ERRORS.badMagic)
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength)
  const version = view.getUint16(6)
  if (version !== RECORD_VERSION) throw new Error(RECORD_ERRORS.version(version))
  const idLength = view.getUint16(8)
  if (bytes.length < MIN_RECORD_LENGTH + idLength) throw new Error(RECORD_ERRORS.idLength)
  let at = FIXED_HEAD
  const id = new TextDecoder('utf-8').decode(bytes.subarray(at, at + idLength))
  at += idLength
  const epochBytes = bytes.subarray(at, at + EPOCH_LENGTH)
  if (!isEpoch(epochBytes)) throw new Error(RECORD_ERRORS.epoch)
  at += EPOCH_LENGTH
  return {
    id,
    epoch: String.fromCharCode(...epochBytes),
    iv: bytes.subarray(at, at + IV_LENGTH),
    sealed: bytes.subarray(at + IV_LENGTH),
  }
}
