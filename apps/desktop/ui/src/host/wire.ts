// What crosses the bridge as text. Byte arrays travel as {"$bytes": "<Base64>"} both ways, the one
// byte form of every call and answer: building and parsing a JSON array of numbers costs the web view
// about two seconds per MiB. At this module's surface bytes are Uint8Arrays both ways: an answer's
// bytes stay one typed array, never a list of numbers, which for a drawing of a few MB cost the page
// more than the drawing's conversion.

const BYTES_KEY = '$bytes'

// The engine's own Base64 of typed arrays, where it has one (a loop over characters otherwise).
type Base64Native = { toBase64?: () => string }
const withBase64 = Uint8Array as unknown as { fromBase64?: (text: string) => Uint8Array }

export function bytesToBase64(bytes: Uint8Array): string {
  const native = (bytes as unknown as Base64Native).toBase64
  if (typeof native === 'function') return native.call(bytes)
  let binary = ''
  const chunk = 0x8000
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk) as unknown as number[])
  }
  return btoa(binary)
}

export function base64ToBytes(text: string): Uint8Array {
  if (typeof withBase64.fromBase64 === 'function') return withBase64.fromBase64(text)
  const binary = atob(text)
  const out = new Uint8Array(binary.length)
  for (let i = 0; i < binary.length; i++) out[i] = binary.charCodeAt(i)
  return out
}

function isByteObject(value: unknown): value is { [BYTES_KEY]: string } {
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return false
  const keys = Object.keys(value)
  return keys.length === 1 && keys[0] === BYTES_KEY && typeof (value as Record<string, unknown>)[BYTES_KEY] === 'string'
}

/** Arguments to wire form: typed byte arrays become byte objects; everything else is kept. */
export function toWire(value: unknown): unknown {
  if (value instanceof Uint8Array) return { [BYTES_KEY]: bytesToBase64(value) }
  if (value instanceof ArrayBuffer) return { [BYTES_KEY]: bytesToBase64(new Uint8Array(value)) }
  if (Array.isArray(value)) return value.map(toWire)
  if (typeof value === 'object' && value !== null) {
    const out: Record<string, unknown> = {}
    for (const [key, item] of Object.entries(value)) out[key] = toWire(item)
    return out
  }
  return value
}

/** Answers from wire form: byte objects become Uint8Arrays. */
export function fromWire(value: unknown): unknown {
  if (isByteObject(value)) return base64ToBytes(value[BYTES_KEY])
  if (Array.isArray(value)) return value.map(fromWire)
  if (typeof value === 'object' && value !== null) {
    const out: Record<string, unknown> = {}
    for (const [key, item] of Object.entries(value)) out[key] = fromWire(item)
    return out
  }
  return value
}
