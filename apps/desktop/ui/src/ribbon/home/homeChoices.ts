// The fixed choices of the Home tab's font and paragraph groups and how the current values show.

export const FONT_FAMILIES = [
  { label: '等线', value: 'DengXian' },
  { label: '宋体', value: 'SimSun' },
  { label: '黑体', value: 'SimHei' },
  { label: '楷体', value: 'KaiTi' },
  { label: '仿宋', value: 'FangSong' },
  { label: '微软雅黑', value: 'Microsoft YaHei' },
] as const

export const FONT_SIZES = [
  { label: '小五', value: 9 },
  { label: '五号', value: 10.5 },
  { label: '小四', value: 12 },
  { label: '四号', value: 14 },
  { label: '三号', value: 16 },
  { label: '小二', value: 18 },
  { label: '二号', value: 22 },
  { label: '小一', value: 24 },
  { label: '一号', value: 26 },
  { label: '初号', value: 42 },
] as const

export const LETTER_SPACINGS = [
  { label: '标准', value: 0 },
  { label: '0.5', value: 0.5 },
  { label: '1', value: 1 },
  { label: '1.5', value: 1.5 },
  { label: '2', value: 2 },
] as const

export const LINE_SPACINGS = [
  { label: '单倍', value: 1, icon: 'line-spacing-1' },
  { label: '1.15 倍', value: 1.15, icon: 'line-spacing-115' },
  { label: '1.5 倍', value: 1.5, icon: 'line-spacing-15' },
  { label: '2 倍', value: 2, icon: 'line-spacing-2' },
  { label: '2.5 倍', value: 2.5, icon: 'line-spacing-25' },
] as const

/** Line height of a block that sets none. */
export const DEFAULT_LINE_HEIGHT = 1.45

export const shownFamily = (current: unknown): string => (typeof current === 'string' && current !== '' ? current : 'SimSun')
export const shownSize = (current: unknown): number => (typeof current === 'number' && current > 0 ? current : 10.5)

/** The size list: the fixed sizes, plus "<size> 磅" for a current size that is none of them, in size order. */
export function sizeChoices(current: unknown): { label: string; value: number }[] {
  const list: { label: string; value: number }[] = FONT_SIZES.map((s) => ({ ...s }))
  const rounded = Math.round(shownSize(current) * 2) / 2
  if (!list.some((s) => Math.abs(s.value - rounded) <= 0.01)) {
    list.push({ label: `${rounded} 磅`, value: rounded })
    list.sort((a, b) => a.value - b.value)
  }
  return list
}

/** "段前" / "段后": a whole number of millimetres from 0 to 50; anything else 0. */
export function paragraphSpacing(entry: unknown): number {
  const n = typeof entry === 'number' ? entry : typeof entry === 'string' && entry.trim() !== '' ? Number(entry) : NaN
  if (!Number.isFinite(n)) return 0
  return Math.min(50, Math.max(0, Math.round(n)))
}

/** Letter spacing in mm, rounded to 0.1 and kept within 0 … 20. */
export function letterSpacingValue(entry: unknown): number {
  const n = Number(entry)
  if (!Number.isFinite(n)) return 0
  return Math.round(Math.min(20, Math.max(0, n)) * 10) / 10
}

/** A stored character scale as the percentage shown ("字宽" / "字高"). */
export function scalePercent(scale: unknown): number {
  return typeof scale === 'number' && scale > 0 ? Math.round(scale * 100) : 100
}

/** A percentage entered for "字宽" / "字高" as the stored scale: 0 for 100 %, else the fraction. */
export function scaleFromPercent(entry: unknown): number {
  const n = Number(entry)
  const percent = Number.isFinite(n) ? Math.round(Math.min(200, Math.max(50, n))) : 100
  return percent === 100 ? 0 : percent / 100
}

/** The line-spacing choice the trigger shows, or the factor as text when none matches. */
export function lineSpacingShown(lineHeight: unknown): { label: string; icon: string; value: number | null } {
  const value = typeof lineHeight === 'number' && lineHeight > 0 ? lineHeight : DEFAULT_LINE_HEIGHT
  const match = LINE_SPACINGS.find((c) => Math.abs(c.value - value) < 0.001)
  return match ? { label: match.label, icon: match.icon, value: match.value } : { label: String(value), icon: 'line-spacing', value: null }
}

/** The alignment the paragraph group marks for a block (tables: the cell alignment at the caret). */
export function shownAlignment(
  block: { kind?: string; align?: unknown; valign?: unknown; cellVAlign?: unknown } | null,
  cellAlign: unknown,
): { h: string; v: string } {
  if (!block) return { h: 'left', v: 'top' }
  if (block.kind === 'table') {
    const h = typeof cellAlign === 'string' && cellAlign ? cellAlign : 'left'
    const v = typeof block.cellVAlign === 'string' && block.cellVAlign ? block.cellVAlign : 'middle'
    return { h, v }
  }
  return {
    h: typeof block.align === 'string' && block.align ? block.align : 'left',
    v: typeof block.valign === 'string' && block.valign ? block.valign : 'top',
  }
}
