// DXF text as group pairs (a code line, then its value line) and the entities they form.

/**
 * All pairs of a text: codes side by side with where their value lines stand. Values are cut out of
 * the text only when asked for, since most groups of a drawing are never read.
 */
export interface PairList {
  text: string
  codes: Int32Array
  /** Value line i is text[starts[i], ends[i]). */
  starts: Int32Array
  ends: Int32Array
  length: number
}

/** The value line of pair `index`. */
export const pairValue = (pairs: PairList, index: number): string => pairs.text.slice(pairs.starts[index], pairs.ends[index])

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
 * Tells whether a CR that is not followed by an LF stands in a stretch of the text. The text is looked
 * through ahead in pieces with a pattern (far faster than a loop of character reads), from wherever
 * reading stands, so text passed over unread is never looked through.
 */
class LoneCrWatch {
  private static readonly PIECE = 1 << 16
  private checkedTo = 0
  /** The first lone CR found in what was looked through up to `checkedTo`, or Infinity. */
  private found = Infinity

  constructor(private readonly text: string) {}

  /** Whether [start, end) holds a lone CR; `start` never moves back between calls. */
  within(start: number, end: number): boolean {
    if (start > this.checkedTo || this.found < start) {
      this.checkedTo = start
      this.found = Infinity
    }
    while (this.found === Infinity && this.checkedTo < end) {
      const to = Math.min(this.text.length, this.checkedTo + LoneCrWatch.PIECE)
      // One character more, so that a CR at the piece's end is judged by what follows it.
      const match = /\r(?!\n)/.exec(this.text.slice(this.checkedTo, to + 1))
      if (match && this.checkedTo + match.index < to) this.found = this.checkedTo + match.index
      this.checkedTo = to
    }
    return this.found < end
  }
}

/**
 * Whether a line [start, lf) that follows a CR LF holds a CR other than the one before its LF. The
 * search stops at the first CR; searches from such lines never overlap (each line starts after a CR),
 * so together they read the text at most once.
 */
function hasCrBefore(text: string, start: number, lf: number): boolean {
  const contentEnd = lf > start && text.charCodeAt(lf - 1) === 13 ? lf - 1 : lf
  const cr = text.indexOf('\r', start)
  return cr !== -1 && cr < contentEnd
}

/** Whether text[start, end), blanks around it ignored, is `word` (upper case) in any case. */
function isWordAt(text: string, start: number, end: number, word: string): boolean {
  while (start < end && text.charCodeAt(start) <= SPACE) start++
  while (end > start && text.charCodeAt(end - 1) <= SPACE) end--
  if (end - start !== word.length) return false
  for (let k = 0; k < word.length; k++) {
    let c = text.charCodeAt(start + k)
    if (c >= 97 && c <= 122) c -= 32
    if (c !== word.charCodeAt(k)) return false
  }
  return true
}

/**
 * Splits at CR LF, CR or LF and pairs the lines; a pair whose code line is no integer is skipped.
 * With `sections`, the groups inside other sections are left out (their SECTION, name and ENDSEC
 * pairs stay), which spares reading the large parts of a file that are not drawn.
 */
export function readPairs(text: string, sections?: ReadonlySet<string>): PairList {
  // A pair takes ten characters or more: room for a text's pairs from the start spares growing the lists.
  let capacity = Math.max(1024, Math.ceil(text.length / 10))
  let codes = new Int32Array(capacity)
  let starts = new Int32Array(capacity)
  let ends = new Int32Array(capacity)
  let length = 0
  let position = 0
  const size = text.length
  // Where the next CR and LF stand at or after `position` (-1: none left); each is searched again only once passed.
  // Until a lone CR is met every line ends at the next LF (a CR before it is dropped): one search per line.
  // Only the text that is read line by line is looked through for lone CRs.
  const watch = new LoneCrWatch(text)
  let loneCr = false
  let nextCr = -1
  let nextLf = text.indexOf('\n')
  let code: number | null = null
  let isCodeLine = true
  let skipping = false
  let namePending = false
  let searchEnd = false
  let markers: SectionMarkers | undefined
  while (position < size || (!isCodeLine && position === size)) {
    if (isCodeLine && !loneCr) {
      // Nearly every code line is blanks and a few digits ended by CR LF or LF: read it without a
      // search. Anything else (a sign, a tab, a lone CR, too many digits) takes the general way below.
      let i = position
      let c = text.charCodeAt(i)
      while (c === SPACE) c = text.charCodeAt(++i)
      const digitsFrom = i
      let value = 0
      while (c >= 48 && c <= 57 && i - digitsFrom < 9) {
        value = value * 10 + (c - 48)
        c = text.charCodeAt(++i)
      }
      if (i > digitsFrom) {
        while (c === SPACE) c = text.charCodeAt(++i)
        const next = c === 10 ? i + 1 : c === 13 && text.charCodeAt(i + 1) === 10 ? i + 2 : -1
        if (next !== -1) {
          code = value
          isCodeLine = false
          position = next
          continue
        }
      }
    }
    if (nextCr !== -1 && nextCr < position) nextCr = text.indexOf('\r', position)
    if (nextLf !== -1 && nextLf < position) nextLf = text.indexOf('\n', position)
    let end = nextLf === -1 ? size : nextLf
    let after = end + 1
    // A value line after a CR LF is checked on its own, more cheaply than by the watch's pattern.
    const afterCrLf = !isCodeLine && nextLf !== -1 && text.charCodeAt(position - 2) === 13
    if (!loneCr && (afterCrLf ? hasCrBefore(text, position, end) : watch.within(position, end))) {
      loneCr = true
      nextCr = text.indexOf('\r', position)
    }
    if (!loneCr) {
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
      if (code === 0) {
        if (isWordAt(text, position, end, 'SECTION')) {
          namePending = true
          skipping = false
        } else if (isWordAt(text, position, end, 'ENDSEC')) {
          skipping = false
          namePending = false
        } else {
          namePending = false
          keep = !skipping
        }
      } else if (namePending && code === 2) {
        namePending = false
        skipping = sections !== undefined && !sections.has(text.slice(position, end).trim().toUpperCase())
        searchEnd = skipping && !loneCr
      } else if (skipping) {
        keep = false
      } else {
        namePending = false
      }
      if (keep) {
        if (length === capacity) {
          capacity *= 2
          codes = grown(codes, capacity)
          starts = grown(starts, capacity)
          ends = grown(ends, capacity)
        }
        codes[length] = code
        starts[length] = position
        ends[length] = end
        length++
      }
    }
    isCodeLine = !isCodeLine
    position = after
    if (position > size) break
    // A section that is not read is passed over in one search instead of line by line.
    if (searchEnd && isCodeLine) {
      searchEnd = false
      markers ??= sectionMarkers(text)
      position = sectionEndAt(markers, position)
    }
  }
  return { text, codes, starts, ends, length }
}

const isBlank = (c: number) => c === SPACE || c === TAB

/**
 * Where the code line of the next "0 / ENDSEC" pair at or after `from` starts (lines end at LF, a CR
 * before it dropped). The end is searched for in capitals and in small letters; when neither is found,
 * or a section seems to start before it (its end may be spelled otherwise), `from` itself is given
 * and the caller reads on line by line. Groups between sections are not read anyway, so passing over
 * them too loses nothing.
 */
function sectionEndAt(markers: SectionMarkers, from: number): number {
  for (const scan of markers.scans) scan.skipTo(from)
  const end = firstMarkerPair(markers.text, from, markers.ends)
  if (end === -1) return from
  const next = firstMarkerPair(markers.text, from, markers.starts)
  return next !== -1 && next < end ? from : end
}

/**
 * The places of a syllable in the text, searched for only as far as asked and kept. "SEC" is in both
 * "ENDSEC" and "SECTION", so one search serves the finders of both words: each search reads the
 * skipped text once, and what it reads is most of a file.
 */
class SyllableScan {
  readonly places: number[] = []
  private searchFrom = 0
  private done = false

  constructor(
    readonly text: string,
    private readonly syllable: string,
  ) {}

  /** Nothing before `from` is asked for any more: the search need not read it. */
  skipTo(from: number): void {
    if (this.searchFrom < from) this.searchFrom = from
  }

  /** The `index`-th place found, searching on as needed; -1 when there are no more. */
  place(index: number): number {
    while (index >= this.places.length && !this.done) {
      const k = this.text.indexOf(this.syllable, this.searchFrom)
      if (k === -1) this.done = true
      else {
        this.places.push(k)
        this.searchFrom = k + 1
      }
    }
    return index < this.places.length ? this.places[index] : -1
  }
}

/** Finds a word holding a syllable at or after a position that only grows. */
class WordFinder {
  private index = 0

  constructor(
    private readonly scan: SyllableScan,
    readonly word: string,
    /** Where the syllable stands in the word. */
    private readonly offset: number,
  ) {}

  next(from: number): number {
    for (; ; this.index++) {
      const k = this.scan.place(this.index)
      if (k === -1) return -1
      const at = k - this.offset
      if (at >= from && this.scan.text.startsWith(this.word, at)) return at
    }
  }
}

interface SectionMarkers {
  text: string
  scans: SyllableScan[]
  ends: WordFinder[]
  starts: WordFinder[]
}

function sectionMarkers(text: string): SectionMarkers {
  const upper = new SyllableScan(text, 'SEC')
  const lower = new SyllableScan(text, 'sec')
  return {
    text,
    scans: [upper, lower],
    ends: [new WordFinder(upper, 'ENDSEC', 3), new WordFinder(lower, 'endsec', 3)],
    starts: [new WordFinder(upper, 'SECTION', 0), new WordFinder(lower, 'section', 0)],
  }
}

/** The start of the code line of the first "0 / word" pair at or after `from`, the word in either spelling; -1 when none. */
function firstMarkerPair(text: string, from: number, finders: WordFinder[]): number {
  let best = -1
  for (const finder of finders) {
    for (let k = finder.next(from); k !== -1 && (best === -1 || k < best); k = finder.next(k + 1)) {
      const codeLine = markerCodeLineStart(text, from, k, finder.word.length)
      if (codeLine !== -1) {
        best = codeLine
        break
      }
    }
  }
  return best
}

/** For a word of `length` at `at`: the start of its "0" code line when it is a pair on its own lines at or after `from`, else -1. */
function markerCodeLineStart(text: string, from: number, at: number, length: number): number {
  let after = at + length
  while (after < text.length && isBlank(text.charCodeAt(after))) after++
  if (after < text.length && text.charCodeAt(after) === 13) after++
  if (after < text.length && text.charCodeAt(after) !== 10) return -1
  let i = at - 1
  while (i >= from && isBlank(text.charCodeAt(i))) i--
  if (i < from || text.charCodeAt(i) !== 10) return -1
  // The line before: blanks, "0", blanks, an optional CR.
  let j = i - 1
  if (j >= from && text.charCodeAt(j) === 13) j--
  while (j >= from && isBlank(text.charCodeAt(j))) j--
  if (j < from || text.charCodeAt(j) !== 48) return -1
  j--
  while (j >= from && isBlank(text.charCodeAt(j))) j--
  if (j >= from && text.charCodeAt(j) !== 10) return -1
  return j + 1
}

function grown(array: Int32Array, capacity: number): Int32Array<ArrayBuffer> {
  const next = new Int32Array(capacity)
  next.set(array)
  return next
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

  /** The groups before `index` alone (to leave out a subclass's groups, whose codes may repeat earlier ones). */
  head(index: number): DxfEntity {
    return new DxfEntity(this.type, this.pairs, this.start, Math.max(this.start, Math.min(index, this.end)))
  }

  codeAt(index: number): number {
    return this.pairs.codes[index]
  }

  valueAt(index: number): string {
    return pairValue(this.pairs, index)
  }

  numberAt(index: number, fallback: number): number {
    return pairNumber(this.pairs, index, fallback)
  }

  /** The first group of `code` as a float; missing or not finite gives `fallback`. */
  num(code: number, fallback = 0): number {
    const i = this.find(code)
    return i < 0 ? fallback : pairNumber(this.pairs, i, fallback)
  }

  /** The first group of `code`, trimmed; missing gives the empty text. */
  text(code: number): string {
    const i = this.find(code)
    return i < 0 ? '' : pairValue(this.pairs, i).trim()
  }

  /** Every group of `code` as floats, in order (groups that do not parse take `fallback`). */
  all(code: number, fallback = 0): number[] {
    const out: number[] = []
    const codes = this.pairs.codes
    for (let i = this.start; i < this.end; i++) if (codes[i] === code) out.push(pairNumber(this.pairs, i, fallback))
    return out
  }
}

/** Exact powers of ten: a product or quotient with one of them rounds once, so it is exact to the last bit. */
const EXACT_POWERS = Array.from({ length: 23 }, (_, k) => 10 ** k)
const MAX_EXACT_MANTISSA = 2 ** 53

/**
 * Value line `index` as a float, read in place. A plain decimal whose digits make an integer below
 * 2^53, with a small exponent, is computed as digits times an exact power of ten, which gives the same bits
 * as parseFloat (one correctly rounded operation on exact operands); anything else goes to
 * parseFloat. Most groups of a drawing are such numbers, and this spares cutting each out.
 */
export function pairNumber(pairs: PairList, index: number, fallback: number): number {
  const text = pairs.text
  let i = pairs.starts[index]
  let end = pairs.ends[index]
  while (i < end && isBlank(text.charCodeAt(i))) i++
  while (end > i && isBlank(text.charCodeAt(end - 1))) end--
  let negative = false
  let c = text.charCodeAt(i)
  if (c === 45 || c === 43) {
    negative = c === 45
    i++
  }
  let mantissa = 0
  let scale = 0
  let seen = false
  for (; i < end; i++) {
    c = text.charCodeAt(i) - 48
    if (c < 0 || c > 9) break
    seen = true
    mantissa = mantissa * 10 + c
  }
  if (i < end && text.charCodeAt(i) === 46) {
    for (i++; i < end; i++) {
      c = text.charCodeAt(i) - 48
      if (c < 0 || c > 9) break
      seen = true
      mantissa = mantissa * 10 + c
      scale--
    }
  }
  if (seen && i < end && (text.charCodeAt(i) === 69 || text.charCodeAt(i) === 101)) {
    i++
    let exponentNegative = false
    c = text.charCodeAt(i)
    if (c === 45 || c === 43) {
      exponentNegative = c === 45
      i++
    }
    let exponent = 0
    let exponentDigits = 0
    for (; i < end && exponentDigits < 5; i++, exponentDigits++) {
      c = text.charCodeAt(i) - 48
      if (c < 0 || c > 9) break
      exponent = exponent * 10 + c
    }
    if (exponentDigits === 0) return toNumber(pairValue(pairs, index), fallback)
    scale += exponentNegative ? -exponent : exponent
  }
  if (!seen || i !== end || mantissa >= MAX_EXACT_MANTISSA || scale < -22 || scale > 22) {
    return toNumber(pairValue(pairs, index), fallback)
  }
  const magnitude = scale < 0 ? mantissa / EXACT_POWERS[-scale] : mantissa * EXACT_POWERS[scale]
  return negative ? -magnitude : magnitude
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
  const { codes, length } = pairs
  let i = 0
  while (i < length) {
    if (codes[i] !== 0 || upperTrim(pairValue(pairs, i)) !== 'SECTION') {
      i++
      continue
    }
    let start = i + 1
    let name = ''
    if (start < length && codes[start] === 2) {
      name = upperTrim(pairValue(pairs, start))
      start++
    }
    let end = start
    while (end < length && !(codes[end] === 0 && upperTrim(pairValue(pairs, end)) === 'ENDSEC')) end++
    sections.push({ name, start, end })
    i = end + 1
  }
  return sections
}

/** The entities of a pair range: each code 0 pair starts one. Groups before the first are dropped. */
export function groupEntities(pairs: PairList, start: number, end: number): DxfEntity[] {
  const out: DxfEntity[] = []
  const { codes } = pairs
  let i = start
  while (i < end && codes[i] !== 0) i++
  while (i < end) {
    const type = upperTrim(pairValue(pairs, i))
    let j = i + 1
    while (j < end && codes[j] !== 0) j++
    out.push(new DxfEntity(type, pairs, i + 1, j))
    i = j
  }
  return out
}
