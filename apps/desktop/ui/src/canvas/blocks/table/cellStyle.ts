// The look of one live table cell: its borders, fill and text style, matched to the page painter.
import type { BlockRecord, CellTextStyle } from '../../../model/types'
import { cellBorderWidths, colCount, dividerStyleAt, rowCount, type CellSpan } from '../../../table'
import { pxPerMm } from '../../canvasUnits'
import { viewFontFamily } from '../textBlockStyle'

const PX_PER_PT = 96 / 72
const positive = (...values: unknown[]): number | undefined => {
  for (const v of values) if (typeof v === 'number' && Number.isFinite(v) && v > 0) return v
  return undefined
}

/** A cell edge is drawn by the cell unless it is on the table's outside or wholly carries a divider style. */
export function cellEdgeWidths(t: BlockRecord, span: CellSpan): { t: number; r: number; b: number; l: number } {
  const w = cellBorderWidths(t, span.r, span.c)
  const rows = rowCount(t)
  const cols = colCount(t)
  const lastRow = span.r + span.rowSpan - 1
  const lastCol = span.c + span.colSpan - 1
  const styled = (orient: 'h' | 'v', n: number, from: number, to: number) => {
    for (let p = from; p <= to; p++) if (!dividerStyleAt(t, orient, n, p, p)) return false
    return true
  }
  return {
    t: span.r === 0 || styled('h', span.r, span.c, lastCol) ? 0 : w.t,
    b: lastRow >= rows - 1 || styled('h', lastRow + 1, span.c, lastCol) ? 0 : w.b,
    l: span.c === 0 || styled('v', span.c, span.r, lastRow) ? 0 : w.l,
    r: lastCol >= cols - 1 || styled('v', lastCol + 1, span.r, lastRow) ? 0 : w.r,
  }
}

/** The text style of a cell's editable element at a zoom and shrink factor. */
export function cellTextCss(t: BlockRecord, r: number, c: number, scale: number, shrink: number): Record<string, string> {
  const style: CellTextStyle = t.cellTextStyles?.[`${r}:${c}`] ?? {}
  const k = pxPerMm(scale)
  const sizePt = positive(style.fontSize, t.fontSize) ?? 10.5
  const decorations = [(style.underline ?? t.underline === true) && 'underline', (style.strikethrough ?? t.strikethrough === true) && 'line-through'].filter(Boolean)
  const wraps = !(t.textFlow === true || style.autoWrap === false)
  const lineFactor = positive(style.lineHeight, t.lineHeight)
  const css: Record<string, string> = {
    fontFamily: viewFontFamily({ ...t, fontFamily: style.fontFamily || t.fontFamily } as BlockRecord),
    fontSize: `${sizePt * PX_PER_PT * scale * shrink}px`,
    fontWeight: (style.bold ?? t.bold === true) ? '700' : '400',
    fontStyle: (style.italic ?? t.italic === true) ? 'italic' : 'normal',
    textDecoration: decorations.length ? decorations.join(' ') : 'none',
    textAlign: style.align || t.cellAlign || 'left',
    color: style.color || t.color || '#111',
    letterSpacing: `${(positive(style.letterSpacing, t.letterSpacing) ?? 0) * k * shrink}px`,
    lineHeight: lineFactor ? String(lineFactor) : 'normal',
    whiteSpace: wraps ? 'pre-wrap' : 'nowrap',
  }
  const sx = positive(style.fontScaleX, t.fontScaleX) ?? 1
  const sy = positive(style.fontScaleY, t.fontScaleY) ?? 1
  if (sx !== 1 || sy !== 1) {
    const align = css.textAlign
    css.width = `${100 / sx}%`
    css.marginLeft = align === 'center' ? `${50 - 50 / sx}%` : align === 'right' ? `${100 - 100 / sx}%` : '0'
    css.padding = `0 ${3 / sx}px`
    css.transform = `scale(${sx}, ${sy})`
    css.transformOrigin = `${align === 'center' ? 'center' : align === 'right' ? 'right' : 'left'} ${t.cellVAlign === 'top' ? 'top' : t.cellVAlign === 'bottom' ? 'bottom' : 'center'}`
  }
  return css
}

/** Vertical placement of the cell's content. */
export function cellJustify(t: BlockRecord): string {
  return t.cellVAlign === 'top' ? 'flex-start' : t.cellVAlign === 'bottom' ? 'flex-end' : 'center'
}
