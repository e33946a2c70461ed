/**
 * Table data: the JSON text of an array of rows, normally objects mapping a column header to a
 * text value. These conversions never throw on bad data; it simply yields no rows.
 */

/** A grid being edited: headers and rows with one text per header. */
export interface DataGrid {
  headers: string[]
  rows: string[][]
}

function parseArray(text: string): unknown[] | undefined {
  const trimmed = text.trim()
  if (trimmed === '') return []
  try {
    const value: unknown = JSON.parse(trimmed)
    return Array.isArray(value) ? value : undefined
  } catch {
    return undefined
  }
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

/** A stored value as cell text: nothing for null, texts as they are, other values as JSON. */
export function valueText(value: unknown): string {
  if (value === null || value === undefined) return ''
  if (typeof value === 'string') return value
  if (typeof value === 'number' || typeof value === 'boolean' || typeof value === 'bigint') return String(value)
  try {
    return JSON.stringify(value) ?? ''
  } catch {
    return ''
  }
}

function columnName(index: number): string {
  return `列${index + 1}`
}

/** The headers implied by table data (see the module comment); none for empty or invalid data. */
export function headersFromData(text: string): string[] {
  const items = parseArray(text)
  if (!items || items.length === 0) return []
  if (items.every(Array.isArray)) {
    const longest = items.reduce((most: number, item) => Math.max(most, (item as unknown[]).length), 0)
    return Array.from({ length: longest }, (_, i) => columnName(i))
  }
  const headers: string[] = []
  const seen = new Set<string>()
  for (const item of items) {
    if (!isObject(item)) continue
    for (const key of Object.keys(item)) {
      if (!seen.has(key)) {
        seen.add(key)
        headers.push(key)
      }
    }
  }
  return headers
}

/** The grid rows of table data for the given headers (at least one column). */
export function rowsFromData(text: string, headers: readonly string[]): string[][] {
  const items = parseArray(text) ?? []
  const columns = Math.max(1, headers.length)
  return items.map((item) => {
    const row = new Array<string>(columns).fill('')
    if (Array.isArray(item)) {
      for (let j = 0; j < columns && j < item.length; j++) row[j] = valueText(item[j])
    } else if (isObject(item)) {
      const values = Object.values(item)
      for (let j = 0; j < columns; j++) {
        const key = (headers[j] ?? '').trim()
        row[j] = valueText(key !== '' && Object.hasOwn(item, key) ? item[key] : values[j])
      }
    } else if (item !== null && item !== undefined) {
      row[0] = valueText(item)
    }
    return row
  })
}

/** Table data text of a grid: rows with some non-blank cell, keyed by the trimmed headers. */
export function dataFromRows(headers: readonly string[], rows: ReadonlyArray<readonly string[]>): string {
  const keys = headers.map((header, j) => header.trim() || columnName(j))
  const items = rows
    .filter((row) => row.some((cell) => (cell ?? '').trim() !== ''))
    .map((row) => Object.fromEntries(keys.map((key, j) => [key, row[j] ?? ''])))
  return JSON.stringify(items, null, 2)
}

/** "0 行数据", "{n} 行数据" or "格式有误". */
export function tableDataCountText(text: string): string {
  const items = parseArray(text)
  return items ? `${items.length} 行数据` : '格式有误'
}

/** Where table data text is being edited; the two places word a parse error differently. */
export type TableDataEditor = 'panel' | 'editor'

export type TableDataCheck = { ok: true; count: number; message: string } | { ok: false; message: string }

/** Validation of table data text as the JSON dialogs show it. */
export function checkTableData(text: string, where: TableDataEditor): TableDataCheck {
  const trimmed = text.trim()
  let value: unknown = []
  if (trimmed !== '') {
    try {
      value = JSON.parse(trimmed)
    } catch {
      return { ok: false, message: where === 'panel' ? 'JSON 格式有误' : '不是有效的 JSON' }
    }
  }
  if (!Array.isArray(value)) return { ok: false, message: '不是有效的表格数据（应为 JSON 数组）' }
  return { ok: true, count: value.length, message: `合法的 JSON 数组 · ${value.length} 条` }
}
