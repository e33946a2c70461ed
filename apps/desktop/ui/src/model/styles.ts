import type { StyleRecord } from './types'

/** The block keys a named style sets; setting one by hand detaches a block from its style. */
export const STYLE_KEYS = [
  'fontFamily',
  'fontSize',
  'bold',
  'italic',
  'underline',
  'strikethrough',
  'color',
  'align',
  'valign',
  'lineHeight',
  'letterSpacing',
  'fontScaleX',
  'fontScaleY',
  'indent',
  'spaceBefore',
  'spaceAfter',
  'outlineLevel',
] as const

/** Name given to a style without one. */
export const UNNAMED_STYLE = '样式'

function builtIn(
  id: string,
  name: string,
  fontFamily: string,
  fontSize: number,
  bold: boolean,
  italic: boolean,
  color: string,
  outlineLevel: number,
): StyleRecord {
  return { id, name, patch: { fontFamily, fontSize, bold, italic, color, outlineLevel } }
}

/** The style list of a document whose `styles` is null. Returns fresh records on every call. */
export function builtInStyles(): StyleRecord[] {
  return [
    builtIn('body', '默认', 'SimSun', 10.5, false, false, '', 0),
    builtIn('h1', '标题 1', 'SimHei', 16, true, false, '', 1),
    builtIn('h2', '标题 2', 'SimHei', 14, true, false, '', 2),
    builtIn('h3', '标题 3', 'SimHei', 12, true, false, '', 3),
    builtIn('h4', '标题 4', 'SimHei', 11, true, false, '', 4),
    builtIn('sub', '副标题', 'KaiTi', 12, false, true, '#666', 0),
  ]
}

/** The document's own styles, or the built-in list while it has none. */
export function documentStyles(doc: { styles?: StyleRecord[] | null }): StyleRecord[] {
  return Array.isArray(doc.styles) ? doc.styles : builtInStyles()
}
