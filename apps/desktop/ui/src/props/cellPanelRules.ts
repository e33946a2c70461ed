// What the cell panel shows for a cell selection and the table keys each of its fields writes.
import type { BlockRecord, CellTextStyle } from '../model/types'
import { roundTo } from '../model/coerce'
import { gridRowHeights } from '../layout/pagination/tableMetrics'
import { cellSpanAt, colCount, rowCount, type CellSelection } from '../table/tableGrid'
import { numberOf } from './fieldEntry'
import { PATTERN_FALLBACK, SOLID_FALLBACK } from './blockRules'

export type SizeUnit = 'mm' | '%'
type Table = BlockRecord

const MIN_COLUMN = 4
const span = (from: number, to: number) => (from === to ? `${from + 1}` : `${from + 1}~${to + 1}`)

export function cellHeading(sel: CellSelection): string {
  return `第 ${span(sel.r1, sel.r2)} 行 · 第 ${span(sel.c1, sel.c2)} 列`
}

/** Every "r:c" of the selected rectangle. */
export function selectedKeys(sel: CellSelection): string[] {
  const keys: string[] = []
  for (let r = sel.r1; r <= sel.r2; r++) for (let c = sel.c1; c <= sel.c2; c++) keys.push(`${r}:${c}`)
  return keys
}

export function anchorKey(t: Table, r: number, c: number): string {
  const a = cellSpanAt(t, r, c)
  return `${a.r}:${a.c}`
}

export const cellName = (t: Table, sel: CellSelection): string => t.cellNames?.[anchorKey(t, sel.r1, sel.c1)] ?? ''

/** Names the anchor cell; a name is unique in its table, so another cell carrying it loses it. */
export function cellNamePatch(t: Table, sel: CellSelection, text: string): Partial<Table> {
  const anchor = anchorKey(t, sel.r1, sel.c1)
  const name = text.trim()
  const names: Record<string, string> = {}
  for (const [key, value] of Object.entries(t.cellNames ?? {})) {
    if (key === anchor || (name !== '' && String(value).trim() === name)) continue
    names[key] = value
  }
  if (name) names[anchor] = name
  return { cellNames: Object.keys(names).length ? names : null }
}

export function cellTextFlags(t: Table, sel: CellSelection): { autoWrap: boolean; autoFit: boolean } {
  const style = t.cellTextStyles?.[anchorKey(t, sel.r1, sel.c1)]
  return { autoWrap: style?.autoWrap !== false, autoFit: style?.autoFit === true }
}

/** Sets wrapping or shrinking for every cell of the rectangle. */
export function cellTextFlagPatch(t: Table, sel: CellSelection, flag: 'autoWrap' | 'autoFit', ticked: boolean): Partial<Table> {
  const styles: Record<string, CellTextStyle> = { ...(t.cellTextStyles ?? {}) }
  for (const key of selectedKeys(sel)) {
    const style: CellTextStyle = { ...(styles[key] ?? {}) }
    if (flag === 'autoWrap') {
      if (ticked) delete style.autoWrap
      else style.autoWrap = false
    } else if (ticked) style.autoFit = true
    else delete style.autoFit
    if (Object.keys(style).length) styles[key] = style
    else delete styles[key]
  }
  return { cellTextStyles: Object.keys(styles).length ? styles : null }
}

export const coversWholeRows = (t: Table, sel: CellSelection): boolean => sel.c1 === 0 && sel.c2 === colCount(t) - 1

export function rowSpacersPatch(t: Table, sel: CellSelection, ticked: boolean): Partial<Table> {
  const flags = Array.from({ length: rowCount(t) }, (_, i) => (i >= sel.r1 && i <= sel.r2 ? ticked : t.rowSpacers?.[i] === true))
  return { rowSpacers: flags.some(Boolean) ? flags : null }
}

/** Column widths as stored when they match the columns, else equal shares of the table width. */
export function columnWidths(t: Table): number[] {
  const n = colCount(t)
  if (Array.isArray(t.colWidths) && t.colWidths.length === n) return t.colWidths.map((w) => Number(w) || 0)
  return Array<number>(n).fill(n > 0 ? t.w / n : 0)
}

export function columnWidthShown(t: Table, sel: CellSelection, unit: SizeUnit): number {
  const w = columnWidths(t)[sel.c1] ?? 0
  return unit === 'mm' ? roundTo(w, 1) : roundTo((w / Math.max(1, t.w)) * 100, 1)
}

/**
 * Sets the selected columns to a width; what they grow or shrink is taken from the column right
 * of the selection, or from the one left of it when the selection ends at the last column.
 */
export function columnWidthPatch(t: Table, sel: CellSelection, entry: unknown, unit: SizeUnit): Partial<Table> | null {
  const value = numberOf(entry)
  if (value === null || !(value > 0)) return null
  const target = unit === 'mm' ? value : (t.w * value) / 100
  const widths = columnWidths(t)
  let delta = 0
  for (let c = sel.c1; c <= sel.c2; c++) {
    const next = Math.max(MIN_COLUMN, target)
    delta += next - widths[c]
    widths[c] = next
  }
  const giver = sel.c2 + 1 < widths.length ? sel.c2 + 1 : sel.c1 > 0 ? sel.c1 - 1 : -1
  if (giver >= 0) widths[giver] = Math.max(MIN_COLUMN, widths[giver] - delta)
  return { colWidths: widths.map((w) => roundTo(w, 1)) }
}

export function rowHeightShown(t: Table, sel: CellSelection, unit: SizeUnit): number {
  const heights = gridRowHeights(t)
  const h = heights[sel.r1] ?? 0
  if (unit === 'mm') return roundTo(h, 1)
  const total = heights.reduce((a, b) => a + b, 0)
  return total > 0 ? roundTo((h / total) * 100, 1) : 0
}

export function rowHeightPatch(t: Table, sel: CellSelection, entry: unknown, unit: SizeUnit): Partial<Table> | null {
  const value = numberOf(entry)
  if (value === null || !(value > 0)) return null
  const heights = gridRowHeights(t)
  const total = heights.reduce((a, b) => a + b, 0)
  const target = unit === 'mm' ? value : (total * value) / 100
  for (let r = sel.r1; r <= sel.r2; r++) heights[r] = roundTo(Math.max(0.1, target), 1)
  return { rowHeights: heights, rowHeight: 0, h: roundTo(heights.reduce((a, b) => a + b, 0), 1) }
}

/** The shading preset of the first selected cell: its pattern, plain ("") with a fill, else none. */
export function cellShadeOf(t: Table, sel: CellSelection): string {
  const key = anchorKey(t, sel.r1, sel.c1)
  const pattern = t.cellPatterns?.[key]
  if (typeof pattern === 'string' && pattern !== '') return pattern
  return t.cellFills?.[key] ? '' : 'none'
}

export const cellFillOf = (t: Table, sel: CellSelection): string => t.cellFills?.[anchorKey(t, sel.r1, sel.c1)] ?? ''

const orNull = <T>(map: Record<string, T>) => (Object.keys(map).length ? map : null)

export function cellShadePatch(t: Table, sel: CellSelection, preset: string): Partial<Table> {
  const fills = { ...(t.cellFills ?? {}) }
  const patterns = { ...(t.cellPatterns ?? {}) }
  const current = cellFillOf(t, sel)
  for (const key of selectedKeys(sel)) {
    if (preset === 'none') {
      delete fills[key]
      delete patterns[key]
    } else if (preset === '') {
      fills[key] = current || SOLID_FALLBACK
      delete patterns[key]
    } else {
      fills[key] = current || PATTERN_FALLBACK
      patterns[key] = preset
    }
  }
  return { cellFills: orNull(fills), cellPatterns: orNull(patterns) }
}

/** The fill colour of every selected cell; a cleared colour removes the fills. */
export function cellFillPatch(t: Table, sel: CellSelection, colour: string): Partial<Table> {
  const fills = { ...(t.cellFills ?? {}) }
  for (const key of selectedKeys(sel)) {
    if (colour) fills[key] = colour
    else delete fills[key]
  }
  return { cellFills: orNull(fills) }
}
