// Text content of TEXT, ATTRIB and MTEXT: control codes and MTEXT formatting.
import type { TextTolerance } from './types'

const UNICODE = /\\U\+([0-9A-Fa-f]{4})/g

/**
 * "%%d", "%%c", "%%p" (any case), "%%%%", "%%nnn" (the character of that number) and "\U+XXXX" to the
 * characters they stand for; the underline, overline and strike-through switches "%%u", "%%o" and
 * "%%k" are dropped.
 */
export function decodeControlCodes(text: string): string {
  if (!text.includes('%%') && !text.includes('\\U+')) return text
  return text
    .replace(/%%%%|%%[dDcCpPuUoOkK]|%%\d{3}/g, (code) => {
      if (code.length === 5) {
        const n = Number(code.slice(2))
        // Printable ASCII and Latin-1 stand for themselves; others are symbols of a shape font.
        return (n >= 32 && n <= 126) || (n >= 160 && n <= 255) ? String.fromCharCode(n) : code
      }
      switch (code[2]) {
        case 'd':
        case 'D':
          return '°'
        case 'c':
        case 'C':
          return 'Ø'
        case 'p':
        case 'P':
          return '±'
        case 'u':
        case 'U':
        case 'o':
        case 'O':
        case 'k':
        case 'K':
          return ''
        default:
          return '%'
      }
    })
    .replace(UNICODE, (_, hex: string) => String.fromCharCode(parseInt(hex, 16)))
}

const STACK = /\\S([^;]*?)([\^#/])([^;]*);/g
// Codes of a backslash and a letter with an argument up to ";" (a unicode escape is not one).
const ARGUMENT_CODE = /\\(?!U\+[0-9A-Fa-f]{4})[A-Za-z][^;]*;/g
const SWITCHES = /\\[LlOoKk]/g
const STRAY_BACKSLASH = /\\(?!U\+[0-9A-Fa-f]{4})/g

export interface MtextContent {
  text: string
  tolerance?: TextTolerance
}

/** Plain lines and the first stacked fraction of MTEXT content. */
export function stripMtextFormatting(raw: string): MtextContent {
  let tolerance: TextTolerance | undefined
  let text = raw.replace(/\\[Pp]/g, '\n').replace(/\\~/g, ' ')
  text = text.replace(STACK, (_, upper: string, separator: string, lower: string) => {
    if (lower === '' || lower === upper) return upper
    if (!tolerance) tolerance = { upper: cleanPart(upper), lower: cleanPart(lower), separator }
    return ''
  })
  text = text.replace(SWITCHES, '').replace(ARGUMENT_CODE, '').replace(/[{}]/g, '').replace(STRAY_BACKSLASH, '')
  return { text: decodeControlCodes(text), tolerance }
}

function cleanPart(part: string): string {
  return decodeControlCodes(part.replace(/[{}]/g, '').replace(STRAY_BACKSLASH, '').trim())
}
