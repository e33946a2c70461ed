// Reading and writing inline style texts ("prop: value; prop: value").

/** The declarations of a style text, properties lower-cased; a later declaration wins. */
export function parseStyleText(style: string | null | undefined): Map<string, string> {
  const result = new Map<string, string>()
  if (!style) return result
  for (const declaration of splitDeclarations(style)) {
    const colon = declaration.indexOf(':')
    if (colon <= 0) continue
    const property = declaration.slice(0, colon).trim().toLowerCase()
    const value = declaration.slice(colon + 1).trim()
    if (property === '' || value === '') continue
    result.set(property, value)
  }
  return result
}

function splitDeclarations(style: string): string[] {
  const parts: string[] = []
  let quote = ''
  let start = 0
  for (let i = 0; i < style.length; i++) {
    const ch = style[i]
    if (quote) {
      if (ch === '\\') i++
      else if (ch === quote) quote = ''
    } else if (ch === '"' || ch === "'") {
      quote = ch
    } else if (ch === ';') {
      parts.push(style.slice(start, i))
      start = i + 1
    }
  }
  parts.push(style.slice(start))
  return parts
}

export function serialiseStyle(declarations: Map<string, string>): string {
  return Array.from(declarations, ([property, value]) => `${property}:${value}`).join(';')
}

/**
 * The first family of a font-family text or a font face attribute: trimmed, with
 * one leading and one trailing quote removed.
 */
export function firstFontFamily(value: string): string {
  let family = value.split(',')[0].trim()
  if (family.startsWith('"') || family.startsWith("'")) family = family.slice(1)
  if (family.endsWith('"') || family.endsWith("'")) family = family.slice(0, -1)
  return family
}

/** A font family that cannot leave its declaration: none of ; ( ) { } \ < > and no comment. */
export function isSafeFontFamily(value: string): boolean {
  return !/[;(){}\\<>]/.test(value) && !value.includes('/*')
}
