/**
 * Text as XML character data: the markup characters are escaped, a carriage return is kept as a
 * reference (a parser would turn a literal one into a line feed), and characters XML 1.0 cannot
 * carry at all (other control characters, lone surrogates, U+FFFE and U+FFFF) are dropped.
 */
export function xmlText(text: string): string {
  let out = ''
  for (const char of text) {
    const code = char.codePointAt(0)!
    switch (char) {
      case '&': out += '&amp;'; continue
      case '<': out += '&lt;'; continue
      case '>': out += '&gt;'; continue
      case '"': out += '&quot;'; continue
      case '\r': out += '&#13;'; continue
    }
    const allowed =
      code === 0x9 || code === 0xa ||
      (code >= 0x20 && code <= 0xd7ff) ||
      (code >= 0xe000 && code <= 0xfffd) ||
      code >= 0x10000
    if (allowed) out += char
  }
  return out
}
