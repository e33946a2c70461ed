// Values typed into typed fill blocks and cells, cleaned for their kind, and
// date texts as the calendar reads and writes them.
import { escapeHtml } from '../../richtext/entities'

export type TypedFillKind = 'text' | 'number' | 'date' | string

/** Digits, "." and "-" only; a "-" only in front, only the first ".". */
export function cleanNumber(text: string): string {
  let out = ''
  let dot = false
  for (const ch of text) {
    if (ch >= '0' && ch <= '9') out += ch
    else if (ch === '-' && out === '') out += ch
    else if (ch === '.' && !dot) {
      dot = true
      out += ch
    }
  }
  return out
}

const CJK_DATE = /^\s*(\d{1,4})\s*年\s*(\d{1,2})\s*月\s*(\d{1,2})\s*日?\s*$/

/**
 * Digits and the separators "-", "/" and "." only. A date written with
 * 年, 月 and 日 would lose its separators that way and become a bare number,
 * so it is written with "-" instead.
 */
export function cleanDate(text: string): string {
  const cjk = CJK_DATE.exec(text)
  if (cjk) return `${cjk[1]}-${cjk[2]}-${cjk[3]}`
  return text.replace(/[^0-9\-/.]/g, '')
}

/** The stored text of a typed value: cleaned for its kind, trimmed, escaped into a span when it holds mark-up characters. */
export function cleanTypedValue(kind: TypedFillKind, text: string): string {
  let value = String(text ?? '').replace(/\r\n?/g, '\n')
  if (kind === 'number') value = cleanNumber(value)
  else if (kind === 'date') value = cleanDate(value)
  value = value.trim()
  if (value === '') return ''
  if (/[<>&]/.test(value)) return `<span>${escapeHtml(value).replace(/\n/g, '<br>')}</span>`
  return value
}

export interface DateValue {
  year: number
  month: number
  day: number
  /** The separator a picked day is written with. */
  separator: '-' | '/' | '.'
}

const SEPARATED = /^\s*(\d{1,4})\s*([-/.])\s*(\d{1,2})\s*\2\s*(\d{1,2})\s*$/

/** The date a field value holds, or null; month 1 to 12, day 1 to 31. */
export function parseDateValue(text: string): DateValue | null {
  const value = String(text ?? '')
  const match = SEPARATED.exec(value) ?? CJK_DATE.exec(value)
  if (!match) return null
  const [year, month, day] = match.length === 5 ? [match[1], match[3], match[4]] : [match[1], match[2], match[3]]
  const m = Number(month)
  const d = Number(day)
  if (m < 1 || m > 12 || d < 1 || d > 31) return null
  const separator = value.includes('.') ? '.' : value.includes('/') ? '/' : '-'
  return { year: Number(year), month: m, day: d, separator }
}

/** "YYYY-MM-DD" with the separator given. */
export function formatDateValue(year: number, month: number, day: number, separator = '-'): string {
  const two = (n: number) => String(n).padStart(2, '0')
  return [String(year).padStart(4, '0'), two(month), two(day)].join(separator)
}
