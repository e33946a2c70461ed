// DXF text as group pairs (a code line, then its value line) and the entities they form.

/** All pairs of a text, codes and values side by side. */
export interface PairList {
  codes: Int32Array
  values: string[]
  length: number
}

const SPACE = 32
const TAB = 9

/** A code line as a base-10 integer (blanks around it allowed), or null. */
export function parseGroupCode(line: string): number | null {
  return parseCodeAt(line, 0, line.length)
}

/** The code line text[start, end) as a base-10 integer, read in place. */
function parseCodeAt(text: string, start: number, end: number): number | null {
  let i = start
  while (i < end && (text.charCodeAt(i) === SPACE || text.charCodeAt(i) === TAB)) i++
  while (end > i && (text.charCodeAt(end - 1) === SPACE || text.charCodeAt(end - 1) === TAB)) end--
  if (i === end) return null
  let sign = 1
  const first = text.charCodeAt(i)
  if (first === 45 || first === 43) {
    if (first === 45) sign = -1
    i++
    if (i === end) return null
  }
  let value = 0
  for (; i < end; i++) {
    const digit = text.charCodeAt(i) - 48
    if (digit < 0 || digit > 9) return null
    value = value * 10 + digit
    // Group codes are small; anything this long is not one.
    if (value > 1e9) return null
  }
  return sign * value
}

/**
 * Splits at CR LF, CR or LF and pairs the lines; a pair whose code line is no integer is skipped.
 * With `sections`, the groups inside other sections are left out (their SECTION, name and ENDSEC
 * pairs stay), which spares reading the large parts of a file that are not drawn.
 */
export function readPairs(text: string, sections?: ReadonlySet<string>): PairList {
  let codes = new Int32Array(1024)
  const values: string[] = []
  let length = 0
  let position = 0
  const size = text.length
  // Where the next CR and LF stand at or after `position` (-1: none left); each is searched again only once passed.
  // Without a lone CR every line ends at the next LF (a CR before it is dropped): one search per line.
  const loneCr = /\r(?!\n)/.test(text)
  let nextCr = loneCr ? text.indexOf('\r') : -1
  let nextLf = text.indexOf('\n')
  let code: number | null = null
  let isCodeLine = true
  let skipping = false
  let namePending = false
  while (position < size || (!isCodeLine && position === size)) {
    if (nextCr !== -1 && nextCr < position) nextCr = text.indexOf('\r', position)
    if (nextLf !== -1 && nextLf < position) nextLf = text.indexOf('\n', position)
    let end: number
    let after: number
    if (!loneCr) {
      end = nextLf === -1 ? size : nextLf
      after = end + 1
      if (end > position && text.charCodeAt(end - 1) === 13) end--
    } else if (nextCr === -1 && nextLf === -1) {
      end = size
      after = size + 1
    } else if (nextLf === -1 || (nextCr !== -1 && nextCr < nextLf)) {
      end = nextCr
      after = nextLf === nextCr + 1 ? nextCr + 2 : nextCr + 1
    } else {
      end = nextLf
      after = nextLf + 1
    }
    if (isCodeLine) {
      code = parseCodeAt(text, position, end)
    } else if (code !== null) {
      let keep = true
      let value = ''
      if (code === 0) {
        value = text.slice(position, end)
        const word = value.trim().toUpperCase()
        if (word === 'SECTION') {
          namePending = true
          skipping = false
        } else if (word === 'ENDSEC') {
          skipping = false
          namePending = false
        } else {
          namePending = false
          keep = !skipping
        }
      } else if (namePending && code === 2) {
        value = text.slice(position, end)
        namePending = false
        skipping = sections !== undefined && !sections.has(value.trim().toUpperCase())
      } else if (skipping) {
        keep = false
      } else {
        namePending = false
        value = text.slice(position, end)
      }
      if (keep) {
        if (length === codes.length) {
          const grown = new Int32Array(codes.length * 2)
          grown.set(codes)
          codes = grown
        }
        codes[length] = code
        values.push(value)
        length++
      }
    }
    isCodeLine = !isCodeLine
    position = after
    if (position > size) break
  }
  return { codes, values, length }
}

/** One entity: its type and the pairs after its code 0 pair, up to the next code 0. */
export class DxfEntity {
  constructor(
    readonly type: string,
    private readonly pairs: PairList,
    /** Index of the first group after the type pair. */
    readonly start: number,
    /** Index one past the last group. */
    readonly end: number,
  ) {}

  /** Index of the first group of `code` at or after `from`, or -1. */
  find(code: number, from = this.start): number {
    const codes = this.pairs.codes
    for (let i = Math.max(from, this.start); i < this.end; i++) if (codes[i] === code) return i
    return -1
  }

  has(code: number): boolean {
    return this.find(code) >= 0
  }

  codeAt(index: number): number {
    return this.pairs.codes[index]
  }

  valueAt(index: number): string {
    return this.pairs.values[index]
  }

  numberAt(index: number, fallback: number): number {
    return toNumber(this.pairs.values[index], fallback)
  }

  /** The first group of `code` as a float; missing or not finite gives `fallback`. */
  num(code: number, fallback = 0): number {
    const i = this.find(code)
    return i < 0 ? fallback : toNumber(this.pairs.values[i], fallback)
  }

  /** The first group of `code`, trimmed; missing gives the empty text. */
  text(code: number): string {
    const i = this.find(code)
    return i < 0 ? '' : this.pairs.values[i].trim()
  }

  /** Every group of `code` as floats, in order (groups that do not parse take `fallback`). */
  all(code: number, fallback = 0): number[] {
    const out: number[] = []
    const codes = this.pairs.codes
    for (let i = this.start; i < this.end; i++) if (codes[i] === code) out.push(toNumber(this.pairs.values[i], fallback))
    return out
  }
}

export function toNumber(value: string, fallback: number): number {
  const n = parseFloat(value)
  return Number.isFinite(n) ? n : fallback
}

/** A section: its upper-cased name and its pair range (without the SECTION and ENDSEC pairs). */
export interface DxfSection {
  name: string
  start: number
  end: number
}

const upperTrim = (value: string) => value.trim().toUpperCase()

export function findSections(pairs: PairList): DxfSection[] {
  const sections: DxfSection[] = []
  const { codes, values, length } = pairs
  let i = 0
  while (i < length) {
    if (codes[i] !== 0 || upperTrim(values[i]) !== 'SECTION') {
      i++
      continue
    }
    let start = i + 1
    let name = ''
    if (start < length && codes[start] === 2) {
      name = upperTrim(values[start])
      start++
    }
    let end = start
    while (end < length && !(codes[end] === 0 && upperTrim(values[end]) === 'ENDSEC')) end++
    sections.push({ name, start, end })
    i = end + 1
  }
  return sections
}

/** The entities of a pair range: each code 0 pair starts one. Groups before the first are dropped. */
export function groupEntities(pairs: PairList, start: number, end: number): DxfEntity[] {
  const out: DxfEntity[] = []
  const { codes, values } = pairs
  let i = start
  while (i < end && codes[i] !== 0) i++
  while (i < end) {
    const type = upperTrim(values[i])
    let j = i + 1
    while (j < end && codes[j] !== 0) j++
    out.push(new DxfEntity(type, pairs, i + 1, j))
    i = j
  }
  return out
}
