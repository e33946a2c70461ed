// Character references and escaping of text that goes into HTML.

const NAMED: Record<string, string> = {
  nbsp: ' ',
  amp: '&',
  lt: '<',
  gt: '>',
  quot: '"',
  apos: "'",
}

const REFERENCE = /&(#[xX][0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);/g

function decodeReference(whole: string, body: string): string {
  if (body[0] !== '#') return NAMED[body.toLowerCase()] ?? whole
  const hex = body[1] === 'x' || body[1] === 'X'
  const code = parseInt(body.slice(hex ? 2 : 1), hex ? 16 : 10)
  if (!Number.isFinite(code) || code <= 0 || code > 0x10ffff) return whole
  if (code >= 0xd800 && code <= 0xdfff) return whole
  const text = String.fromCodePoint(code)
  return text === '\u00a0' ? ' ' : text
}

/**
 * Replaces numeric and the few named character references the editor writes;
 * any other reference is left as written. No-break spaces become plain spaces.
 */
export function decodeEntities(text: string | null | undefined): string {
  if (!text) return ''
  return text.replace(/\u00a0/g, ' ').replace(REFERENCE, decodeReference)
}

/** Escapes text for an HTML text position. */
export function escapeHtml(text: string | null | undefined): string {
  if (!text) return ''
  return text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;')
}

/** Escapes text for a double-quoted HTML attribute value. */
export function escapeAttribute(text: string | null | undefined): string {
  return escapeHtml(text).replace(/"/g, '&quot;')
}

/** True when the text holds something that looks like a tag. */
export function isRichText(text: string | null | undefined): boolean {
  if (!text) return false
  // Any ">" after the first tag start will do; looking for it once keeps long texts linear.
  const start = /<\/?[a-z]/i.exec(text)
  return start !== null && text.indexOf('>', start.index) !== -1
}

/** Tags removed and references decoded: the reading of rich text without an HTML parser. */
export function stripTags(html: string): string {
  return decodeEntities(html.replace(/<br\s*\/?>/gi, '\n').replace(/<[^<>]*>/g, ''))
}
