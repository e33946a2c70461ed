import { richPlainText } from '../richtext'
import { cellSpanAt, type TableLike } from './tableGrid'

const OPENERS = '（([【'
const CLOSERS = ')）]】'
const SEPARATOR = /^([.、，,:：][ \t\u00a0]*)/
const CHINESE = '零〇一二三四五六七八九十两壹贰叁肆伍陆柒捌玖拾'
const PLAIN_DIGITS = '零一二三四五六七八九'
const MONEY_DIGITS = '零壹贰叁肆伍陆柒捌玖'
const MONEY = /[壹贰叁肆伍陆柒捌玖拾]/

const ROMAN_VALUES: Record<string, number> = { Ⅼ: 50, Ⅽ: 100, Ⅾ: 500, Ⅿ: 1000, ⅼ: 50, ⅽ: 100, ⅾ: 500, ⅿ: 1000 }
for (let i = 0; i < 12; i++) {
  ROMAN_VALUES[String.fromCharCode(0x2160 + i)] = i + 1
  ROMAN_VALUES[String.fromCharCode(0x2170 + i)] = i + 1
}
const ROMAN_TABLE: [number, string][] = [
  [1000, 'Ⅿ'], [900, 'ⅭⅯ'], [500, 'Ⅾ'], [400, 'ⅭⅮ'], [100, 'Ⅽ'], [90, 'ⅩⅭ'], [50, 'Ⅼ'], [40, 'ⅩⅬ'], [10, 'Ⅹ'],
  [9, 'Ⅸ'], [8, 'Ⅷ'], [7, 'Ⅶ'], [6, 'Ⅵ'], [5, 'Ⅴ'], [4, 'Ⅳ'], [3, 'Ⅲ'], [2, 'Ⅱ'], [1, 'Ⅰ'],
]

function readRoman(text: string): number | undefined {
  let total = 0
  for (let i = 0; i < text.length; i++) {
    const v = ROMAN_VALUES[text[i]]
    const next = ROMAN_VALUES[text[i + 1]] ?? 0
    total += v < next ? -v : v
  }
  return total > 0 ? total : undefined
}

function writeRoman(value: number, small: boolean): string | undefined {
  if (value < 1 || value > 3999) return undefined
  let out = ''
  for (const [v, s] of ROMAN_TABLE) while (value >= v) (out += s), (value -= v)
  return small ? [...out].map((ch) => String.fromCharCode(ch.charCodeAt(0) + 0x10)).join('') : out
}

const chineseDigit = (ch: string): number => {
  if (ch === '〇' || ch === '零') return 0
  if (ch === '两') return 2
  const plain = PLAIN_DIGITS.indexOf(ch)
  return plain >= 0 ? plain : MONEY_DIGITS.indexOf(ch)
}
const isTen = (ch: string) => ch === '十' || ch === '拾'

/** One digit, or a ten sign at the first or second place ("十", "十九", "二十", "二十三"). */
function readChinese(text: string): number | undefined {
  const ch = [...text]
  if (ch.length === 1) return isTen(ch[0]) ? 10 : chineseDigit(ch[0])
  if (ch.length === 2 && isTen(ch[0])) return 10 + chineseDigit(ch[1])
  if (ch.length === 2 && isTen(ch[1])) return chineseDigit(ch[0]) * 10
  if (ch.length === 3 && isTen(ch[1]) && !isTen(ch[0]) && !isTen(ch[2])) return chineseDigit(ch[0]) * 10 + chineseDigit(ch[2])
  return undefined
}

function writeChinese(value: number, money: boolean): string | undefined {
  if (value < 1 || value > 99) return undefined
  const digits = money ? MONEY_DIGITS : PLAIN_DIGITS
  const ten = money ? '拾' : '十'
  if (value < 10) return digits[value]
  const tens = Math.floor(value / 10)
  const unit = value % 10
  return `${tens === 1 ? '' : digits[tens]}${ten}${unit ? digits[unit] : ''}`
}

/**
 * The number that follows a cell text starting with a number, written the same way (with the
 * same brackets and separator), or undefined when the text starts with no number.
 */
export function nextNumberText(text: string): string | undefined {
  const s = text.replace(/^[ \t\u00a0]+/, '')
  let i = 0
  const open = s[0] && OPENERS.includes(s[0]) ? s[0] : ''
  i += open.length
  const rest = s.slice(i)
  let body = /^\d{1,6}/.exec(rest)?.[0]
  let next: string | undefined
  if (body) {
    if (!open && /^\.\d/.test(rest.slice(body.length))) return undefined
    const v = Number(body) + 1
    next = body.length > 1 && body.startsWith('0') ? String(v).padStart(body.length, '0') : String(v)
  } else if ((body = /^[\u2160-\u217f]+/.exec(rest)?.[0])) {
    const v = readRoman(body)
    next = v === undefined ? undefined : writeRoman(v + 1, body.charCodeAt(0) >= 0x2170)
  } else if ((body = new RegExp(`^[${CHINESE}]+`).exec(rest)?.[0])) {
    const v = readChinese(body)
    next = v === undefined ? undefined : writeChinese(v + 1, MONEY.test(body))
  }
  if (!body || next === undefined) return undefined
  i += body.length
  const close = s[i] && CLOSERS.includes(s[i]) ? s[i] : ''
  i += close.length
  const sep = SEPARATOR.exec(s.slice(i))?.[1] ?? ''
  if (!open && !close && !sep && /^\d/.test(s.slice(i))) return undefined
  return `${open}${next}${close}${sep}`
}

/**
 * The suggestion for an empty cell: the next number after the nearest non-blank cell above it in
 * the same column (a merge's rows count as its first row), or undefined.
 */
export function suggestedNumber(t: TableLike, r: number, c: number): string | undefined {
  const rows = t.rows ?? []
  if (richPlainText(rows[r]?.[c] ?? '').trim() !== '') return undefined
  let row = cellSpanAt(t, r, c).r - 1
  while (row >= 0) {
    const span = cellSpanAt(t, row, c)
    const text = richPlainText(rows[span.r]?.[span.c] ?? '')
    if (text.trim() !== '') return nextNumberText(text)
    row = span.r - 1
  }
  return undefined
}
