// Text content of TEXT, ATTRIB and MTEXT: control codes and MTEXT formatting.
import { MAX_STACKS, stackMark } from './textLayout'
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
    .replace(UNICODE, (_, hex: string) => {
      const code = parseInt(hex, 16)
      // Noncharacters are no text; those the stacked fractions' marks use would be taken for one.
      return code >= 0xfdd0 && code <= 0xfdef ? '' : String.fromCharCode(code)
    })
}

const STACK = /\\S([^;]*?)([\^#/])([^;]*);/g
const NONCHARACTERS = /[\ufdd0-\ufdef]/g
// Codes of a backslash and a letter with an argument up to ";" (a unicode escape is not one).
const ARGUMENT_CODE = /\\(?!U\+[0-9A-Fa-f]{4})[A-Za-z][^;]*;/g
const SWITCHES = /\\[LlOoKk]/g
const STRAY_BACKSLASH = /\\(?!U\+[0-9A-Fa-f]{4})/g

export interface MtextContent {
  /** The lines, each stacked fraction standing as its mark. */
  text: string
  /** The stacked fractions, in order. */
  stacks?: TextTolerance[]
  /** A height set for the whole content (\H): absolute, or relative to the entity's with `relative`. */
  height?: { value: number; relative: boolean }
  /** A width factor set for the whole content (\W). */
  widthFactor?: number
}

const LEADING_CODE = /^\\([A-Za-z])([^;]*);/

/**
 * Height (\H) and width (\W) codes that stand before the first character shown and hold to the end
 * of the content: the usual way an editor sets them for the whole text. One that a group ("{...}")
 * closes before the end holds for part of the text only and is left out.
 */
function leadingFormat(raw: string): Pick<MtextContent, 'height' | 'widthFactor'> {
  const out: Pick<MtextContent, 'height' | 'widthFactor'> = {}
  let i = 0
  let depth = 0
  let groupStart = -1
  const found: { kind: 'H' | 'W'; argument: string; depth: number }[] = []
  while (i < raw.length) {
    if (raw[i] === '{') {
      if (depth === 0) groupStart = i
      depth++
      i++
      continue
    }
    if (raw[i] === '\\' && /[LlOoKk]/.test(raw[i + 1] ?? '')) {
      i += 2
      continue
    }
    const code = LEADING_CODE.exec(raw.slice(i, i + 80))
    if (!code || code[1] === 'P' || code[1] === 'p' || code[1] === 'S' || code[1] === 'U') break
    if (code[1] === 'H' || code[1] === 'W') found.push({ kind: code[1], argument: code[2], depth })
    i += code[0].length
  }
  // A code inside a group holds only if that group closes at the very end.
  const groupHoldsToEnd = () => {
    if (groupStart < 0) return false
    let level = 0
    for (let j = groupStart; j < raw.length; j++) {
      if (raw[j] === '\\') j++
      else if (raw[j] === '{') level++
      else if (raw[j] === '}' && --level === 0) return raw.slice(j + 1).trim() === ''
    }
    return true
  }
  for (const { kind, argument, depth: at } of found) {
    if (at > 1 || (at === 1 && !groupHoldsToEnd())) continue
    const relative = /x$/i.test(argument.trim())
    const value = parseFloat(argument)
    if (!(value > 0) || !Number.isFinite(value)) continue
    if (kind === 'H') out.height = out.height?.relative && relative ? { value: out.height.value * value, relative } : { value, relative }
    else out.widthFactor = value
  }
  return out
}

/**
 * Plain lines, every stacked fraction (upper, separator, lower) and the height and width set for the
 * whole of MTEXT content. A fraction with an empty lower part or one equal to its upper part is its
 * upper part; the others stay where they stand, as marks, up to the marks there are, and any after
 * those are written out ("upper/lower").
 */
export function stripMtextFormatting(raw: string): MtextContent {
  const stacks: TextTolerance[] = []
  let text = raw.replace(NONCHARACTERS, '').replace(/\\[Pp]/g, '\n').replace(/\\~/g, ' ')
  text = text.replace(STACK, (_, upper: string, separator: string, lower: string) => {
    if (lower === '' || lower === upper) return upper
    const stack = { upper: cleanPart(upper), lower: cleanPart(lower), separator }
    if (stacks.length >= MAX_STACKS) return `${stack.upper}/${stack.lower}`
    stacks.push(stack)
    return stackMark(stacks.length - 1)
  })
  text = text.replace(SWITCHES, '').replace(ARGUMENT_CODE, '').replace(/[{}]/g, '').replace(STRAY_BACKSLASH, '')
  const content: MtextContent = { text: decodeControlCodes(text), ...leadingFormat(raw) }
  if (stacks.length > 0) content.stacks = stacks
  return content
}

function cleanPart(part: string): string {
  return decodeControlCodes(part.replace(/[{}]/g, '').replace(STRAY_BACKSLASH, '').trim())
}
