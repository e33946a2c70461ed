import type { BlockRecord } from '../../model/types'
import { BoundedCache } from '../boundedCache'
import { dataRowsCache } from './caches'
import { currentFieldIndex, resolveField, SELF_PREFIX, type DataField } from './content'
import { headerPlainText, tableRows } from './tableMetrics'

const isTableType = (type: unknown): boolean => type === 'table' || type === 'json'

/** The JSON text that feeds a data table, or '' when it has none. */
function dataText(t: BlockRecord, name: string): string {
  const own = (Array.isArray(t.props) ? t.props : []).find((p) => String(p?.name ?? '').trim() === name && isTableType(p?.type))
  if (own) {
    if (own.source) {
      const followed = resolveField(own.source)
      if (followed) return String(followed.value ?? '')
    }
    return String(own.value ?? '')
  }
  const field = documentTableField(name)
  if (!field) return ''
  const shown = resolveField(field.ref || field.label) ?? field
  return String(shown.value ?? '')
}

/** The edited document's own field of that name (not a section's, a page's or another document's). */
function documentTableField(name: string): DataField | undefined {
  for (const field of new Set(currentFieldIndex().values())) {
    if (String(field.name ?? '').trim() !== name) continue
    if (field.ownerKind === 'section' || field.ownerKind === 'page') continue
    if (field.ref && !field.ref.startsWith(SELF_PREFIX)) continue
    if (field.type !== undefined && !isTableType(field.type)) continue
    return field
  }
  return undefined
}

/** The JSON text of a table's data rows, or null for a table not fed by data. */
function dataSource(t: BlockRecord): string | null {
  if (t.kind !== 'table') return null
  const name = typeof t.jsonData === 'string' ? t.jsonData.trim() : ''
  if (!name) return null
  const text = dataText(t, name)
  return text.trim() ? text : null
}

const NOT_A_LIST = Symbol('not a list')
const parsedData = new BoundedCache<unknown[] | typeof NOT_A_LIST>(500)

function parseDataText(text: string): unknown[] | null {
  const parsed = parsedData.getOrCompute(text, () => {
    try {
      const value: unknown = JSON.parse(text)
      return Array.isArray(value) ? value : NOT_A_LIST
    } catch {
      return NOT_A_LIST
    }
  })
  return parsed === NOT_A_LIST ? null : parsed
}

/** The data items of a table bound to table data (`jsonData`), or null. The list is shared: read it only. */
export function dataRows(t: BlockRecord): unknown[] | null {
  const text = dataSource(t)
  return text === null ? null : parseDataText(text)
}

export const isDataTable = (t: BlockRecord): boolean => dataRows(t) !== null

function cellText(value: unknown): string {
  if (value === null || value === undefined) return ''
  if (typeof value === 'string') return value
  if (typeof value === 'number' || typeof value === 'boolean') return String(value)
  return JSON.stringify(value)
}

/** The rows a table shows: its own rows, or its header row followed by one row per data item. */
export function shownRows(t: BlockRecord): string[][] {
  const text = dataSource(t)
  const data = text === null ? null : parseDataText(text)
  const rows = tableRows(t)
  if (data === null || text === null) return rows
  const own = rows[0] ?? []
  const n = Math.max(own.length, Array.isArray(t.colWidths) ? t.colWidths.length : 0, 1)
  const header = Array.from({ length: n }, (_, i) => own[i] ?? '')
  const key = `${text}\u0001${header.join('\u0002')}`
  return dataRowsCache.getOrCompute(key, () => {
    const names = header.map((h) => headerPlainText(h).trim())
    const items = data.map((item) => {
      if (Array.isArray(item)) return Array.from({ length: n }, (_, i) => cellText(item[i]))
      if (item && typeof item === 'object') {
        const record = item as Record<string, unknown>
        const values = Object.values(record)
        return names.map((name, i) => (name ? cellText(Object.prototype.hasOwnProperty.call(record, name) ? record[name] : '') : cellText(values[i])))
      }
      return Array.from({ length: n }, (_, i) => (i === 0 ? cellText(item) : ''))
    })
    return [header, ...items]
  })
}
