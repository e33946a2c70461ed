// The live text view's look, matched to the page painter's: font, spacing, padding, alignment and
// the shrink factor of auto-fit blocks.
import type { BlockRecord } from '../../model/types'
import {
  blockFamily, blockFontPt, familyList, blockIndent, blockLineFactor, blockSpacing, horizontalPadding, verticalPadding,
} from '../../layout/pagination/blockText'
import { normaliseFontScale } from '../../model/fontScale'
import { pxPerMm } from '../canvasUnits'

const PX_PER_PT = 96 / 72
const UI_FONT = "system-ui, -apple-system, 'Segoe UI', 'PingFang SC', 'Microsoft YaHei', sans-serif"

/** The block's family list as the reference and text views show it. */
export function viewFontFamily(b: BlockRecord): string {
  const own = typeof b.fontFamily === 'string' && b.fontFamily.trim() ? b.fontFamily.trim() : ''
  return own ? `${own}, 'SimSun', '宋体', serif` : `'SimSun', '宋体', ${UI_FONT}`
}

const valignOf = (b: BlockRecord) => (b.valign === 'middle' ? 'center' : b.valign === 'bottom' ? 'flex-end' : 'flex-start')

/** Style of the outer box: content pushed to the top, middle or bottom, with the block's padding. */
export function textBoxStyle(b: BlockRecord, scale: number): Record<string, string> {
  const k = pxPerMm(scale)
  return {
    display: 'flex',
    flexDirection: 'column',
    justifyContent: valignOf(b),
    boxSizing: 'border-box',
    width: '100%',
    height: '100%',
    padding: `${verticalPadding(b) * k}px ${horizontalPadding(b) * k}px`,
  }
}

/** Style of the editable element. */
export function textEditStyle(b: BlockRecord, scale: number, fit: number, formBlock = false): Record<string, string> {
  const k = pxPerMm(scale)
  const align = b.align === 'center' || b.align === 'right' ? b.align : 'left'
  const spacing = blockSpacing(b) * fit
  const sx = normaliseFontScale(b.fontScaleX, false) || 1
  const sy = normaliseFontScale(b.fontScaleY, false) || 1
  const transforms: string[] = []
  if (spacing > 0 && align !== 'left') transforms.push(`translateX(${spacing * (align === 'center' ? 0.5 : 1) * sx * k}px)`)
  if (sx !== 1 || sy !== 1) transforms.push(`scale(${sx}, ${sy})`)
  const vertical = b.valign === 'middle' ? 'center' : b.valign === 'bottom' ? 'bottom' : 'top'
  const decorations = [b.underline ? 'underline' : '', b.strikethrough ? 'line-through' : ''].filter(Boolean).join(' ')
  const style: Record<string, string> = {
    outline: 'none',
    fontSize: `${blockFontPt(b) * PX_PER_PT * scale * fit}px`,
    fontWeight: b.bold ? '700' : '400',
    fontStyle: b.italic ? 'italic' : 'normal',
    // The page painter's family list, so the text keeps its face when typing ends.
    fontFamily: familyList(blockFamily(b)),
    textDecoration: decorations || 'none',
    textAlign: align,
    color: typeof b.color === 'string' && b.color ? b.color : '#111',
    letterSpacing: `${spacing * k}px`,
    lineHeight: String(blockLineFactor(b)),
    textIndent: `${blockIndent(b) * k}px`,
    paddingTop: `${(Number(b.spaceBefore) || 0) * k}px`,
    paddingBottom: `${(Number(b.spaceAfter) || 0) * k}px`,
    // An auto-width block is as wide as its lines up to the paper's edge (the frame gets the laid-out
    // width); there it wraps, as the page painter wraps it, instead of running off the paper.
    whiteSpace: b.autoWrap === false ? 'pre' : 'pre-wrap',
    wordBreak: 'break-word',
    minHeight: '1em',
    transformOrigin: `${align} ${vertical}`,
  }
  if (transforms.length > 0) style.transform = transforms.join(' ')
  if (formBlock) style.height = '100%'
  return style
}
