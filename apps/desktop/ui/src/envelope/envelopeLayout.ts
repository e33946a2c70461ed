// The three envelope layouts. After the magic, version 3 carries the file id and version 4 the file id
// and the environment label, each behind a one-byte length; then salt, IV, tag and ciphertext.

export const ENVELOPE_MAGICS = { 2: 'QUONENC2', 3: 'QUONENC3', 4: 'QUONENC4' } as const
export type EnvelopeVersion = keyof typeof ENVELOPE_MAGICS

export const MAGIC_LENGTH = 8
export const SALT_LENGTH = 16
export const IV_LENGTH = 12
export const TAG_LENGTH = 16
/** Longest file id or label kept, in UTF-8 bytes. */
export const FIELD_LIMIT = 120
/** Salt, IV and tag: what follows the header of an envelope around an empty package. */
export const SEALED_OVERHEAD = SALT_LENGTH + IV_LENGTH + TAG_LENGTH

const latin1 = (bytes: Uint8Array) => String.fromCharCode(...bytes)

/** The version whose magic the bytes begin with, or null. */
export function envelopeVersion(bytes: Uint8Array): EnvelopeVersion | null {
  if (bytes.length < MAGIC_LENGTH) return null
  const magic = latin1(bytes.subarray(0, MAGIC_LENGTH))
  for (const version of [2, 3, 4] as const) if (ENVELOPE_MAGICS[version] === magic) return version
  return null
}

/** Length of the header before the salt, or null when the data cannot hold it. */
export function headerLength(bytes: Uint8Array): number | null {
  const version = envelopeVersion(bytes)
  if (version === 2) return MAGIC_LENGTH
  if (version === null || bytes.length <= MAGIC_LENGTH) return null
  const afterId = MAGIC_LENGTH + 1 + bytes[MAGIC_LENGTH]
  if (version === 3) return afterId
  if (bytes.length <= afterId) return null
  return afterId + 1 + bytes[afterId]
}

function textField(bytes: Uint8Array, lengthAt: number): string | null {
  if (bytes.length <= lengthAt) return null
  const length = bytes[lengthAt]
  if (length === 0 || bytes.length < lengthAt + 1 + length) return null
  const text = new TextDecoder('utf-8').decode(bytes.subarray(lengthAt + 1, lengthAt + 1 + length))
  return text === '' ? null : text
}

export function fileIdField(bytes: Uint8Array): string | null {
  const version = envelopeVersion(bytes)
  return version === 3 || version === 4 ? textField(bytes, MAGIC_LENGTH) : null
}

export function labelField(bytes: Uint8Array): string | null {
  if (envelopeVersion(bytes) !== 4 || bytes.length <= MAGIC_LENGTH) return null
  return textField(bytes, MAGIC_LENGTH + 1 + bytes[MAGIC_LENGTH])
}

const cut = (text: string | null | undefined) => new TextEncoder().encode(text ?? '').subarray(0, FIELD_LIMIT)

/** A document id as its envelope header carries it and `fileIdField` reads it back: cut to 120 bytes. */
export const headerFileId = (id: string | null | undefined): string => new TextDecoder('utf-8').decode(cut(id))

/** The header for a file id and label: version 4 with a label, else 3 with an id, else 2. */
export function buildHeader(fileId: string | null | undefined, label: string | null | undefined): Uint8Array {
  const id = cut(fileId)
  const name = cut(label)
  const magic = (version: EnvelopeVersion) => Uint8Array.from(ENVELOPE_MAGICS[version], (ch) => ch.charCodeAt(0))
  if (name.length > 0) return Uint8Array.from([...magic(4), id.length, ...id, name.length, ...name])
  if (id.length > 0) return Uint8Array.from([...magic(3), id.length, ...id])
  return magic(2)
}
