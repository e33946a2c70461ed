// What crosses the bridge as text. Byte arrays travel as {"$bytes": "<Base64>"}: building and parsing
// a JSON array of numbers costs the web view about two seconds per MiB. At this module's surface bytes
// are arrays of numbers 0 to 255 unless asked for as Uint8Arrays; callers may hand in Uint8Arrays, which
// take the fast road.

const BYTES_KEY = '$bytes'

export function bytesToBase64(bytes: Uint8Array): string {
  let binary = ''
  const chunk = 0x8000
  for (let i = 0; i < bytes.length; i += chunk) {
    binary += String.fromCharCode.apply(null, bytes.subarray(i, i + chunk) as unknown as number[])
  }
  return btoa(binary)
}

export function base64ToBytes(text: string): Uint8Array {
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

/**
 * Answers from wire form: byte objects become arrays of numbers 0 to 255, or, with `typed`, Uint8Arrays
 * (for answers that may carry megabytes, such as a clipboard picture).
 */
export function fromWire(value: unknown, options: { typed?: boolean } = {}): unknown {
  if (isByteObject(value)) {
    const bytes = base64ToBytes(value[BYTES_KEY])
    return options.typed ? bytes : Array.from(bytes)
  }
  if (Array.isArray(value)) return value.map((item) => fromWire(item, options))
  if (typeof value === 'object' && value !== null) {
    const out: Record<string, unknown> = {}
    for (const [key, item] of Object.entries(value)) out[key] = fromWire(item, options)
    return out
  }
  return value
}
