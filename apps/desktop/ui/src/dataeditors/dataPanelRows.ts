// What the data tab lists for the current object: its target, the read-only system fields and the
// object's own attribute values (the global definitions applied to the document's).
import { attrTypeLabel, isChoiceType, isTableType, type DocAttrDef } from '../docattrs/attrDefinitions'
import type { FieldIndex } from '../fields/dataField'
import { optionBoxText } from '../fields/optionBoxes'
import { BLOCK_KIND_LABELS } from '../fieldtree/fieldNode'
import type { PageRecord } from '../layout/pagination/pageRecord'
import type { AttributeValue, BlockRecord, DocumentRecord } from '../model/types'
import { followValue, type FollowedValue } from './dataPanelSources'
import type { PanelTarget } from './dataPanelTarget'

export interface SystemField {
  key: string
  name: string
  type: string
  value: string
}

/** A stored time as local date and time on a 24-hour clock; the raw text when it does not parse. */
export function localTime(text: string | undefined): string {
  if (!text) return '—'
  const time = new Date(text)
  return Number.isNaN(time.getTime()) ? text : time.toLocaleString('zh-CN', { hour12: false })
}

export function systemFields(target: PanelTarget, doc: DocumentRecord, pages: readonly PageRecord[], block: BlockRecord | null): SystemField[] {
  const field = (key: string, name: string, type: string, value: string | number): SystemField => ({ key, name, type, value: String(value) })
  if (target.type === 'doc') {
    return [
      field('sys:author', '作者', '人员', doc.updatedBy || '—'),
      field('sys:updatedAt', '更新时间', '日期', localTime(doc.updatedAt)),
      field('sys:version', '版本号', '数字', doc.version || 0),
      field('sys:sectionCount', '总节数', '数字', doc.pages.length),
      field('sys:pageCount', '总页数', '数字', pages.length),
    ]
  }
  if (target.type === 'section') {
    const section = doc.pages[target.index]
    return [
      field('sys:secNo', '节号', '数字', target.index + 1),
      field('sys:secName', '节名称', '文本', section?.name?.trim() || `第${target.index + 1}节`),
      field('sys:secPages', '节内页数', '数字', pages.filter((p) => p.section === target.index).length),
    ]
  }
  if (target.type === 'page') {
    const page = pages.find((p) => p.section === target.section && p.seq === target.seq)
    return [
      field('sys:pageSeq', '节内页序', '数字', `第 ${target.seq + 1} 页`),
      field('sys:pageNo', '全文页码', '数字', page ? `第 ${page.pageNo} 页` : '—'),
    ]
  }
  const kind = block?.kind || 'text'
  const fields = [field('sys:kind', '类型', '文本', BLOCK_KIND_LABELS[kind] ?? kind)]
  if (kind === 'group') fields.push(field('sys:members', '成员数', '数字', doc.pages.flatMap((s) => s.blocks).filter((b) => b.parentId === block?.id).length))
  else fields.push(field('sys:locked', '锁定', '布尔', block?.locked === true ? '是' : '否'))
  return fields
}

/** The object's values; for the document the global definitions give type, options and fixed presets. */
export function objectValues(target: PanelTarget, doc: DocumentRecord, block: BlockRecord | null, defs: readonly DocAttrDef[]): AttributeValue[] {
  let values: AttributeValue[] = []
  if (target.type === 'doc') values = doc.props ?? []
  else if (target.type === 'section') values = doc.pages[target.index]?.props ?? []
  else if (target.type === 'page') values = doc.pages[target.section]?.pageProps?.[target.seq] ?? []
  else values = ((block as { props?: AttributeValue[] } | null)?.props ?? [])
  if (target.type !== 'doc') return values.map((v) => ({ ...v }))
  return values.map((v) => {
    const def = defs.find((d) => d.name.trim() === (v.name ?? '').trim())
    if (!def) return { ...v }
    const applied: AttributeValue = { ...v, type: def.type, options: [...def.options] }
    if (def.multiple) applied.multiple = true
    else delete applied.multiple
    if (def.editable === false) applied.value = def.preset ?? ''
    return applied
  })
}

export interface ValueRow {
  key: string
  name: string
  type: string
  value: string
  source: string
  required: boolean
}

/** Table data as "{n} 行数据", "格式有误" when it is no list; other values as they are, "—" for nothing. */
export function shownValue(type: string, value: string): string {
  if (isTableType(type) || type === 'json') {
    const text = (value ?? '').trim()
    if (text === '') return '0 行数据'
    try {
      const parsed: unknown = JSON.parse(text)
      return Array.isArray(parsed) ? `${parsed.length} 行数据` : '格式有误'
    } catch {
      return '格式有误'
    }
  }
  return (value ?? '').trim() === '' ? '—' : value
}

/**
 * What a value shows: a fixed definition's preset, else its own or its source's value; a choice
 * type as option boxes over the source field's options (else the definition's, else its own);
 * table data as its row count in a document and as its text in a template; "—" for nothing.
 */
export function displayedValue(v: AttributeValue, def: DocAttrDef | undefined, followed: FollowedValue, template = false): string {
  const value = def?.editable === false ? def.preset ?? '' : followed.value
  const type = followed.typeKey
  if (isChoiceType(type)) {
    const fromSource = v.source?.trim() && followed.field ? followed.field.options : undefined
    const options = [fromSource, def?.options, v.options].find((o): o is string[] => Array.isArray(o) && o.length > 0)
    if (options) return optionBoxText({ options, value })
  }
  if (template && (isTableType(type) || type === 'json')) return (value ?? '').trim() === '' ? '—' : value
  return shownValue(type, value)
}

/** The rows of the list; values with a source show what the source holds (looked up in the index). */
export function valueRows(values: readonly AttributeValue[], defs: readonly DocAttrDef[], index: FieldIndex = new Map(), template = false): ValueRow[] {
  return values.map((v, i) => {
    const def = defs.find((d) => d.name.trim() === (v.name ?? '').trim())
    const followed = followValue(v, index, def)
    return {
      key: `prop:${i}:${v.name}`,
      name: followed.name,
      type: attrTypeLabel(followed.typeKey),
      value: displayedValue(v, def, followed, template),
      source: v.source?.trim() || '手动录入',
      required: def?.required === true || (v as { required?: boolean }).required === true,
    }
  })
}

/** Whether writers may add values to the target. */
export function addableFlag(target: PanelTarget, doc: DocumentRecord, block: BlockRecord | null): boolean {
  if (target.type === 'doc') return doc.dataAddable === true
  if (target.type === 'section') return doc.pages[target.index]?.dataAddable === true
  if (target.type === 'page') {
    const section = doc.pages[target.section]
    const id = section?.pageIds?.[target.seq]
    return !!id && section?.pageDataAddable?.[id] === true
  }
  return (block as { dataAddable?: boolean } | null)?.dataAddable === true
}
