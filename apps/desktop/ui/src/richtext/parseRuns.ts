// Reading stored rich text (an HTML fragment) as a flat list of styled runs.

import { roundTo } from '../model/coerce'
import { colourAlpha, isCssColor } from './cssColor'
import { decodeEntities, isRichText, stripTags } from './entities'
import { parseFragment } from './htmlParser'
import { firstFontFamily, parseStyleText } from './styleText'
import { PT_PER_PX, PX_PER_MM, sameRunStyle, type TextRun } from './textRun'
import { BoundedCache } from '../layout/boundedCache'

type RunStyle = Omit<TextRun, 'text'>

/**
 * A collected run. Line feeds that `div` and `p` put around their content are
 * soft: several in a row stand for one break. A `br` is always a break of its own.
 */
interface CollectedRun extends TextRun {
  soft?: boolean
}

const BOLD = new Set(['b', 'strong'])
const ITALIC = new Set(['i', 'em'])
const STRIKE = new Set(['s', 'strike', 'del'])
const BLOCKS = new Set(['div', 'p'])

function isBoldWeight(value: string): boolean {
  const v = value.trim().toLowerCase()
  if (v === 'bold' || v === 'bolder') return true
  const n = Number(v)
  return Number.isFinite(n) && n >= 600
}

function isVisibleHighlight(value: string): boolean {
  const v = value.trim().toLowerCase()
  if (v === '' || v === 'transparent') return false
  return colourAlpha(v) > 0
}

function elementStyle(element: Element, inherited: RunStyle): RunStyle {
  const style: RunStyle = { ...inherited }
  const tag = element.localName.toLowerCase()
  if (BOLD.has(tag)) style.bold = true
  if (ITALIC.has(tag)) style.italic = true
  if (tag === 'u') style.underline = true
  if (STRIKE.has(tag)) style.strikethrough = true
  if (tag === 'font') {
    const face = element.getAttribute('face')
    if (face) {
      const family = firstFontFamily(face)
      if (family) style.fontFamily = family
    }
    const color = element.getAttribute('color')
    if (color && isCssColor(color)) style.color = color.trim()
  }

  const dataPt = element.getAttribute('data-pt')
  const pt = dataPt === null ? Number.NaN : parseFloat(dataPt)
  const hasPt = pt > 0
  if (hasPt) style.fontSize = roundTo(pt, 1)
  const dataLs = element.getAttribute('data-ls')
  const ls = dataLs === null || dataLs.trim() === '' ? Number.NaN : Number(dataLs)
  const hasLs = Number.isFinite(ls)
  if (hasLs) style.letterSpacing = roundTo(ls, 2)

  const css = parseStyleText(element.getAttribute('style'))
  const weight = css.get('font-weight')
  if (weight !== undefined) style.bold = isBoldWeight(weight)
  if (css.get('font-style')?.toLowerCase().includes('italic')) style.italic = true
  const decoration = (css.get('text-decoration') ?? css.get('text-decoration-line') ?? '').toLowerCase()
  if (decoration.includes('underline')) style.underline = true
  if (decoration.includes('line-through')) style.strikethrough = true
  const color = css.get('color')
  if (color !== undefined && isCssColor(color)) style.color = color
  const highlight = css.get('background-color')
  if (highlight !== undefined && isVisibleHighlight(highlight) && isCssColor(highlight)) style.bgColor = highlight
  const family = css.get('font-family')
  if (family !== undefined) {
    const first = firstFontFamily(family)
    if (first) style.fontFamily = first
  }
  if (!hasPt) {
    const size = css.get('font-size')?.trim().toLowerCase()
    let points = Number.NaN
    if (size?.endsWith('pt')) points = parseFloat(size)
    else if (size?.endsWith('px')) points = parseFloat(size) * PT_PER_PX
    if (points > 0) style.fontSize = roundTo(points, 1)
  }
  if (!hasLs) {
    const spacing = css.get('letter-spacing')?.trim().toLowerCase()
    if (spacing !== undefined && spacing !== 'normal') {
      const px = parseFloat(spacing)
      if (Number.isFinite(px)) style.letterSpacing = roundTo(px / PX_PER_MM, 2)
    }
  }
  return style
}

function walk(node: Node, style: RunStyle, out: CollectedRun[]): void {
  for (const child of Array.from(node.childNodes)) {
    if (child.nodeType === 3) {
      out.push({ ...style, text: (child.nodeValue ?? '').replace(/\u00a0/g, ' ') })
      continue
    }
    if (child.nodeType !== 1) continue
    const element = child as Element
    const tag = element.localName.toLowerCase()
    if (tag === 'br') {
      out.push({ ...style, text: '\n' })
      continue
    }
    const own = elementStyle(element, style)
    const block = BLOCKS.has(tag)
    if (block) out.push({ ...own, text: '\n', soft: true })
    walk(element, own, out)
    if (block) out.push({ ...own, text: '\n', soft: true })
  }
}

function cleanRun(run: CollectedRun): TextRun {
  const result: TextRun = { text: run.text }
  if (run.bold) result.bold = true
  if (run.italic) result.italic = true
  if (run.underline) result.underline = true
  if (run.strikethrough) result.strikethrough = true
  if (run.color) result.color = run.color
  if (run.bgColor) result.bgColor = run.bgColor
  if (run.fontSize) result.fontSize = run.fontSize
  if (run.fontFamily) result.fontFamily = run.fontFamily
  if (run.letterSpacing) result.letterSpacing = run.letterSpacing
  return result
}

function normaliseRuns(collected: CollectedRun[]): TextRun[] {
  const runs: TextRun[] = []
  for (const run of collected) {
    if (run.text === '') continue
    const last = runs[runs.length - 1]
    if (run.soft && (!last || last.text.endsWith('\n'))) continue
    if (last && sameRunStyle(last, run)) last.text += run.text
    else runs.push(cleanRun(run))
  }
  while (runs.length > 0) {
    const last = runs[runs.length - 1]
    last.text = last.text.replace(/\n+$/, '')
    if (last.text !== '') break
    runs.pop()
  }
  return runs
}

/** The runs of a rich-text fragment; text that is not rich gives one run of its decoded text. */
export function parseRichRuns(html: string | null | undefined): TextRun[] {
  if (!html) return []
  if (!isRichText(html)) return [{ text: decodeEntities(html) }]
  const wrapper = parseFragment(html)
  if (!wrapper) {
    const text = stripTags(html)
    return text === '' ? [] : [{ text }]
  }
  const collected: CollectedRun[] = []
  walk(wrapper, {}, collected)
  return normaliseRuns(collected)
}

// The editor reads the characters of every block's text each time the document changes (its data
// fields offer them): parsing is done once per text.
const plainTexts = new BoundedCache<string>(20000)

/** The characters of rich text (or of plain text, decoded). */
export function richPlainText(text: string | null | undefined): string {
  if (!text) return ''
  if (!isRichText(text)) return decodeEntities(text)
  return plainTexts.getOrCompute(text, () =>
    parseRichRuns(text)
      .map((run) => run.text)
      .join(''),
  )
}

/**
 * The mean font size of the characters of rich text, each character weighted
 * once; characters without a size count at the fallback.
 */
export function richAverageFontSize(html: string | null | undefined, fallback: number): number {
  if (!html || !isRichText(html)) return fallback
  let total = 0
  let count = 0
  for (const run of parseRichRuns(html)) {
    const characters = Array.from(run.text.replace(/\n/g, '')).length
    total += characters * (run.fontSize ?? fallback)
    count += characters
  }
  return count === 0 ? fallback : total / count
}
