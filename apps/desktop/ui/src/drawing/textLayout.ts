// Placement rules both renderers share for drawing texts. A drawing's text height is the height of
// its capital letters: the font size that gives capitals of that height depends on the font.
import type { TextPrimitive, TextStyle, VerticalAlign } from './types'

/**
 * Font size per cap height where the font cannot be measured: the capitals of the sans-serif fonts
 * texts are drawn with stand about 0.72 of the font size.
 */
export const FONT_SIZE_PER_CAP_HEIGHT = 1.38
/** Baselines of the lines of a text stand this many cap heights apart. */
export const LINE_SPACING = 5 / 3
/** The lowest ink (descenders) below the baseline, in cap heights. */
export const DESCENT = 0.3
/** Tolerance parts are drawn at this fraction of the text size. */
export const TOLERANCE_SIZE = 0.7
export const TOLERANCE_GAP = 0.18

/** Estimated width of a line at size 1: CJK 1, ASCII letters and digits 0.58, signs 0.42, blank 0.3, others 0.45. */
export function estimateWidth(line: string): number {
  let width = 0
  for (const ch of line) {
    const c = ch.codePointAt(0)!
    if ((c >= 0x2e80 && c <= 0x9fff) || (c >= 0xf900 && c <= 0xfaff)) width += 1
    else if ((c >= 48 && c <= 57) || (c >= 65 && c <= 90) || (c >= 97 && c <= 122)) width += 0.58
    else if (ch === '+' || ch === '-' || ch === '−' || ch === '.') width += 0.42
    else if (ch === ' ') width += 0.3
    else width += 0.45
  }
  return width
}

/** How far the first baseline lies below the anchor, for capitals `cap` high: top aligns the capitals' tops, bottom the descenders, and a text's middle (72 = 4) the middle between the two. */
export function baselineShift(align: VerticalAlign, cap: number): number {
  if (align === 'top') return cap
  if (align === 'middle') return cap / 2
  if (align === 'textMiddle') return ((1 - DESCENT) * cap) / 2
  if (align === 'bottom') return -DESCENT * cap
  return 0
}

/** The shift of the whole block of lines, baselines `spacing` apart, for middle and bottom alignment. */
export function lineBlockOffset(align: VerticalAlign, lines: number, spacing: number): number {
  if (align === 'middle' || align === 'textMiddle') return (-(lines - 1) * spacing) / 2
  if (align === 'bottom') return -(lines - 1) * spacing
  return 0
}

/** The horizontal offset of a line of total width `total`. */
export function alignOffset(text: TextPrimitive, total: number): number {
  if (text.horizontalAlign === 'center') return -total / 2
  if (text.horizontalAlign === 'right') return -total
  return 0
}

/**
 * A paragraph broken into lines no wider than `maxWidth` where it can break: at spaces, and before
 * and after CJK characters. A word wider than the line stands on a line of its own.
 */
export function wrapLine(paragraph: string, maxWidth: number, measure: (s: string) => number): string[] {
  if (!(maxWidth > 0) || measure(paragraph) <= maxWidth) return [paragraph]
  // Pieces that may not be split: a run of non-blank, non-CJK characters, a CJK character, or blanks.
  const pieces = paragraph.match(/ +|[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef]|[^ \u2e80-\u9fff\uf900-\ufaff\uff00-\uffef]+/g) ?? []
  const out: string[] = []
  let line = ''
  for (const piece of pieces) {
    const next = line + piece
    if (line.trim() !== '' && piece.trim() !== '' && measure(next.trimEnd()) > maxWidth) {
      out.push(line.trimEnd())
      line = piece
    } else if (line === '' && piece.trim() === '' && out.length > 0) {
      // Blanks at a break belong to neither line.
      continue
    } else {
      line = next
    }
  }
  if (line.trim() !== '' || out.length === 0) out.push(line.trimEnd())
  return out
}

/**
 * A stacked fraction (a tolerance's upper and lower deviation) stands in a text's content as a
 * noncharacter of its own, U+FDD0 for the first, U+FDD1 for the next and so on: never a character
 * of a drawing's text, and kept together with the value before it when a paragraph wraps.
 */
const FIRST_STACK = 0xfdd0
/** The marks are the noncharacters U+FDD0 to U+FDEF: a text's fractions beyond them are written out ("upper/lower"). */
export const MAX_STACKS = 32
export const stackMark = (index: number) => String.fromCharCode(FIRST_STACK + index)
const STACK_MARKS = /[\ufdd0-\ufdef]/

/** A run of a line: plain text, or the stacked fraction of that number. */
type LineRun = { text: string; stack?: undefined } | { text?: undefined; stack: number }

function lineRuns(line: string, stacks: number): LineRun[] {
  if (!STACK_MARKS.test(line)) return [{ text: line }]
  const runs: LineRun[] = []
  let from = 0
  for (let i = 0; i < line.length; i++) {
    const index = line.charCodeAt(i) - FIRST_STACK
    if (index < 0 || index >= MAX_STACKS) continue
    if (i > from) runs.push({ text: line.slice(from, i) })
    if (index < stacks) runs.push({ stack: index })
    from = i + 1
  }
  if (from < line.length) runs.push({ text: line.slice(from) })
  return runs
}

/** A run of plain text of a placed line, starting at `x` on the line's baseline. */
export interface PlacedRun {
  text: string
  x: number
}

/** One line of a placed text: its content and where its baseline starts, in the text's own frame. */
export interface PlacedLine {
  text: string
  x: number
  y: number
  width: number
  /** Its plain text runs, the stacked fractions between them left out. */
  runs: PlacedRun[]
}

/** A stacked fraction as placed: its two parts' baselines, left edge, width and size. */
export interface PlacedStack {
  /** Its number in the text's `stacks`. */
  index: number
  x: number
  upperY: number
  lowerY: number
  middle: number
  width: number
  size: number
}

/**
 * A text laid out in its own frame (x along the text, y downwards, the anchor at the origin, in the
 * units of `cap`), drawn through scale(scaleX, scaleY) and the oblique skew after the rotation.
 */
export interface PlacedText {
  lines: PlacedLine[]
  /** The font size. */
  size: number
  cap: number
  scaleX: number
  scaleY: number
  /** Radians. */
  oblique: number
  /** The stacked fractions (tolerances) where they stand in the lines, each after a gap. */
  stacks: PlacedStack[]
}

/**
 * Places a text whose capitals stand `cap` high at font size `size`, widths measured by `measure`
 * (the advance of a string at size `size`; `toleranceMeasure` at the tolerance's size; `inkMeasure`
 * from its start to the right edge of its ink): MTEXT wrapped
 * at its width, each line aligned on its own, fitted and aligned texts stretched between their
 * points (an aligned one keeping its proportions), backward and upside-down texts mirrored.
 */
export function placeText(
  text: TextPrimitive,
  style: TextStyle | undefined,
  cap: number,
  size: number,
  measure: (s: string) => number,
  toleranceMeasure: (s: string) => number = (s) => measure(s) * TOLERANCE_SIZE,
  inkMeasure: (s: string) => number = measure,
): PlacedText {
  const widthFactor = Math.max(0.05, text.widthFactor * (style?.widthFactor ?? 1))
  const scaleFromCap = cap / text.height
  const wrapAt = text.wrapWidth ? (text.wrapWidth * scaleFromCap) / widthFactor : 0
  const stacks = text.stacks ?? []
  const t = TOLERANCE_SIZE * size
  const gap = TOLERANCE_GAP * size
  const stackWidths = stacks.map((stack) => Math.max(toleranceMeasure(stack.upper), toleranceMeasure(stack.lower)))
  const runsOf = (line: string) => lineRuns(line, stacks.length)
  // A line's advance: its text runs and its fractions, each after its gap.
  const lineMeasure = stacks.length === 0 ? measure : (line: string) => runsOf(line).reduce((sum, run) => sum + (run.stack === undefined ? measure(run.text) : gap + stackWidths[run.stack]), 0)
  const contents = textLines(text).flatMap((paragraph) => wrapLine(paragraph, wrapAt, lineMeasure))
  const widths = contents.map(lineMeasure)
  let scaleX = widthFactor
  let scaleY = 1
  // A fitted line spans its points from its start to the right edge of its last letter's ink.
  const first = text.fitWidth ? lineInk(runsOf(contents[0]), measure, inkMeasure, gap, stackWidths) : 0
  if (text.fitWidth && first > 0) {
    const fitted = (text.fitWidth * scaleFromCap) / first
    scaleX = fitted
    // An aligned text grows or shrinks as a whole; a fitted one only along its line.
    if (text.keepsProportions) scaleY = fitted / widthFactor
  }
  const spacing = LINE_SPACING * cap * (text.lineSpacing ?? 1)
  const firstY = baselineShift(text.verticalAlign, cap) + lineBlockOffset(text.verticalAlign, contents.length, spacing)
  const placedStacks: PlacedStack[] = []
  const lines = contents.map((content, i) => {
    const width = widths[i]
    const x = alignOffset(text, width)
    const y = firstY + i * spacing
    if (stacks.length === 0) return { text: content, x, y, width, runs: [{ text: content, x }] }
    const runs: PlacedRun[] = []
    let at = x
    for (const run of runsOf(content)) {
      if (run.stack === undefined) {
        runs.push({ text: run.text, x: at })
        at += measure(run.text)
        continue
      }
      at += gap
      // The parts stand above and below the middle of the line's capitals.
      const middle = y - cap / 2
      placedStacks.push({ index: run.stack, x: at, upperY: middle - 0.23 * t, lowerY: middle + 0.87 * t, middle, width: stackWidths[run.stack], size: t })
      at += stackWidths[run.stack]
    }
    return { text: content, x, y, width, runs }
  })
  return {
    lines,
    size,
    cap,
    scaleX: text.mirrorX ? -scaleX : scaleX,
    scaleY: text.mirrorY ? -scaleY : scaleY,
    oblique: text.obliqueAngle + (style?.obliqueAngle ?? 0),
    stacks: placedStacks,
  }
}

/** From a line's start to the right edge of its ink: its last run's ink, or its last fraction's edge. */
function lineInk(runs: LineRun[], measure: (s: string) => number, inkMeasure: (s: string) => number, gap: number, stackWidths: number[]): number {
  let at = 0
  runs.forEach((run, i) => {
    if (run.stack !== undefined) at += gap + stackWidths[run.stack]
    else at += i === runs.length - 1 ? inkMeasure(run.text) : measure(run.text)
  })
  return at
}

export const textLines = (text: TextPrimitive) => text.text.split('\n')
