/** Number formats of page tokens. */
export type PageNumberFormat = 'arabic' | 'chinese' | 'financial' | 'roman'

const ROMAN: [number, string][] = [
  [1000, 'M'], [900, 'CM'], [500, 'D'], [400, 'CD'], [100, 'C'], [90, 'XC'],
  [50, 'L'], [40, 'XL'], [10, 'X'], [9, 'IX'], [5, 'V'], [4, 'IV'], [1, 'I'],
]

const HAN = {
  chinese: { digits: '零一二三四五六七八九', units: ['', '十', '百', '千'] },
  financial: { digits: '零壹贰叁肆伍陆柒捌玖', units: ['', '拾', '佰', '仟'] },
} as const

function roman(n: number): string {
  if (n < 1 || n > 3999) return String(n)
  let rest = n
  let out = ''
  for (const [value, letters] of ROMAN) {
    while (rest >= value) {
      out += letters
      rest -= value
    }
  }
  return out
}

function han(n: number, style: 'chinese' | 'financial'): string {
  const { digits, units } = HAN[style]
  if (n < 0 || n > 9999) return String(n)
  if (n === 0) return digits[0]
  let out = ''
  let zeroPending = false
  for (let place = 3; place >= 0; place--) {
    const digit = Math.floor(n / 10 ** place) % 10
    const below = n % 10 ** place
    if (digit === 0) {
      if (out !== '' && below > 0) zeroPending = true
      continue
    }
    if (zeroPending) out += digits[0]
    zeroPending = false
    const omitOne = style === 'chinese' && place === 1 && n >= 10 && n <= 19
    out += (omitOne ? '' : digits[digit]) + units[place]
  }
  return out
}

/** A page number written in one of the token formats (unknown formats: arabic). */
export function formatPageNumber(n: number, format: string = 'arabic'): string {
  const whole = Math.trunc(n)
  switch (format.toLowerCase()) {
    case 'roman':
      return roman(whole)
    case 'chinese':
      return han(whole, 'chinese')
    case 'financial':
      return han(whole, 'financial')
    default:
      return String(whole)
  }
}

const FORMATS = new Set(['arabic', 'chinese', 'financial', 'roman'])

/**
 * Replaces the page tokens of a header or footer text: "&n"/"&N" section
 * number, "&P" total pages, "&p" page number and `{{quon:name[:format]}}`.
 * With `html`, an ampersand that begins a character reference ("&nbsp;") is
 * left alone. Unknown names and formats stay as written.
 */
export function replacePageTokens(
  text: string,
  sectionNo: number,
  pageNo: number,
  totalPages: number,
  sectionPageNo = 1,
  sectionPages = 1,
  html = false,
): string {
  if (!text) return ''
  const values: Record<string, number> = {
    sectionno: sectionNo,
    totalpages: totalPages,
    sectionpages: sectionPages,
    pageno: pageNo,
    sectionpageno: sectionPageNo,
  }
  const ampersand = html ? /&[A-Za-z][A-Za-z0-9]*;|&[nNPp]/g : /&[nNPp]/g
  const withAmpersands = text.replace(ampersand, (token) => {
    if (token.length > 2) return token
    if (token === '&P') return String(totalPages)
    if (token === '&p') return String(pageNo)
    return String(sectionNo)
  })
  return withAmpersands.replace(/\{\{quon:([A-Za-z]+)(?::([A-Za-z]+))?\}\}/gi, (token, name: string, format?: string) => {
    const value = values[name.toLowerCase()]
    if (value === undefined) return token
    if (format !== undefined && !FORMATS.has(format.toLowerCase())) return token
    return formatPageNumber(value, format ?? 'arabic')
  })
}
