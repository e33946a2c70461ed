// Definitions of the document attributes every process document has: their
// shape, the type labels, the legacy spellings still read, and the default
// columns of the two table attributes.

export type AttrDefType = 'text' | 'number' | 'date' | 'bool' | 'option' | 'multiselect' | 'table'

export interface DocAttrDef {
  name: string
  type: AttrDefType | string
  options: string[]
  multiple: boolean
  preset: string
  editable: boolean
  required: boolean
}

export const ATTR_TYPE_LABELS: Readonly<Record<AttrDefType, string>> = Object.freeze({
  text: '文本',
  number: '数字',
  date: '日期',
  bool: '布尔',
  option: '选项',
  multiselect: '多选',
  table: '表格数据',
})

export const ATTR_TYPES = Object.keys(ATTR_TYPE_LABELS) as AttrDefType[]

const key = (type: unknown) => (typeof type === 'string' ? type.trim().toLowerCase() : '')

/** "option", "multiselect" or the older "multioption". */
export function isChoiceType(type: unknown): boolean {
  return ['option', 'multiselect', 'multioption'].includes(key(type))
}

/** A choice type that takes several options. */
export function isMultiChoiceType(type: unknown): boolean {
  return ['multiselect', 'multioption'].includes(key(type))
}

/** "table" or the older "json". */
export function isTableType(type: unknown): boolean {
  return ['table', 'json'].includes(key(type))
}

/** The display label of a type; unknown types show as text. */
export function attrTypeLabel(type: unknown): string {
  const k = key(type) as AttrDefType
  if (k === 'multioption' as string) return ATTR_TYPE_LABELS.multiselect
  if (k === 'json' as string) return ATTR_TYPE_LABELS.table
  return ATTR_TYPE_LABELS[k] ?? ATTR_TYPE_LABELS.text
}

const TABLE_HEADERS: Readonly<Record<string, readonly string[]>> = Object.freeze({
  更改记录: ['更改日期', '更改单号', '工艺规程版次', '更改原因', '类别'],
  工序清单: ['工序号', '工序名称', '设备名称', '关键过程', '特殊过程', '外部工序', '刃具', '量具', '夹/模具', '试片', '辅材', '备注'],
})

/** The grid headers of a table attribute whose value is empty: a fresh list, or undefined. */
export function defaultTableHeaders(name: string): string[] | undefined {
  const headers = TABLE_HEADERS[String(name ?? '').trim()]
  return headers ? [...headers] : undefined
}

const isRecord = (v: unknown): v is Record<string, unknown> => typeof v === 'object' && v !== null && !Array.isArray(v)
const text = (v: unknown) => (typeof v === 'string' ? v : typeof v === 'number' || typeof v === 'boolean' ? String(v) : '')

/**
 * One stored or imported entry as a definition: legacy types mapped ("option"
 * with `multiple` reads as "multiselect", "json" as "table", none as "text"),
 * `multiple` following the type, `editable` true unless false, `required`
 * only while editable. Null for entries that are not records.
 */
export function normaliseDefinition(entry: unknown): DocAttrDef | null {
  if (!isRecord(entry)) return null
  let type = key(entry.type) || 'text'
  if (type === 'json') type = 'table'
  if (type === 'option' && entry.multiple === true) type = 'multiselect'
  const multiple = isMultiChoiceType(type)
  const editable = entry.editable !== false
  const options = Array.isArray(entry.options) ? entry.options.map(text).filter((o) => o.trim() !== '') : []
  return {
    name: text(entry.name).trim(),
    type,
    options: isChoiceType(type) ? options : [],
    multiple,
    preset: text(entry.preset),
    editable,
    required: editable && entry.required === true,
  }
}

/** Definitions of a list, dropping entries that are not records or have no name. */
export function normaliseDefinitions(list: unknown): DocAttrDef[] {
  if (!Array.isArray(list)) return []
  const result: DocAttrDef[] = []
  for (const entry of list) {
    const def = normaliseDefinition(entry)
    if (def && def.name) result.push(def)
  }
  return result
}
