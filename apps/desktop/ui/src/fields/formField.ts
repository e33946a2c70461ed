// Inline form fields: the small inputs a document made from a template is filled in with.

export type FormFieldKind = 'text' | 'textarea' | 'radio' | 'checkbox' | 'select' | 'date' | 'number'
export type FormFieldBorder = 'none' | 'underline' | 'box' | 'round' | 'dashed' | 'double'
export type OptionMark = 'square' | 'circle' | 'square-dot' | 'circle-dot' | 'square-check' | 'circle-check'

export interface FormField {
  kind: FormFieldKind
  /** Caption; the kind's label when not set. */
  label: string
  /** Choice kinds: the chosen options joined by ",". */
  value: string
  options: string[]
  /** Key of a bound data field, and the value function applied to it. */
  bind: string
  bindFn: string
  border: FormFieldBorder
  /** Background pattern key. */
  shade: string
  /** Background colour. */
  bg: string
  /** mm; 0 = automatic. */
  width: number
  height: number
  layout: 'inline' | 'block'
  align: 'left' | 'center' | 'right'
  placeholder: string
  /** Textarea: visible lines, growth with content, height limit (0 = none). */
  rows: number
  autoGrow: boolean
  maxHeight: number
  /** Corner radius of a "round" border, mm (0 = automatic). */
  radius: number
  padX: number
  padY: number
  optMark: OptionMark
  optDir: 'row' | 'column'
  optGap: number
}

export interface FormFieldKindInfo {
  kind: FormFieldKind
  label: string
  hint: string
}

/** In the order the Insert tab shows them. */
export const FORM_FIELD_KINDS: readonly FormFieldKindInfo[] = Object.freeze([
  { kind: 'text', label: '文本框', hint: '单行文字，可设宽度、边框、底纹' },
  { kind: 'textarea', label: '多行文本', hint: '可换行填写，适合备注 / 说明' },
  { kind: 'radio', label: '单选组', hint: '多个选项里只能选一个' },
  { kind: 'checkbox', label: '多选组', hint: '可以同时选多个' },
  { kind: 'select', label: '下拉选择', hint: '点开列表选一项，省版面' },
  { kind: 'date', label: '日期', hint: '点开弹出日历选日期，也可以手工输入' },
  { kind: 'number', label: '数字', hint: '只接受数字与小数点' },
] as FormFieldKindInfo[])

export const FORM_FIELD_BORDERS: readonly FormFieldBorder[] = ['none', 'underline', 'box', 'round', 'dashed', 'double']
export const OPTION_MARKS: readonly OptionMark[] = ['square', 'circle', 'square-dot', 'circle-dot', 'square-check', 'circle-check']

/** Options shown by a choice field that has none. */
export const DEFAULT_CHOICE_OPTIONS: readonly string[] = ['是', '否']

export function isFormFieldKind(kind: unknown): kind is FormFieldKind {
  return FORM_FIELD_KINDS.some((info) => info.kind === kind)
}

export function formFieldKindLabel(kind: FormFieldKind): string {
  return FORM_FIELD_KINDS.find((info) => info.kind === kind)?.label ?? ''
}

/** Radio and checkbox. */
export function isChoiceKind(kind: FormFieldKind): boolean {
  return kind === 'radio' || kind === 'checkbox'
}

/** Text, textarea, date and number. */
export function isTypedKind(kind: FormFieldKind): boolean {
  return kind === 'text' || kind === 'textarea' || kind === 'date' || kind === 'number'
}

/** Kinds whose options are written: the choice kinds and select. */
export function hasOptionList(kind: FormFieldKind): boolean {
  return isChoiceKind(kind) || kind === 'select'
}

/** Smallest width (mm) of a field without a fixed width; 0 = none. */
export function minimumWidth(kind: FormFieldKind): number {
  switch (kind) {
    case 'textarea':
      return 40
    case 'select':
      return 24
    case 'number':
      return 18
    case 'text':
    case 'date':
      return 24
    default:
      return 0
  }
}

const DEFAULT_WIDTH: Record<FormFieldKind, number> = {
  text: 28, textarea: 60, select: 30, date: 26, number: 20, radio: 0, checkbox: 0,
}

function defaultOptions(kind: FormFieldKind): string[] {
  if (isChoiceKind(kind)) return [...DEFAULT_CHOICE_OPTIONS]
  if (kind === 'select') return ['选项一', '选项二', '选项三']
  return []
}

function defaultBorder(kind: FormFieldKind): FormFieldBorder {
  if (isChoiceKind(kind)) return 'none'
  if (kind === 'select' || kind === 'textarea') return 'box'
  return 'underline'
}

function defaultPlaceholder(kind: FormFieldKind): string {
  if (kind === 'select') return '请选择'
  if (kind === 'date') return 'yyyy-mm-dd'
  return ''
}

/** A new form field of a kind with every default. */
export function newFormField(kind: FormFieldKind): FormField {
  const choice = isChoiceKind(kind)
  return {
    kind,
    label: formFieldKindLabel(kind),
    value: '',
    options: defaultOptions(kind),
    bind: '',
    bindFn: '',
    border: defaultBorder(kind),
    shade: '',
    bg: '',
    width: DEFAULT_WIDTH[kind],
    height: 0,
    layout: kind === 'textarea' ? 'block' : 'inline',
    align: choice || kind === 'textarea' ? 'left' : 'center',
    placeholder: defaultPlaceholder(kind),
    rows: 2,
    autoGrow: kind === 'textarea',
    maxHeight: 0,
    radius: 0,
    padX: choice ? 0 : 1,
    padY: choice ? 0 : 0.5,
    optMark: 'square',
    optDir: 'row',
    optGap: 1,
  }
}
