// Normalisation of the table keys of a block: grid, row lists and cell maps.

import { asNumber, isPlainObject, nonNegative, oneOf, roundTo, type PlainObject } from './coerce'
import { normaliseFontScale } from './fontScale'
import { FILL_TYPES, TEXT_ALIGNS } from './keywords'
import type { CellTextStyle, DividerStyle, FillCellType, TableMerge } from './types'


const CELL_KEY = /^\d+:\d+$/
const CELL_SIDE_KEY = /^\d+:\d+:[tblr]$/
const DIVIDER_KEY = /^[vh]:\d+(:\d+-\d+)?$/

/** Every row a list of cell texts; a row that is not a list becomes empty. */
export function normaliseRows(rows: unknown, cleanCell: (html: string) => string): string[][] {
  if (!Array.isArray(rows)) return []
  return rows.map((row) => (Array.isArray(row) ? row.map((cell) => cleanCell(cellText(cell))) : []))
}

function cellText(cell: unknown): string {
  if (typeof cell === 'string') return cell
  // A number typed into a cell by another program is still its content.
  if (typeof cell === 'number' && Number.isFinite(cell)) return String(cell)
  return ''
}

export function normaliseRowHeights(list: unknown, rowCount: number): number[] | null {
  if (!Array.isArray(list)) return null
  const heights = list.slice(0, rowCount).map((h) => roundTo(nonNegative(h), 1))
  return heights.length === rowCount && heights.some((h) => h > 0) ? heights : null
}

export function normaliseRowSpacers(list: unknown, rowCount: number): boolean[] | null {
  if (!Array.isArray(list)) return null
  const spacers = list.slice(0, rowCount).map((s) => s === true)
  return spacers.length === rowCount && spacers.some((s) => s) ? spacers : null
}

/** Merges cut to the grid; single cells and merges starting outside it are dropped. */
export function normaliseMerges(list: unknown, rowCount: number, colCount: number): TableMerge[] {
  if (!Array.isArray(list) || rowCount === 0 || colCount === 0) return []
  const merges: TableMerge[] = []
  for (const entry of list) {
    if (!isPlainObject(entry)) continue
    const r = Math.floor(nonNegative(entry.r))
    const c = Math.floor(nonNegative(entry.c))
    if (r >= rowCount || c >= colCount) continue
    const rowSpan = Math.min(Math.floor(Math.max(1, asNumber(entry.rowSpan, 1))), rowCount - r)
    const colSpan = Math.min(Math.floor(Math.max(1, asNumber(entry.colSpan, 1))), colCount - c)
    if (rowSpan * colSpan <= 1) continue
    merges.push({ r, c, rowSpan, colSpan })
  }
  return merges
}

function mapEntries<T>(
  map: unknown,
  keyPattern: RegExp,
  convert: (value: unknown) => T | undefined,
): Record<string, T> | null {
  if (!isPlainObject(map)) return null
  const result: Record<string, T> = {}
  let count = 0
  for (const [key, value] of Object.entries(map)) {
    if (!keyPattern.test(key)) continue
    const converted = convert(value)
    if (converted === undefined) continue
    result[key] = converted
    count++
  }
  return count > 0 ? result : null
}

export function normaliseCellFlow(map: unknown): Record<string, true> | null {
  return mapEntries(map, CELL_KEY, (v) => (v === true ? true : undefined))
}

export function normaliseCellFills(map: unknown): Record<string, string> | null {
  return mapEntries(map, CELL_KEY, (v) => (typeof v === 'string' && v.trim() !== '' ? v : undefined))
}

export function normaliseCellBorders(map: unknown): Record<string, number> | null {
  return mapEntries(map, CELL_SIDE_KEY, (v) => roundTo(nonNegative(v), 2))
}

export function normaliseCellNames(map: unknown): Record<string, string> | null {
  return mapEntries(map, CELL_KEY, (v) => (typeof v === 'string' && v.trim() !== '' ? v.trim() : undefined))
}

export function normaliseDividerStyles(map: unknown): Record<string, DividerStyle> | null {
  return mapEntries(map, DIVIDER_KEY, (v) => {
    if (!isPlainObject(v)) return undefined
    const style: DividerStyle = {}
    const width = asNumber(v.width, 0)
    if (width > 0) style.width = roundTo(width, 2)
    if (typeof v.style === 'string' && v.style !== '') style.style = v.style
    if (typeof v.color === 'string' && v.color !== '') style.color = v.color
    return Object.keys(style).length > 0 ? style : undefined
  })
}

export function normaliseCellTextStyles(map: unknown): Record<string, CellTextStyle> | null {
  return mapEntries(map, CELL_KEY, (v) => (isPlainObject(v) ? cellTextStyle(v) : undefined))
}

function cellTextStyle(v: PlainObject): CellTextStyle | undefined {
  const style: CellTextStyle = {}
  if (typeof v.fontFamily === 'string' && v.fontFamily !== '') style.fontFamily = v.fontFamily
  const fontSize = asNumber(v.fontSize, 0)
  if (fontSize > 0) style.fontSize = fontSize
  if (v.bold === true) style.bold = true
  if (v.italic === true) style.italic = true
  if (v.underline === true) style.underline = true
  if (v.strikethrough === true) style.strikethrough = true
  if (typeof v.color === 'string' && v.color !== '') style.color = v.color
  const letterSpacing = asNumber(v.letterSpacing, 0)
  if (letterSpacing > 0) style.letterSpacing = letterSpacing
  const lineHeight = asNumber(v.lineHeight, 0)
  if (lineHeight > 0) style.lineHeight = lineHeight
  for (const key of ['fontScaleX', 'fontScaleY'] as const) {
    const scale = asNumber(v[key], 0)
    if (scale > 0) style[key] = normaliseFontScale(scale, false)
  }
  if (oneOf(v.align, TEXT_ALIGNS)) style.align = v.align
  if (v.autoFit === true) style.autoFit = true
  if (v.autoWrap === false) style.autoWrap = false
  return Object.keys(style).length > 0 ? style : undefined
}

export function normaliseFillCellTypes(map: unknown): Record<string, FillCellType> | null {
  return mapEntries(map, CELL_KEY, (v) => {
    if (!isPlainObject(v)) return undefined
    const rule: FillCellType = {}
    if (oneOf(v.type, FILL_TYPES)) rule.type = v.type
    if (typeof v.allowEmpty === 'boolean') rule.allowEmpty = v.allowEmpty
    if (typeof v.allowPlace === 'boolean') rule.allowPlace = v.allowPlace
    return Object.keys(rule).length > 0 ? rule : undefined
  })
}

/** Keeps a map that is a record, else null. Its contents are not checked. */
export function objectOrNull(map: unknown): PlainObject | null {
  return isPlainObject(map) ? map : null
}
