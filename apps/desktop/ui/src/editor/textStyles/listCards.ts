// The bullet and numbering cards of the paragraph group: each rewrites the lines of a text block
// with its marks. Lines keep their data chips and form fields; the text around them is written
// back escaped, so characters such as "<" stay text.
import { leading, plainLines, withLeading, writeLines, type Line } from './lineMarks'

export const BULLET_CARDS = [
  { mark: '● ', tip: '实心圆点' },
  { mark: '○ ', tip: '空心圆' },
  { mark: '■ ', tip: '实心方块' },
  { mark: '◆ ', tip: '菱形' },
  { mark: '➢ ', tip: '箭头' },
  { mark: '✓ ', tip: '对勾' },
] as const

export type NumberFormat = 'arabic' | 'paren' | 'round' | 'circled' | 'lower' | 'upper'

export const NUMBER_CARDS: readonly { format: NumberFormat; label: string; tip: string }[] = [
  { format: 'arabic', label: '1.', tip: '阿拉伯数字' },
  { format: 'paren', label: '1)', tip: '数字右括号' },
  { format: 'round', label: '(1)', tip: '数字圆括号' },
  { format: 'circled', label: '①', tip: '带圈数字' },
  { format: 'lower', label: 'a.', tip: '小写字母' },
  { format: 'upper', label: 'A.', tip: '大写字母' },
]

/**
 * The prefix of line i (from 0). Circled numbers end at ⑳ and letters at z; later lines
 * fall back to the plain "i+1. ".
 */
export function numberPrefix(format: NumberFormat, i: number): string {
  const n = i + 1
  switch (format) {
    case 'paren':
      return `${n}) `
    case 'round':
      return `(${n}) `
    case 'circled':
      return i < 20 ? String.fromCharCode(0x2460 + i) + ' ' : `${n}. `
    case 'lower':
      return i < 26 ? String.fromCharCode(0x61 + i) + '. ' : `${n}. `
    case 'upper':
      return i < 26 ? String.fromCharCode(0x41 + i) + '. ' : `${n}. `
    default:
      return `${n}. `
  }
}

/** A list marker at the start of a line, with the one white-space character after it. */
const LIST_MARKER = /^(?:[·●○■◆➢✓]|\d+[.)]|\(\d+\)|[①-⑳]|[A-Za-z][.)])\s/

const stripMarker = (line: Line): Line => withLeading(line, leading(line).replace(LIST_MARKER, ''))
const isEmptyLine = (line: Line) => line.every((p) => 'text' in p && p.text === '')

export interface ListPatch {
  text: string
  bullet: boolean
}

export function applyBulletCard(text: string | null | undefined, mark: string): ListPatch {
  const lines = plainLines(text).map((line) => {
    const bare = stripMarker(line)
    return withLeading(bare, mark + leading(bare))
  })
  return { text: writeLines(lines), bullet: true }
}

export function applyNumberCard(text: string | null | undefined, format: NumberFormat): ListPatch {
  const lines = plainLines(text).map((line, i) => {
    const bare = stripMarker(line)
    return withLeading(bare, numberPrefix(format, i) + leading(bare))
  })
  return { text: writeLines(lines), bullet: false }
}

/** "无": every line loses its marker. */
export function removeListMarks(text: string | null | undefined): ListPatch {
  return { text: writeLines(plainLines(text).map(stripMarker)), bullet: false }
}

/** Which card the pop-ups mark: a bullet mark, a number format, "none", or null for none of them. */
export function markedCard(text: string | null | undefined): { bullet: string | null; number: NumberFormat | null; none: boolean } {
  const first = plainLines(text).find((line) => !isEmptyLine(line))
  const lead = first ? leading(first) : ''
  return {
    bullet: BULLET_CARDS.find((c) => lead.startsWith(c.mark))?.mark ?? null,
    number: NUMBER_CARDS.find((c) => lead.startsWith(numberPrefix(c.format, 0)))?.format ?? null,
    none: !LIST_MARKER.test(lead),
  }
}
