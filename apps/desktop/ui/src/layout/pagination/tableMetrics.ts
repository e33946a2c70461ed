import type { BlockRecord } from '../../model/types'
import { ptToMm } from '../units'
import { DEFAULT_FAMILY, DEFAULT_FONT_PT, familyList } from './blockText'
import { richPlainText } from './content'
import { lineCount } from './textBox'

const positive = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : null
const round1 = (mm: number): number => Math.round(mm * 10) / 10

export const tableRows = (t: BlockRecord): string[][] => (Array.isArray(t.rows) ? t.rows : [])
const tableFontMm = (t: BlockRecord): number => ptToMm(positive(t.fontSize) ?? DEFAULT_FONT_PT)

/** Design row heights, mm: `rowHeights` entries where set, else a uniform height. */
export function gridRowHeights(t: BlockRecord, height?: number): number[] {
  const n = tableRows(t).length
  const total = height ?? t.h
  const uniform = positive(t.rowHeight) ?? (total > 0 && n > 0 ? total / n : 5)
  const own = Array.isArray(t.rowHeights) && t.rowHeights.length === n ? t.rowHeights : null
  return Array.from({ length: n }, (_, i) => positive(own?.[i]) ?? uniform)
}

/** Height of a data row drawn without a slice, mm. */
export function dataRowHeight(t: BlockRecord): number {
  const own = positive(t.rowHeight)
  return own !== null ? round1(own) : round1(Math.max(5, tableFontMm(t) * 2.1))
}

export function spacerRowHeight(t: BlockRecord): number {
  return round1(Math.max(4, tableFontMm(t) * 1.5))
}

/** Per row, the spacer height below it (0 without a spacer). */
export function spacerHeights(t: BlockRecord): number[] {
  const spacer = spacerRowHeight(t)
  return tableRows(t).map((_, i) => (t.rowSpacers?.[i] === true ? spacer : 0))
}

/** Column widths scaled to the table's width. */
export function scaledColumnWidths(t: BlockRecord, n: number): number[] {
  if (n <= 0) return []
  const own = Array.isArray(t.colWidths) && t.colWidths.length === n ? t.colWidths.map((w) => Math.max(0, Number(w) || 0)) : null
  const base = own && own.some((w) => w > 0) ? own : Array<number>(n).fill(1)
  const sum = base.reduce((a, b) => a + b, 0)
  const total = Math.max(1, t.w > 0 ? t.w : 10)
  return base.map((w) => (w / sum) * total)
}

/**
 * Grid rows a row of cells needs: the largest line count over the given
 * columns' non-blank cells that wrap (neither `autoWrap` off nor `autoFit`).
 */
export function cellLinesNeeded(
  t: BlockRecord,
  cells: string[],
  row: number,
  widths: number[],
  first = 0,
  count = cells.length,
): number {
  let most = 1
  for (let c = first; c < first + count; c++) {
    const text = richPlainText(cells[c] ?? '')
    if (!text.trim()) continue
    const style = t.cellTextStyles?.[`${row}:${c}`]
    if (style?.autoWrap === false || style?.autoFit === true) continue
    const lines = lineCount({
      text,
      width: Math.max(0.5, (widths[c] ?? 10) - 1.6),
      height: 0,
      fontPt: positive(style?.fontSize) ?? positive(t.fontSize) ?? DEFAULT_FONT_PT,
      family: familyList(style?.fontFamily || t.fontFamily || DEFAULT_FAMILY),
      bold: style?.bold ?? !!t.bold,
      italic: style?.italic ?? !!t.italic,
      letterSpacing: Math.max(0, style?.letterSpacing ?? t.letterSpacing ?? 0),
      lineHeight: positive(style?.lineHeight) ?? positive(t.lineHeight) ?? 0,
      scaleX: positive(style?.fontScaleX) ?? positive(t.fontScaleX) ?? 1,
      scaleY: positive(style?.fontScaleY) ?? positive(t.fontScaleY) ?? 1,
      wrap: true,
    })
    most = Math.max(most, lines)
  }
  return most
}

/** A header cell as plain text: line breaks become blanks, tags go, a few references decode. */
export function headerPlainText(html: string): string {
  return String(html ?? '')
    .replace(/<br\s*\/?>/gi, ' ')
    .replace(/<[^>]*>/g, '')
    .replace(/&nbsp;/gi, ' ')
    .replace(/&lt;/gi, '<')
    .replace(/&gt;/gi, '>')
    .replace(/&amp;/gi, '&')
}

/**
 * Columns of one repeated part of the header: the smallest divisor o of the
 * column count whose first o cells repeat across the whole header.
 */
export function repeatPartWidth(t: BlockRecord): number {
  const header = tableRows(t)[0] ?? []
  const n = Math.max(header.length, Array.isArray(t.colWidths) ? t.colWidths.length : 0, 1)
  if (n < 2) return 1
  const plain = Array.from({ length: n }, (_, i) => headerPlainText(header[i] ?? '').trim())
  for (let o = 1; o <= Math.floor(n / 2); o++) {
    if (n % o !== 0) continue
    if (!plain.slice(0, o).some((p) => p !== '')) continue
    let repeats = true
    for (let i = o; i < n && repeats; i++) repeats = plain[i] === plain[i % o]
    if (repeats) return o
  }
  return n
}
