import type { BlockRecord, CellTextStyle } from '../model/types'
import { fitScale, lineCount } from '../layout/pagination'
import { paintRichText, type RichPaintContext } from '../layout/richPaint'
import { listTarget, type SceneNode } from '../layout/scene'
import { renderDataChips, renderFormFields } from '../fields'
import { decodeEntities, isRichText, richPlainText } from '../richtext'
import { childTarget, type PaintNode, type PaintTarget } from './paintNodes'
import { glyphScale, paintFamily, plainToHtml, scaledGlyphs, spacingAllowance } from './textStyle'

export interface CellBox {
  x: number
  y: number
  w: number
  h: number
}

export interface CellPaint {
  /** Row of the design grid whose styles apply. */
  styleRow: number
  col: number
  /** In a data-table slice: the height of one design row in pixels (the line height). */
  sliceRowPx?: number
  pageRef?: string
}

/** The scene's own line height for a text without one, times its font size. */
const TEXT_LINE_FACTOR = 1.5

const positive = (...values: unknown[]): number | undefined => {
  for (const v of values) if (typeof v === 'number' && Number.isFinite(v) && v > 0) return v
  return undefined
}

/**
 * The text of one table cell in its box, styled by the cell's text style over the table's own
 * keys. The text is cut to the cell: lines that do not fit its height would otherwise run over
 * the grid line below and into the next row, as the live view never shows them.
 */
export function paintTableCell(
  ctx: RichPaintContext,
  target: PaintTarget,
  table: BlockRecord,
  text: string,
  box: CellBox,
  cell: CellPaint,
  origin: { x: number; y: number },
): void {
  if (!text || !text.trim()) return
  const content: PaintNode[] = []
  paintCellContent(ctx, childTarget(content), table, text, box, cell, origin)
  if (content.length === 0) return
  target.add({
    tag: 'Box', x: box.x, y: box.y, width: Math.max(0, box.w), height: Math.max(0, box.h), overflow: 'hide',
    children: [{ tag: 'Group', x: -box.x, y: -box.y, children: content }] as never,
  })
}

function paintCellContent(
  ctx: RichPaintContext,
  target: PaintTarget,
  table: BlockRecord,
  text: string,
  box: CellBox,
  cell: CellPaint,
  origin: { x: number; y: number },
): void {
  const style: CellTextStyle = table.cellTextStyles?.[`${cell.styleRow}:${cell.col}`] ?? {}
  const html = renderFormFields(renderDataChips(text, cell.pageRef))
  const sizePt = positive(style.fontSize, table.fontSize) ?? 10.5
  const family = style.fontFamily || table.fontFamily || 'SimSun'
  const bold = style.bold ?? table.bold === true
  const italic = style.italic ?? table.italic === true
  const underline = style.underline ?? table.underline === true
  const strike = style.strikethrough ?? table.strikethrough === true
  const color = style.color || table.color || '#111'
  const spacingMm = positive(style.letterSpacing, table.letterSpacing) ?? 0
  const lineFactor = positive(style.lineHeight, table.lineHeight)
  const align = style.align || table.cellAlign || 'left'
  const valign = cell.sliceRowPx !== undefined ? 'top' : table.cellVAlign || 'middle'
  const wraps = !(table.textFlow === true || style.autoWrap === false)
  const sx = glyphScale(style.fontScaleX, table.fontScaleX)
  const sy = glyphScale(style.fontScaleY, table.fontScaleY)
  const pxPerMm = ctx.mmpx(1)
  const f =
    style.autoFit === true
      ? fitScale({
          text: richPlainText(html),
          width: (box.w - 6) / pxPerMm,
          height: (box.h - 2) / pxPerMm,
          fontPt: sizePt,
          family: paintFamily(family),
          bold,
          italic,
          letterSpacing: spacingMm,
          lineHeight: lineFactor ?? 0,
          scaleX: sx,
          scaleY: sy,
          wrap: wraps,
        })
      : 1

  if (isRichText(html) || !wraps) {
    const content = isRichText(html) ? html : plainToHtml(decodeEntities(html))
    const allowance = spacingAllowance(align, content, ctx.mmpx(spacingMm * f), ctx.mmpx)
    const inner = { x: box.x + 3 + allowance, y: box.y + 1, w: Math.max(1, box.w - 6), h: Math.max(0, box.h - 2) }
    const font = { fontSize: sizePt * f, fontFamily: family, letterSpacing: spacingMm * f, bold, italic, underline, strikethrough: strike, align, color }
    const options = {
      valign: valign as 'top' | 'middle' | 'bottom',
      lineHeight: cell.sliceRowPx !== undefined ? `${cell.sliceRowPx}px` : lineFactor ?? 1.45,
      whiteSpace: wraps ? ('pre-wrap' as const) : ('nowrap' as const),
      fontScale: f,
    }
    const nodes: SceneNode[] = []
    if (wraps) {
      paintRichText(ctx, listTarget(nodes), content, inner, font, options, origin)
      for (const node of nodes) scaledGlyphs(target, box, sx, sy, align, valign, node)
      return
    }
    paintRichText(ctx, listTarget(nodes), content, { ...inner, x: allowance, y: 0 }, font, options, {
      x: origin.x + inner.x - allowance,
      y: origin.y + inner.y,
    })
    if (nodes.length === 0) return
    scaledGlyphs(target, box, sx, sy, align, valign, {
      tag: 'Box', x: inner.x - allowance, y: inner.y, width: inner.w, height: inner.h, overflow: 'hide', children: nodes,
    })
    return
  }

  const fontPx = ctx.ptpx(sizePt * f)
  const inset = ctx.mmpx(1)
  const decoration = underline && strike ? 'under-delete' : underline ? 'under' : strike ? 'delete' : undefined
  const lineHeight = cell.sliceRowPx !== undefined ? cell.sliceRowPx : lineFactor !== undefined ? fontPx * lineFactor : undefined
  const spacingPx = ctx.mmpx(spacingMm * f)
  const plain = decodeEntities(html)
  // A wrapped text taller than its cell is cut at the cell's box; it shows from its first line, as
  // the open cell does, not its middle lines.
  const lines = valign === 'top' ? 1 : lineCount({
    text: plain, width: Math.max(1, box.w - 2 * inset) / pxPerMm, height: 0, fontPt: sizePt * f, family: paintFamily(family),
    bold, italic, letterSpacing: spacingMm * f, lineHeight: 0, scaleX: sx, scaleY: sy, wrap: true,
  })
  const shownValign = lines > 1 && lines * (lineHeight ?? fontPx * TEXT_LINE_FACTOR) * sy > box.h ? 'top' : valign
  scaledGlyphs(target, box, sx, sy, align, shownValign, {
    tag: 'Text',
    x: box.x + inset,
    y: box.y,
    width: Math.max(1, box.w - 2 * inset),
    height: box.h,
    text: plain,
    fontFamily: paintFamily(family),
    fontSize: fontPx,
    fontWeight: bold ? 700 : 400,
    italic,
    fill: color,
    textAlign: align as 'left' | 'center' | 'right',
    verticalAlign: shownValign as 'top' | 'middle' | 'bottom',
    textWrap: 'break',
    ...(lineHeight !== undefined ? { lineHeight } : {}),
    ...(spacingPx ? { letterSpacing: spacingPx } : {}),
    ...(decoration ? { textDecoration: decoration as 'under' | 'delete' | 'under-delete' } : {}),
  })
}
