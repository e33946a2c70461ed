// What the form field panel shows and the keys it writes.
import type { DataField } from '../fields/dataField'
import { FORM_FIELD_KINDS, type FormField, type FormFieldKind } from '../fields/formField'
import { isFieldReadOnly, resolveField } from '../fields/fieldIndex'
import type { RangeRule } from './fieldEntry'

export const ROWS_RULE: RangeRule = { min: 1, max: 12, digits: 0, empty: 2 }
export const MAX_HEIGHT_RULE: RangeRule = { min: 0, max: 200, digits: 1, empty: 0 }
export const GAP_RULE: RangeRule = { min: 0, max: 20, digits: 1, empty: 0 }
export const RADIUS_RULE: RangeRule = { min: 0, max: 20, digits: 1, empty: 0 }
export const PAD_RULE: RangeRule = { min: 0, max: 10, digits: 1, empty: 0 }
export const SIZE_RULE: RangeRule = { min: 0, max: 200, digits: 1, empty: 0 }

export const OPTION_MARK_CHOICES = [
  { value: 'square', label: '实心方块' },
  { value: 'circle', label: '实心圆' },
  { value: 'square-dot', label: '方块内小方块' },
  { value: 'circle-dot', label: '圆内圆点' },
  { value: 'square-check', label: '方框打勾' },
  { value: 'circle-check', label: '圆圈打勾' },
] as const

export const BORDER_CHOICES = [
  { value: 'none', label: '无' },
  { value: 'underline', label: '下划线' },
  { value: 'box', label: '方框' },
  { value: 'round', label: '圆角框' },
  { value: 'dashed', label: '虚线框' },
  { value: 'double', label: '双线框' },
] as const

export const SHADE_CHOICES = [
  { value: '', label: '无底纹' },
  { value: 'dot', label: '点纹' },
  { value: 'diag', label: '斜纹' },
  { value: 'cross', label: '交叉斜纹' },
  { value: 'grid', label: '网格' },
  { value: 'h', label: '横线' },
] as const

export const BG_CHOICES = [
  { value: '', label: '无底色' },
  { value: '#f2f3f5', label: '浅灰' },
  { value: '#fff7e6', label: '浅黄' },
  { value: '#e8f4ff', label: '浅蓝' },
  { value: '#eafbe7', label: '浅绿' },
  { value: '#ffecec', label: '浅红' },
] as const

export function formFieldHeading(kind: string): string {
  const info = FORM_FIELD_KINDS.find((k) => k.kind === kind)
  return info ? `表单域 · ${info.label}` : '表单域'
}

export const hasOptions = (kind: string): boolean => kind === 'radio' || kind === 'checkbox' || kind === 'select'
export const hasPlaceholder = (kind: string): boolean => ['text', 'textarea', 'date', 'number', 'select'].includes(kind)

/** The chosen values of a choice field. */
export const chosenValues = (value: string): string[] =>
  value.split(/[,，;；|]/).map((v) => v.trim()).filter((v) => v !== '')

/**
 * The options typed one a line (or split by "|"): trimmed, without empties and repeats; the value
 * keeps only the chosen options still offered. Null when no option is left (nothing changes).
 */
export function optionsPatch(field: Pick<FormField, 'value'>, text: string): Pick<FormField, 'options' | 'value'> | null {
  const options = [...new Set(text.split(/[\n|]/).map((o) => o.trim()).filter((o) => o !== ''))]
  if (options.length === 0) return null
  const value = chosenValues(field.value ?? '').filter((v) => options.includes(v)).join(',')
  return { options, value }
}

const SOURCE_TYPES: Readonly<Record<FormFieldKind, readonly string[]>> = {
  text: ['text'],
  textarea: ['text'],
  number: ['number'],
  date: ['date'],
  radio: ['option', 'bool'],
  checkbox: ['multiselect'],
  select: ['option', 'multiselect'],
}

/** The value types a data source must have to feed a form field of the kind. */
export const sourceTypes = (kind: FormFieldKind): string[] => [...(SOURCE_TYPES[kind] ?? [])]

/** What a picked data field writes into the form field. */
export function bindPatch(kind: FormFieldKind, picked: DataField & { fn?: string }): Partial<FormField> {
  const patch: Partial<FormField> = {
    bind: picked.ref || picked.label || '',
    bindFn: picked.fn ?? '',
    value: picked.value ?? '',
  }
  if (hasOptions(kind) && Array.isArray(picked.options) && picked.options.length > 0) patch.options = [...picked.options]
  return patch
}

/** The bound source as the panel names it. */
export function sourceLabel(bind: string): string {
  if (!bind) return '未关联（手工填写）'
  return resolveField(bind)?.label || bind
}

export const sourceReadOnly = (bind: string): boolean => !!bind && isFieldReadOnly(bind)

/** The style trigger's summary: border, then shading and background when set. */
export function styleSummary(field: Pick<FormField, 'border' | 'shade' | 'bg'>): string {
  const parts: string[] = [BORDER_CHOICES.find((b) => b.value === field.border)?.label ?? '无']
  const shade = SHADE_CHOICES.find((s) => s.value === field.shade && s.value !== '')
  if (shade) parts.push(shade.label)
  const bg = BG_CHOICES.find((b) => b.value === field.bg && b.value !== '')
  if (bg) parts.push(bg.label)
  else if (field.bg) parts.push(field.bg)
  return parts.join(' · ')
}
