// The live table's grid in mm: where its columns and rows lie inside the outer border, laid out
// from the stored widths and heights the same way whether the table is typed into or not.
import type { BlockRecord } from '../../../model/types'
import { fitScale, isDataTable } from '../../../layout/pagination'
import { familyList } from '../../../layout/pagination/blockText'
import { ptToMm } from '../../../layout/units'
import { richPlainText } from '../../../richtext'
import { cellBorderWidths, colCount, rowCount, type CellSpan } from '../../../table'

const MIN_INNER = 25.4 / 96
const positive = (v: unknown): number | undefined => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : undefined)
const round1 = (v: number) => Math.round(v * 10) / 10

export interface TableViewLayout {
  outer: { t: number; r: number; b: number; l: number }
  colWidths: number[]
  rowHeights: number[]
  /** Per row, the gap row below it (0 without one). */
  spacers: number[]
  /** Column boundaries from the inner left edge: columns + 1 positions. */
  colX: number[]
  /** Row boundaries from the inner top edge, gaps included: rows + 1 positions. */
  rowY: number[]
}

/** Column widths filling the inner width; missing widths get the average of the given ones. */
export function viewColumnWidths(given: readonly number[] | null | undefined, cols: number, innerWidth: number): number[] {
  if (cols <= 0) return []
  const own = (given ?? []).slice(0, cols).map((w) => Math.max(0, Number(w) || 0))
  const average = own.length ? own.reduce((a, b) => a + b, 0) / own.length : 1
  while (own.length < cols) own.push(average)
  const total = own.reduce((a, b) => a + b, 0)
  const inner = Math.max(MIN_INNER, innerWidth)
  return total > 0 ? own.map((w) => (w / total) * inner) : own.map(() => inner / cols)
}

function fontMm(t: BlockRecord): number {
  return ptToMm(positive(t.fontSize) ?? 10.5)
}

/** The gap rows: one below each marked row unless a merge continues across it. */
export function viewSpacers(t: BlockRecord): number[] {
  const rows = rowCount(t)
  const gap = round1(Math.max(4, 1.5 * fontMm(t)))
  const out = Array.from({ length: rows }, (_, r) => (t.rowSpacers?.[r] === true ? gap : 0))
  for (const m of t.merges ?? []) for (let r = m.r; r < m.r + m.rowSpan - 1 && r < rows; r++) out[r] = 0
  return out
}

/** Row heights filling the available height (box height less borders and gap rows). */
export function viewRowHeights(t: BlockRecord, boxHeight: number, spacers: readonly number[]): number[] {
  const rows = rowCount(t)
  if (rows === 0) return []
  const outer = { t: cellBorderWidths(t, 0, 0).t, b: cellBorderWidths(t, rows - 1, 0).b }
  const gaps = spacers.reduce((a, b) => a + b, 0)
  const available = Math.max(0.1, Math.max(MIN_INNER, boxHeight - outer.t - outer.b) - gaps)
  let base: number[]
  if (isDataTable(t)) {
    const own = positive(t.rowHeight)
    base = Array<number>(rows).fill(own !== undefined ? round1(own) : Math.max(5, 2.1 * fontMm(t)))
  } else if (Array.isArray(t.rowHeights) && t.rowHeights.length === rows) {
    base = t.rowHeights.map((h) => Math.max(0, Number(h) || 0))
  } else {
    const uniform = positive(t.rowHeight) ?? (available > 0 ? available / rows : 5)
    base = Array<number>(rows).fill(uniform)
  }
  const total = base.reduce((a, b) => a + b, 0)
  return total > 0 && Math.abs(total - available) > 0.01 ? base.map((h) => (h / total) * available) : base
}

export function tableViewLayout(t: BlockRecord, w: number, h: number): TableViewLayout {
  const rows = rowCount(t)
  const cols = colCount(t)
  const outer = rows && cols
    ? { t: cellBorderWidths(t, 0, 0).t, l: cellBorderWidths(t, 0, 0).l, r: cellBorderWidths(t, 0, cols - 1).r, b: cellBorderWidths(t, rows - 1, 0).b }
    : { t: 0, r: 0, b: 0, l: 0 }
  const colWidths = viewColumnWidths(t.colWidths, cols, w - outer.l - outer.r)
  const spacers = viewSpacers(t)
  const rowHeights = viewRowHeights(t, h, spacers)
  const colX = [0]
  for (const cw of colWidths) colX.push(colX[colX.length - 1] + cw)
  const rowY = [0]
  rowHeights.forEach((rh, r) => rowY.push(rowY[r] + rh + spacers[r]))
  return { outer, colWidths, rowHeights, spacers, colX, rowY }
}

/**
 * Shrink-to-fit of one cell: the factor by which its font shrinks so that its text fits the
 * merged cell (1 without `autoFit` or without text).
 */
export function cellShrinkFactor(t: BlockRecord, span: CellSpan, layout: TableViewLayout, html: string): number {
  const style = t.cellTextStyles?.[`${span.r}:${span.c}`]
  const text = richPlainText(html)
  if (style?.autoFit !== true || text.trim() === '') return 1
  const width = layout.colX[span.c + span.colSpan] - layout.colX[span.c]
  const bottomRow = span.r + span.rowSpan - 1
  const height = layout.rowY[bottomRow] + layout.rowHeights[bottomRow] - layout.rowY[span.r]
  const borders = cellBorderWidths(t, span.r, span.c)
  return fitScale({
    text,
    width: Math.max(0.5, width - 1.6),
    height: Math.max(0.5, height - borders.t - borders.b - 0.6),
    fontPt: positive(style.fontSize) ?? positive(t.fontSize) ?? 10.5,
    family: familyList(style.fontFamily || t.fontFamily || 'SimSun'),
    bold: style.bold ?? t.bold === true,
    italic: style.italic ?? t.italic === true,
    letterSpacing: Math.max(0, style.letterSpacing ?? t.letterSpacing ?? 0),
    lineHeight: positive(style.lineHeight) ?? positive(t.lineHeight) ?? 0,
    scaleX: positive(style.fontScaleX) ?? positive(t.fontScaleX) ?? 1,
    scaleY: positive(style.fontScaleY) ?? positive(t.fontScaleY) ?? 1,
    wrap: !(t.textFlow === true || style.autoWrap === false),
  })
}
