// Identifiers: sections, pages and blocks get random UUID texts; the document
// itself gets 32 hexadecimal digits when it is first saved.

interface RandomSource {
  randomUUID?: () => string
  getRandomValues?: <T extends ArrayBufferView | null>(array: T) => T
}

function randomSource(): RandomSource | undefined {
  return (globalThis as { crypto?: RandomSource }).crypto
}

function fallbackId(): string {
  return Math.random().toString(36).slice(2) + Date.now().toString(36)
}

/** A random UUID text (36 characters with hyphens), or a base-36 text where no random source exists. */
export function newUuid(): string {
  const source = randomSource()
  if (source?.randomUUID) return source.randomUUID()
  if (source?.getRandomValues) {
    const bytes = source.getRandomValues(new Uint8Array(16))
    bytes[6] = (bytes[6] & 0x0f) | 0x40
    bytes[8] = (bytes[8] & 0x3f) | 0x80
    const hex = Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('')
    return `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}`
  }
  return fallbackId()
}

/** A document id: 32 hexadecimal digits without hyphens. */
export function newDocumentId(): string {
  const source = randomSource()
  if (source?.getRandomValues) {
    const bytes = source.getRandomValues(new Uint8Array(16))
    return Array.from(bytes, (b) => b.toString(16).padStart(2, '0')).join('')
  }
  let hex = ''
  while (hex.length < 32) hex += Math.floor(Math.random() * 16).toString(16)
  return hex
}
