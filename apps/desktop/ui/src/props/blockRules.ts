// What the common block fields show and the keys they write.
import type { BlockRecord, FillType } from '../model/types'
import { roundTo } from '../model/coerce'
import { horizontalPadding, verticalPadding } from '../model/geometry'
import { gridRowHeights, spacerHeights, tableRows } from '../layout/pagination/tableMetrics'
import { rangeEntry, type RangeRule } from './fieldEntry'
import { BACKGROUND_PATTERNS, DEFAULT_PATTERN_COLOR } from '../fields/patterns'

export const FILL_TYPE_CHOICES: readonly { value: FillType; label: string }[] = [
  { value: 'rich', label: '富文本' },
  { value: 'text', label: '纯文本' },
  { value: 'number', label: '数值' },
  { value: 'date', label: '日期' },
]

/** The shading presets are the background patterns, in their order. */
export const SHADE_PRESETS: readonly { key: string; label: string }[] = BACKGROUND_PATTERNS.map((p) => ({ key: p.key, label: p.label }))

export const BORDER_WIDTHS: readonly { width: number; label: string }[] = [
  { width: 0, label: '无框线' },
  { width: 0.26, label: '0.26 mm' },
  { width: 0.5, label: '0.5 mm' },
  { width: 0.75, label: '0.75 mm' },
  { width: 1, label: '1 mm' },
  { width: 1.5, label: '1.5 mm' },
]

export const DEFAULT_LINE_WIDTH = 0.26
export const SOLID_FALLBACK = '#d9d9d9'
export const PATTERN_FALLBACK = DEFAULT_PATTERN_COLOR

/** Positions have no range of their own: a block may stand partly off its page. */
export const POSITION_RULE: RangeRule = { min: -Infinity, max: Infinity, digits: 1, empty: 0 }
export const WIDTH_RULE: RangeRule = { min: 6, max: 10000, digits: 1, empty: 6 }
export const HEIGHT_RULE: RangeRule = { min: 1, max: 10000, digits: 1, empty: 1 }
export const PADDING_RULE: RangeRule = { min: 0, max: 30, digits: 1, empty: 0 }

const num = (v: unknown): number => (typeof v === 'number' && Number.isFinite(v) ? v : 0)

/** A drawing excerpt stays to scale, a picture with its ratio locked keeps its proportions: a new size on one side sets the other. */
const keepsProportions = (block: BlockRecord) => block.kind === 'drawing' || (block.kind === 'image' && block.lockRatio === true)

/** The keys a new width writes; `size` is the block's size as shown. */
export function widthPatch(block: BlockRecord, size: { w: number; h: number }, entry: unknown): Partial<BlockRecord> {
  const w = rangeEntry(entry, WIDTH_RULE)
  if (!keepsProportions(block) || !(size.w > 0) || !(size.h > 0)) return { w }
  return { w, h: roundTo(Math.max(HEIGHT_RULE.min, (w * size.h) / size.w), 1) }
}

/** The keys a new height writes: tables scale their ordinary rows, text blocks keep the height fixed, drawings their proportions. */
export function heightPatch(block: BlockRecord, entry: unknown, size?: { w: number; h: number }): Partial<BlockRecord> {
  const h = rangeEntry(entry, HEIGHT_RULE)
  if (size && keepsProportions(block) && size.w > 0 && size.h > 0) return { h, w: roundTo(Math.max(WIDTH_RULE.min, (h * size.w) / size.h), 1) }
  if (block.kind === 'text') return { h, fixedHeight: true }
  if (block.kind !== 'table') return { h }
  const rows = gridRowHeights(block)
  const spacers = spacerHeights(block).reduce((a, b) => a + b, 0)
  const sum = rows.reduce((a, b) => a + b, 0)
  if (tableRows(block).length === 0 || !(sum > 0)) return { h, rowHeight: 0, rowHeights: null }
  const scale = Math.max(0.1, h - spacers) / sum
  return { h, rowHeight: 0, rowHeights: rows.map((r) => roundTo(r * scale, 1)) }
}

export const effectivePadding = (block: BlockRecord) => ({ x: horizontalPadding(block), y: verticalPadding(block) })

/** The border width entry the chooser marks: the one within 0.02 mm of the block's width. */
export function currentBorderChoice(width: unknown): number | null {
  const w = num(width)
  return BORDER_WIDTHS.find((b) => Math.abs(b.width - w) <= 0.02)?.width ?? null
}

export function borderWidthLabel(width: unknown): string {
  const w = num(width)
  return w > 0 ? `${roundTo(w, 2)} mm` : '无框线'
}

/** Stroke and corner of the chooser's preview square, px. */
export function borderPreview(width: unknown, radius: unknown): { stroke: number; radius: number } {
  return {
    stroke: Math.min(4, Math.max(0.8, num(width) * 2.4)),
    radius: Math.min(7, roundTo(num(radius) * 1.4, 1)),
  }
}

/** Which shading preset a block shows. */
export function shadePresetOf(block: Pick<BlockRecord, 'bgPattern' | 'bgColor'>): string {
  if (typeof block.bgPattern === 'string' && block.bgPattern !== '') return block.bgPattern
  if (typeof block.bgColor === 'string' && block.bgColor !== '') return ''
  return 'none'
}

export function shadePatch(block: Pick<BlockRecord, 'bgColor'>, key: string): Partial<BlockRecord> {
  const colour = typeof block.bgColor === 'string' ? block.bgColor : ''
  if (key === 'none') return { bgPattern: '', bgColor: '' }
  if (key === '') return { bgPattern: '', bgColor: colour || SOLID_FALLBACK }
  return { bgPattern: key, bgColor: colour || PATTERN_FALLBACK }
}

/** The colour a shading swatch is painted in. */
export function swatchColour(block: Pick<BlockRecord, 'bgColor'>, key: string): string {
  const colour = typeof block.bgColor === 'string' ? block.bgColor : ''
  if (key === 'none') return ''
  return colour || (key === '' ? SOLID_FALLBACK : PATTERN_FALLBACK)
}

/** Blocks of every section that belong to the group. */
export function groupMemberCount(pages: readonly { blocks: readonly BlockRecord[] }[], groupId: string): number {
  return pages.reduce((n, s) => n + s.blocks.filter((b) => b.parentId === groupId).length, 0)
}
