// The styles group's reading of the style list: pages of three, the button size, and the
// style editor dialog's form filled from a patch and turned back into one.
import { STYLE_KEYS } from '../../model/styles'
import type { BlockRecord, StylePatch, StyleRecord } from '../../model/types'
import { builtInStyles } from '../../model/styles'
import { deepCopy } from '../../editor/deepCopy'

export const STYLES_PER_PAGE = 3

export function styleList(doc: { styles?: StyleRecord[] | null } | null): StyleRecord[] {
  return doc && Array.isArray(doc.styles) ? doc.styles : builtInStyles()
}

/** Every style key with the block's value for it (absent values included as absent). */
export function pickStyleKeys(block: BlockRecord): StylePatch {
  const out: StylePatch = {}
  for (const key of STYLE_KEYS) out[key] = deepCopy((block as unknown as Record<string, unknown>)[key]) as never
  return out
}

/** Copies the style's patch onto the block and remembers the style. */
export function applyStyleTo(block: BlockRecord, style: StyleRecord): void {
  Object.assign(block, deepCopy(style.patch), { styleId: style.id })
}

export function touchesStyleKeys(patch: object | null | undefined): boolean {
  return !!patch && STYLE_KEYS.some((key) => key in patch)
}

export const pageCount = (count: number): number => Math.max(1, Math.ceil(count / STYLES_PER_PAGE))
export const clampPage = (page: number, count: number): number => Math.min(Math.max(0, page), pageCount(count) - 1)

/** The page that shows the style, or null when it is not in the list. */
export function pageOfStyle(styles: readonly StyleRecord[], id: string): number | null {
  const i = styles.findIndex((s) => s.id === id)
  return i < 0 ? null : Math.floor(i / STYLES_PER_PAGE)
}

export const stylesOnPage = (styles: readonly StyleRecord[], page: number): StyleRecord[] =>
  styles.slice(page * STYLES_PER_PAGE, page * STYLES_PER_PAGE + STYLES_PER_PAGE)

/** Pixel size of a style's name on its button. */
export function buttonFontPx(patch: StylePatch): number {
  const size = typeof patch.fontSize === 'number' && patch.fontSize ? patch.fontSize : 11
  return Math.min(20, Math.max(11, size))
}

export const newStyleName = (count: number): string => `样式 ${count + 1}`

export interface StyleForm {
  name: string
  fontFamily: string
  fontSize: number
  bold: boolean
  italic: boolean
  underline: boolean
  strikethrough: boolean
  color: string
  align: 'left' | 'center' | 'right'
  valign: 'top' | 'middle' | 'bottom'
  lineHeight: number
  letterSpacing: number
  indent: number
  spaceBefore: number
  spaceAfter: number
  outlineLevel: number
}

const num = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) ? v : 0)

export function fillStyleForm(initial: { name?: string; patch?: StylePatch } | null | undefined): StyleForm {
  const p = (initial?.patch ?? {}) as Record<string, unknown>
  return {
    name: typeof initial?.name === 'string' ? initial.name : '',
    fontFamily: typeof p.fontFamily === 'string' && p.fontFamily ? p.fontFamily : 'SimSun',
    fontSize: typeof p.fontSize === 'number' && p.fontSize !== 0 && Number.isFinite(p.fontSize) ? p.fontSize : 10.5,
    bold: p.bold === true,
    italic: p.italic === true,
    underline: p.underline === true,
    strikethrough: p.strikethrough === true,
    color: typeof p.color === 'string' ? p.color : '',
    align: p.align === 'center' || p.align === 'right' ? p.align : 'left',
    valign: p.valign === 'middle' || p.valign === 'bottom' ? p.valign : 'top',
    lineHeight: num(p.lineHeight),
    letterSpacing: num(p.letterSpacing),
    indent: num(p.indent),
    spaceBefore: num(p.spaceBefore),
    spaceAfter: num(p.spaceAfter),
    outlineLevel: Math.min(4, Math.max(0, Math.round(num(p.outlineLevel)))),
  }
}

/** The patch "确定" saves: optional lengths only when above 0. */
export function styleFormPatch(form: StyleForm): StylePatch {
  const patch: StylePatch = { fontFamily: form.fontFamily || 'SimSun' }
  if (form.fontSize > 0) patch.fontSize = form.fontSize
  Object.assign(patch, {
    bold: form.bold,
    italic: form.italic,
    underline: form.underline,
    strikethrough: form.strikethrough,
    color: form.color || '',
    align: form.align,
    valign: form.valign,
  })
  for (const key of ['lineHeight', 'letterSpacing', 'indent', 'spaceBefore', 'spaceAfter'] as const) if (form[key] > 0) patch[key] = form[key]
  patch.outlineLevel = form.outlineLevel
  return patch
}

/** The preview line's CSS. */
export function previewStyle(form: StyleForm): Record<string, string> {
  const deco = [form.underline && 'underline', form.strikethrough && 'line-through'].filter(Boolean).join(' ')
  const style: Record<string, string> = {
    fontFamily: `${form.fontFamily}, SimSun, serif`,
    fontSize: `${form.fontSize}pt`,
    fontWeight: form.bold ? '700' : '400',
    fontStyle: form.italic ? 'italic' : 'normal',
    textDecoration: deco || 'none',
    textAlign: form.align,
  }
  if (form.color) style.color = form.color
  if (form.lineHeight > 0) style.lineHeight = String(form.lineHeight)
  if (form.letterSpacing > 0) style.letterSpacing = `${form.letterSpacing}mm`
  return style
}
