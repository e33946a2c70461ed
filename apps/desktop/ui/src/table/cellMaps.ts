import type { Axis } from './tableGrid'

const CELL_KEY = /^(\d+):(\d+)(:.*)?$/

interface ParsedKey {
  r: number
  c: number
  rest: string
}

export function parseCellKey(key: string): ParsedKey | undefined {
  const match = CELL_KEY.exec(key)
  return match ? { r: Number(match[1]), c: Number(match[2]), rest: match[3] ?? '' } : undefined
}

function rekey(key: ParsedKey, axis: Axis, index: number): string {
  return axis === 'row' ? `${index}:${key.c}${key.rest}` : `${key.r}:${index}${key.rest}`
}

/**
 * A deep copy of a cell map's value (numbers, texts, flags and plain style records). It is read
 * field by field, so a value held in the editor's reactive document copies like any other, where
 * structured cloning refuses the proxy.
 */
export function copyValue<T>(value: T): T {
  if (Array.isArray(value)) return value.map(copyValue) as T
  if (typeof value !== 'object' || value === null) return value
  const out: Record<string, unknown> = {}
  for (const [key, field] of Object.entries(value)) out[key] = copyValue(field)
  return out as T
}

/**
 * A per-cell map re-keyed for k rows or columns inserted at n (entries at n or beyond move on)
 * or deleted from n (entries inside the range are dropped, later ones move back). Null when the
 * result is empty. Keys that are not cell keys are kept as they are.
 */
export function shiftCellMap<T>(
  map: Readonly<Record<string, T>> | null | undefined, axis: Axis, n: number, k: number, mode: 'insert' | 'delete',
): Record<string, T> | null {
  const out: Record<string, T> = {}
  for (const [key, value] of Object.entries(map ?? {})) {
    const parsed = parseCellKey(key)
    if (!parsed) {
      out[key] = copyValue(value)
      continue
    }
    const index = axis === 'row' ? parsed.r : parsed.c
    if (mode === 'insert') {
      out[index >= n ? rekey(parsed, axis, index + k) : key] = copyValue(value)
    } else if (index < n) {
      out[key] = copyValue(value)
    } else if (index >= n + k) {
      out[rekey(parsed, axis, index - k)] = copyValue(value)
    }
  }
  return Object.keys(out).length ? out : null
}

/**
 * Like inserting k rows or columns at n, and the new ones n … n + k − 1 get copies of the
 * entries of the row or column that was at n. Null when the result is empty.
 */
export function insertCellMapCopy<T>(
  map: Readonly<Record<string, T>> | null | undefined, axis: Axis, n: number, k: number,
): Record<string, T> | null {
  const out = shiftCellMap(map, axis, n, k, 'insert') ?? {}
  for (const [key, value] of Object.entries(map ?? {})) {
    const parsed = parseCellKey(key)
    if (!parsed || (axis === 'row' ? parsed.r : parsed.c) !== n) continue
    for (let i = n; i < n + k; i++) out[rekey(parsed, axis, i)] = copyValue(value)
  }
  return Object.keys(out).length ? out : null
}
