import type { LaidOutBlock } from '../layout/pagination/pageRecord'
import { fitFactor } from '../layout/pagination'
import { paintRichText, type RichPaintContext } from '../layout/richPaint'
import { listTarget, type SceneNode } from '../layout/scene'
import { ptToMm } from '../layout/units'
import { renderDataChips, renderFormFields } from '../fields'
import { horizontalPadding, verticalPadding } from '../model/geometry'
import { decodeEntities, isRichText } from '../richtext'
import type { PaintContext } from './paintContext'
import type { PaintTarget } from './paintNodes'
import { glyphScale, indentSpaces, paintFamily, plainToHtml, scaledGlyphs, spacingAllowance } from './textStyle'

const num = (v: unknown, fallback = 0): number => (typeof v === 'number' && Number.isFinite(v) ? v : fallback)
const positive = (v: unknown, fallback: number): number => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : fallback)

/** HTML that is one inline form field and nothing else fills its box. */
function isLoneFormField(html: string): boolean {
  const trimmed = html.trim()
  if (!/^<span\b[^>]*class\s*=\s*["'][^"']*\bquon-form\b/i.test(trimmed)) return false
  let depth = 0
  const tags = /<\/?span\b[^>]*>/gi
  for (let m = tags.exec(trimmed); m; m = tags.exec(trimmed)) {
    depth += m[0].startsWith('</') ? -1 : m[0].endsWith('/>') ? 0 : 1
    if (depth === 0) return m.index + m[0].length === trimmed.length
  }
  return false
}

/**
 * A text or reference block in its own pixel box (0, 0, w, h): rich text
 * through the rich-text painter, plain text as one text node.
 */
export function paintTextBlock(
  ctx: PaintContext,
  target: PaintTarget,
  laid: LaidOutBlock,
  w: number,
  h: number,
  origin: { x: number; y: number },
  hits: boolean,
): void {
  const block = laid.block
  const isRef = block.kind === 'ref'
  const source = isRef ? ctx.refTextOf(block) : laid.displayText ?? (typeof block.text === 'string' ? block.text : '')
  if (!source) return
  const html = isRef ? source : renderFormFields(renderDataChips(source, laid.pageRef))
  const rich = isRichText(html)
  const f = isRef ? 1 : fitFactor(block, html, laid.w)

  const sizePt = positive(block.fontSize, 10.5)
  const align = block.align || 'left'
  const valign = block.valign || 'top'
  const spacingMm = num(block.letterSpacing)
  const lineFactor = positive(block.lineHeight, 1.45)
  const hpad = ctx.mmpx(horizontalPadding(block))
  const vpad = ctx.mmpx(verticalPadding(block))
  const before = ctx.mmpx(num(block.spaceBefore))
  const after = ctx.mmpx(num(block.spaceAfter))
  const indent = num(block.indent)
  const sx = glyphScale(block.fontScaleX)
  const sy = glyphScale(block.fontScaleY)
  const wraps = block.autoWrap !== false

  if (rich || (!isRef && (!wraps || f !== 1)) || block.underline === true || block.strikethrough === true) {
    const content = rich ? html : plainToHtml(decodeEntities(html))
    const lead = indentSpaces(indent, ptToMm(sizePt * f))
    const body = lead ? `<span>${lead}</span>${content}` : content
    const allowance = spacingAllowance(align, content, ctx.mmpx(spacingMm * f), ctx.mmpx)
    const box = { x: hpad + allowance, y: vpad + before, w: Math.max(1, w - 2 * hpad), h: Math.max(0, h - 2 * vpad - before - after) }
    const richCtx: RichPaintContext = hits ? ctx : { ...ctx, optionHit: undefined }
    const font = {
      fontSize: sizePt * f,
      fontFamily: block.fontFamily || 'SimSun',
      letterSpacing: spacingMm * f,
      bold: block.bold === true,
      italic: block.italic === true,
      underline: block.underline === true,
      strikethrough: block.strikethrough === true,
      align,
      color: block.color || '#111',
    }
    const options = {
      valign: valign as 'top' | 'middle' | 'bottom',
      lineHeight: lineFactor,
      whiteSpace: wraps ? ('pre-wrap' as const) : ('nowrap' as const),
      fontScale: f,
      fillField: isLoneFormField(html),
    }
    if (wraps) {
      const children: SceneNode[] = []
      paintRichText(richCtx, listTarget(children), body, box, font, options, origin)
      for (const node of children) scaledGlyphs(target, { x: 0, y: 0, w, h }, sx, sy, align, valign, node)
      return
    }
    // Without wrapping the text is cut to its box.
    const clipped: SceneNode[] = []
    paintRichText(richCtx, listTarget(clipped), body, { ...box, x: allowance, y: 0 }, font, options, { x: origin.x + box.x - allowance, y: origin.y + box.y })
    if (clipped.length === 0) return
    scaledGlyphs(target, { x: 0, y: 0, w, h }, sx, sy, align, valign, {
      tag: 'Box', x: box.x - allowance, y: box.y, width: box.w, height: box.h, overflow: 'hide', children: clipped,
    })
    return
  }

  const text = decodeEntities(html)
  const fontPx = ctx.ptpx(sizePt)
  const spacingPx = ctx.mmpx(spacingMm)
  const widen = align === 'center' || align === 'right' ? spacingPx : 0
  scaledGlyphs(target, { x: 0, y: 0, w, h }, sx, sy, align, valign, {
    tag: 'Text',
    x: 0,
    y: 0,
    width: w + widen,
    height: h,
    text: indentSpaces(indent, ptToMm(sizePt)) + text,
    fontFamily: paintFamily(block.fontFamily),
    fontSize: fontPx,
    fontWeight: block.bold === true ? 700 : 400,
    italic: block.italic === true,
    fill: block.color || '#111',
    textAlign: align as 'left' | 'center' | 'right',
    verticalAlign: valign as 'top' | 'middle' | 'bottom',
    textWrap: 'break',
    lineHeight: fontPx * lineFactor,
    ...(spacingPx ? { letterSpacing: spacingPx } : {}),
    padding: [vpad + before, hpad, vpad + after, hpad],
  })
}
