// Base64url (URL-safe alphabet, no "=" padding), as pass codes carry their bytes.

export function toBase64url(bytes: Uint8Array): string {
  let binary = ''
  for (let i = 0; i < bytes.length; i += 0x8000) {
    binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000))
  }
  return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '')
}

/** The bytes of Base64url text, or null when it does not decode. */
export function fromBase64url(text: string): Uint8Array | null {
  const standard = text.replace(/-/g, '+').replace(/_/g, '/')
  const remainder = standard.length % 4
  if (remainder === 1) return null
  const padded = remainder === 2 ? standard + '==' : remainder === 3 ? standard + '=' : standard
  let binary: string
  try {
    binary = atob(padded)
  } catch {
    return null
  }
  return Uint8Array.from(binary, (ch) => ch.charCodeAt(0))
}
