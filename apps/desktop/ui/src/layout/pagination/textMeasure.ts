import type { BlockRecord } from '../../model/types'
import { layoutRichText, richLayoutAvailable } from '../richLayout'
import { getTextMeasurer } from '../textMeasurer'
import { mmToPx, ptToMm, pxToMm, PX_PER_PT } from '../units'
import {
  blockFamily,
  blockFontPt,
  blockIndent,
  blockLineFactor,
  blockSpacing,
  familyList,
  hasFormFields,
  horizontalPadding,
  isTextBlock,
  shownHtml,
  textRuns,
  verticalPadding,
  verticalSpace,
} from './blockText'
import { autoWidthCache, textHeightCache } from './caches'
import { richAverageFontSize, richPlainText } from './content'
import { fitScale } from './textBox'

/** Width of the probe layout that finds the natural width of text with form fields. */
const PROBE_WIDTH_MM = 2000
const MIN_AUTO_WIDTH = 12

const ceilTenth = (mm: number): number => Math.ceil(mm * 10 - 1e-7) / 10

/** Widths in mm of the lines of a text, each run at its own font and spacing. */
export function lineWidths(block: BlockRecord, html: string): number[] {
  const measurer = getTextMeasurer()
  const widths = [0]
  for (const run of textRuns(html)) {
    const sizePt = run.fontSize && run.fontSize > 0 ? run.fontSize : blockFontPt(block)
    const font = {
      sizePt,
      family: familyList(run.fontFamily || blockFamily(block)),
      bold: run.bold ?? !!block.bold,
      italic: run.italic ?? !!block.italic,
    }
    const spacing = Math.max(0, run.letterSpacing ?? blockSpacing(block))
    run.text.split('\n').forEach((piece, i) => {
      if (i > 0) widths.push(0)
      if (piece) widths[widths.length - 1] += measurer.textWidthMm(piece, font) + spacing * [...piece].length
    })
  }
  return widths
}

function richRequest(block: BlockRecord, widthMm: number, fontScale: number) {
  return {
    width: mmToPx(widthMm),
    fontFamily: blockFamily(block),
    fontSize: blockFontPt(block) * PX_PER_PT * fontScale,
    fontWeight: block.bold ? 700 : 400,
    italic: !!block.italic,
    color: block.color || '#111',
    lineHeight: String(blockLineFactor(block)),
    align: block.align || 'left',
    letterSpacing: mmToPx(blockSpacing(block)) * fontScale,
    whiteSpace: block.autoWrap === false ? 'nowrap' : 'pre-wrap',
    scale: 1,
    fontScale,
  } as const
}

/** Automatic width of a text block in mm, at most `limit` (when given) and at least 12. */
export function autoTextWidth(block: BlockRecord, limit?: number): number {
  const html = shownHtml(block)
  const key = `${html}\u0001${blockFontPt(block)}\u0001${blockFamily(block)}\u0001${block.bold ? 1 : 0}${block.italic ? 1 : 0}\u0001${blockSpacing(block)}\u0001${blockIndent(block)}\u0001${horizontalPadding(block)}\u0001${block.lineHeight}`
  const natural = autoWidthCache.getOrCompute(key, () => {
    let content = 0
    if (hasFormFields(html) && richLayoutAvailable()) {
      const layout = layoutRichText(html, richRequest(block, PROBE_WIDTH_MM, 1))
      for (const part of [...layout.segs, ...layout.fields]) content = Math.max(content, part.x + part.w)
      content = pxToMm(content)
    } else {
      content = Math.max(0, ...lineWidths(block, html))
    }
    return ceilTenth(content + Math.max(0, blockIndent(block)) + 1 + 2 * horizontalPadding(block))
  })
  const limited = limit !== undefined && Number.isFinite(limit) ? Math.min(natural, limit) : natural
  return Math.max(MIN_AUTO_WIDTH, limited)
}

/** Layout width of a block without a page: a text block's own or automatic width. */
export function blockWidth(block: BlockRecord): number {
  if (!isTextBlock(block)) return Math.max(1, block.w > 0 ? block.w : 10)
  return block.w > 0 ? block.w : autoTextWidth(block)
}

/**
 * Factor by which an auto-fit text block's font shrinks so that its text fits
 * the block; 1 for every other block.
 */
export function fitFactor(block: BlockRecord, html: string, width?: number): number {
  if (!isTextBlock(block) || block.autoFit !== true) return 1
  const widthKnown = (width !== undefined && width > 0) || block.w > 0
  const fixed = block.fixedHeight === true && block.h > 0
  if (!widthKnown && !fixed) return 1
  const hpad = horizontalPadding(block)
  const vpad = verticalPadding(block)
  const boxWidth = Math.max(1, (width !== undefined && width > 0 ? width : block.w > 0 ? block.w : 1000) - blockIndent(block) - 2 * hpad)
  const boxHeight = fixed ? Math.max(1, block.h - 2 * vpad - verticalSpace(block)) : 1000
  return fitScale({
    text: richPlainText(html),
    width: boxWidth,
    height: boxHeight,
    fontPt: richAverageFontSize(html, blockFontPt(block)),
    family: familyList(blockFamily(block)),
    bold: !!block.bold,
    italic: !!block.italic,
    letterSpacing: blockSpacing(block),
    lineHeight: block.lineHeight && block.lineHeight > 0 ? block.lineHeight : 0,
    scaleX: block.fontScaleX && block.fontScaleX > 0 ? block.fontScaleX : 1,
    scaleY: block.fontScaleY && block.fontScaleY > 0 ? block.fontScaleY : 1,
    wrap: block.autoWrap !== false,
  })
}

/** Measured height of a text block at a width (default: its layout width), mm. */
export function textHeight(block: BlockRecord, width?: number): number {
  const w = width ?? blockWidth(block)
  const html = shownHtml(block)
  const key = `${html}\u0001${w}\u0001${JSON.stringify([
    block.fontSize, block.fontFamily, block.bold, block.italic, block.letterSpacing, block.lineHeight,
    block.indent, block.spaceBefore, block.spaceAfter, block.padding, block.paddingX, block.paddingY,
    block.autoFit, block.autoWrap, block.fixedHeight, block.h, block.w, block.fontScaleX, block.fontScaleY, block.align,
  ])}`
  return textHeightCache.getOrCompute(key, () => {
    const f = fitFactor(block, html, w)
    const hpad = horizontalPadding(block)
    const vpad = verticalPadding(block)
    const V = verticalSpace(block)
    if (hasFormFields(html) && richLayoutAvailable()) {
      const layout = layoutRichText(html, richRequest(block, Math.max(1, w - 2 * hpad), f))
      return pxToMm(layout.height) + V + 2 * vpad
    }
    const runs = textRuns(html)
    let largest = blockFontPt(block)
    for (const run of runs) if (run.fontSize && run.fontSize > largest) largest = run.fontSize
    const L = ptToMm(largest * f) * blockLineFactor(block)
    const A = Math.max(1, w - blockIndent(block) - 2 * hpad)
    const wraps = block.autoWrap !== false
    let lines = 0
    for (const lw of lineWidths(block, html)) lines += wraps && lw * f > 0 ? Math.max(1, Math.ceil((lw * f) / A - 1e-9)) : 1
    if (runs.length > 0 && runs[runs.length - 1].text.endsWith('\n')) lines = Math.max(1, lines - 1)
    return lines * L + V + 2 * vpad
  })
}
