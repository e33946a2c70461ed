// What the divider panel shows for one grid line of a table, and the keys its fields write: the
// line's position between its two neighbours and its style over the selected stretch.
import type { BlockRecord, DividerStyle } from '../model/types'
import { roundTo } from '../model/coerce'
import { gridRowHeights } from '../layout/pagination/tableMetrics'
import { dividerStyleAt } from '../table/dividerStyles'
import { colCount, rowCount, type CellSelection } from '../table/tableGrid'
import { numberOf } from './fieldEntry'
import { TABLE_LINE_WIDTH } from './borderPresets'

type Table = BlockRecord
export interface Divider {
  orient: 'v' | 'h'
  index: number
}

export const LINE_STYLES: readonly { key: string; label: string; dash?: string; preview: string }[] = [
  { key: 'solid', label: '实线', preview: 'M2 6H38' },
  { key: 'dashed', label: '虚线', dash: '6 4', preview: 'M2 6H38' },
  { key: 'dotted', label: '点线', dash: '1.5 4', preview: 'M2 6H38' },
  { key: 'wave', label: '波浪线', preview: 'M2 6 Q7 1 12 6 T22 6 T32 6 T42 6' },
  { key: 'double', label: '双线', preview: 'M2 3.5H38 M2 8.5H38' },
]

export function dividerHeading(d: Divider): string {
  return d.orient === 'v' ? `第 ${d.index + 1} 列右侧` : `第 ${d.index + 1} 行下方`
}

/** The sizes along the line's axis: column widths (at least 0.5 mm) or row heights. */
export function dividerSizes(t: Table, orient: 'v' | 'h'): number[] {
  if (orient === 'h') return gridRowHeights(t)
  const n = colCount(t)
  const own = Array.isArray(t.colWidths) && t.colWidths.length === n ? t.colWidths.map((w) => Number(w) || 0) : null
  const share = Math.max(1, t.w) / Math.max(1, n)
  return Array.from({ length: n }, (_, i) => Math.max(0.5, own ? own[i] : share))
}

const total = (sizes: readonly number[]) => sizes.reduce((a, b) => a + b, 0)

export function positionLabel(orient: 'v' | 'h'): string {
  return orient === 'v' ? '位置（距表格左边，占总宽）' : '位置（距表格上边，占总高）'
}

/** The share of the table before the line, in %. */
export function dividerPosition(t: Table, d: Divider): number {
  const sizes = dividerSizes(t, d.orient)
  const sum = total(sizes)
  return sum > 0 ? roundTo((total(sizes.slice(0, d.index + 1)) / sum) * 100, 1) : 0
}

/** Moves only this line to a share of the table; null for the last line or a move that leaves no room. */
export function dividerMovePatch(t: Table, d: Divider, entry: unknown): Partial<Table> | null {
  const p = numberOf(entry)
  const sizes = dividerSizes(t, d.orient)
  if (p === null || d.index < 0 || d.index + 1 >= sizes.length) return null
  const s = sizes[d.index] + sizes[d.index + 1]
  const m = Math.min(d.orient === 'v' ? 6 : 0.1, s / 2)
  const wanted = (total(sizes) * Math.min(99, Math.max(1, p))) / 100 - total(sizes.slice(0, d.index))
  const before = Math.min(Math.max(m, wanted), s - m)
  if (!(before > 0) || !(s - before > 0)) return null
  sizes[d.index] = before
  sizes[d.index + 1] = s - before
  const rounded = sizes.map((x) => roundTo(x, 2))
  if (d.orient === 'v') return { colWidths: rounded }
  return { rowHeights: rounded, rowHeight: 0, h: roundTo(total(rounded), 2) }
}

export interface DividerScope {
  from: number
  to: number
  partial: boolean
  /** The key the style is stored under. */
  key: string
}

/** The stretch of the line a change applies to: the selected cells where they touch it, else the whole line. */
export function dividerScope(t: Table, d: Divider, sel: CellSelection | null): DividerScope {
  const across = d.orient === 'v' ? rowCount(t) : colCount(t)
  let from = 0
  let to = across - 1
  if (sel) {
    const [lo, hi, a, b] = d.orient === 'v' ? [sel.c1, sel.c2, sel.r1, sel.r2] : [sel.r1, sel.r2, sel.c1, sel.c2]
    if (d.index >= lo - 1 && d.index <= hi) {
      from = Math.max(0, a)
      to = Math.min(across - 1, b)
    }
  }
  const partial = from > 0 || to < across - 1
  return { from, to, partial, key: partial ? `${d.orient}:${d.index}:${from}-${to}` : `${d.orient}:${d.index}` }
}

export function scopeTip(d: Divider, scope: DividerScope): string {
  const n = scope.to - scope.from + 1
  return `只作用于选中的${n} ${d.orient === 'v' ? '行' : '列'}； 不选中任何单元格时作用于整条线。`
}

/** The style shown: the entry under the scope's key, else the style that applies to the stretch. */
export function currentDividerStyle(t: Table, d: Divider, scope: DividerScope): DividerStyle {
  const own = t.dividerStyles?.[scope.key]
  if (own) return { ...own }
  return dividerStyleAt(t, d.orient, d.index + 1, scope.from, scope.to) ?? {}
}

export function dividerWidthShown(t: Table, style: DividerStyle): number {
  const pos = (v: unknown) => (typeof v === 'number' && Number.isFinite(v) && v > 0 ? v : 0)
  return roundTo(pos(style.width) || pos(t.borderWidth) || pos(t.outerBorderWidth) || TABLE_LINE_WIDTH, 2)
}

export const dividerColourShown = (t: Table, style: DividerStyle): string => style.color || t.borderColor || '#333'

/** A width text: a number > 0 kept to hundredths, else no width of its own. */
export function dividerWidthEntry(entry: unknown): number | undefined {
  const n = numberOf(entry)
  return n !== null && n > 0 ? roundTo(n, 2) : undefined
}

const STRETCH = /^([hv]):(\d+):(\d+)-(\d+)$/

/** Writes a style change for the scope; other entries of the line give up the part the scope covers. */
export function dividerStylePatch(t: Table, d: Divider, scope: DividerScope, change: DividerStyle): Partial<Table> {
  const line = `${d.orient}:${d.index}`
  const across = d.orient === 'v' ? rowCount(t) : colCount(t)
  const next: DividerStyle = { ...currentDividerStyle(t, d, scope), ...change }
  const styles: Record<string, DividerStyle> = {}
  const keep = (key: string, from: number, to: number, style: DividerStyle) => {
    if (from <= to) styles[`${line}:${from}-${to}`] = { ...style }
  }
  for (const [key, style] of Object.entries(t.dividerStyles ?? {})) {
    if (key === scope.key) continue
    const stretch = STRETCH.exec(key)
    const ofLine = key === line || (stretch !== null && `${stretch[1]}:${stretch[2]}` === line)
    if (!ofLine) {
      styles[key] = style
      continue
    }
    if (!scope.partial) {
      if (key === line) styles[key] = style
      continue
    }
    const [a, b] = stretch ? [Number(stretch[3]), Number(stretch[4])] : [0, across - 1]
    if (b < scope.from || a > scope.to) {
      styles[key] = style
      continue
    }
    keep(key, a, scope.from - 1, style)
    keep(key, scope.to + 1, b, style)
  }
  const stored: DividerStyle = {}
  if (typeof next.width === 'number' && next.width > 0) stored.width = next.width
  if (next.style && !(next.style === 'solid' && !scope.partial)) stored.style = next.style
  if (next.color) stored.color = next.color
  if (Object.keys(stored).length) styles[scope.key] = stored
  return { dividerStyles: Object.keys(styles).length ? styles : null }
}
