// The product properties of a document: one row per attribute definition and one per custom value,
// and the attribute list that saving makes of them (with the checks of required values).
import { isMultiChoiceType, type DocAttrDef } from '../docattrs/attrDefinitions'
import { docAttrValue, setDocAttrValue } from '../docattrs/docAttrStore'
import type { AttributeValue } from '../model/types'

/** Flags stored with a value beside its schema. */
type Flagged = AttributeValue & { editable?: boolean; required?: boolean }

export interface DefinitionRow {
  def: DocAttrDef
  value: string
  editable: boolean
  required: boolean
}

export interface CustomRow {
  name: string
  type: string
  value: string
  options: string[]
  multiple: boolean
  editable: boolean
  required: boolean
  /** Present when the dialog opened: in a document its name and type stay. */
  existing: boolean
}

const trimmed = (v: unknown) => (typeof v === 'string' ? v.trim() : '')
const blank = (v: unknown) => trimmed(v) === ''

export function definitionRows(defs: readonly DocAttrDef[], props: readonly AttributeValue[] | null | undefined): DefinitionRow[] {
  return defs.map((def) => {
    const own = (props ?? []).find((v) => trimmed(v.name) === def.name.trim()) as Flagged | undefined
    const editable = def.editable !== false && own?.editable !== false
    const required = editable && (def.required === true || own?.required === true)
    return { def, value: docAttrValue(props, def), editable, required }
  })
}

export function customRows(defs: readonly DocAttrDef[], props: readonly AttributeValue[] | null | undefined): CustomRow[] {
  const names = new Set(defs.map((d) => d.name.trim()))
  return (props ?? [])
    .filter((v) => !names.has(trimmed(v.name)))
    .map((v) => {
      const f = v as Flagged
      const editable = f.editable !== false
      return {
        name: v.name, type: v.type === 'json' ? 'table' : v.type || 'text', value: v.value ?? '', options: [...(v.options ?? [])],
        multiple: v.multiple === true, editable, required: editable && f.required === true, existing: true,
      }
    })
}

export const emptyCustomRow = (): CustomRow => ({ name: '', type: 'text', value: '', options: [], multiple: false, editable: true, required: false, existing: false })

/** Keeps one empty custom row at the end while adding is allowed; tells whether it appended one. */
export function keepEmptyCustomRow(rows: CustomRow[], adding: boolean): boolean {
  if (!adding) return false
  const last = rows[rows.length - 1]
  if (last && blank(last.name) && blank(last.value)) return false
  rows.push(emptyCustomRow())
  return true
}

export type ProductPropsResult = { ok: true; props: AttributeValue[] } | { ok: false; warning: string }

/** The document's new attribute list, or the warning that stops saving. */
export function productPropsToSave(defRows: readonly DefinitionRow[], custom: readonly CustomRow[], isTemplate: boolean): ProductPropsResult {
  if (!isTemplate) {
    const missing = defRows.filter((r) => r.editable && r.required && blank(r.value)).map((r) => r.def.name)
    if (missing.length > 0) return { ok: false, warning: `请填写必填属性：${missing.join('、')}` }
    const missingCustom = custom.filter((r) => !blank(r.name) && r.editable && r.required && blank(r.value)).map((r) => r.name.trim())
    if (missingCustom.length > 0) return { ok: false, warning: `请填写必填数据：${missingCustom.join('、')}` }
  }
  let list: AttributeValue[] = []
  for (const row of defRows) {
    list = setDocAttrValue(list, row.def, row.value)
    if (!isTemplate) continue
    const flags = { editable: row.editable, required: row.editable && row.required }
    const at = list.findIndex((v) => trimmed(v.name) === row.def.name.trim())
    if (at >= 0) list[at] = { ...list[at], ...flags } as AttributeValue
    else if (!row.editable || row.required) list.push({ name: row.def.name, type: row.def.type || 'text', value: '', source: '', ...flags } as AttributeValue)
  }
  for (const row of custom) {
    const name = row.name.trim()
    if (!name) continue
    const entry: Flagged = { name, type: row.type || 'text', value: row.value, source: '' }
    if (row.options.length > 0) entry.options = [...row.options]
    if (isMultiChoiceType(row.type)) entry.multiple = true
    if (!row.editable) entry.editable = false
    if (row.editable && row.required) entry.required = true
    list.push(entry)
  }
  return { ok: true, props: list }
}
