// The stored mark-up of an inline form field: a `span` of class "quon-form"
// whose data attributes carry the field and whose content shows its value.

import { roundTo } from '../model/coerce'
import { escapeAttribute, escapeHtml } from '../richtext/entities'
import { inertDocument } from '../richtext/htmlParser'
import {
  DEFAULT_CHOICE_OPTIONS,
  FORM_FIELD_BORDERS,
  OPTION_MARKS,
  formFieldKindLabel,
  hasOptionList,
  isChoiceKind,
  isFormFieldKind,
  type FormField,
  type FormFieldBorder,
  type OptionMark,
} from './formField'
import { optionMarkHtml } from './optionMark'

export const FORM_FIELD_CLASS = 'quon-form'

function oneDecimal(n: number): string {
  return String(roundTo(n, 1))
}

/** Options as written: bars, CR and LF removed from each, empty ones dropped. */
export function cleanOptions(options: readonly string[]): string[] {
  return options.map((o) => String(o ?? '').replace(/[|\r\n]/g, '')).filter((o) => o !== '')
}

/** The attributes of a field; an attribute with an empty value is not written. */
export function formFieldAttributes(field: FormField): [string, string][] {
  const choice = isChoiceKind(field.kind)
  const textarea = field.kind === 'textarea'
  const attributes: [string, string][] = [
    ['data-form', field.kind],
    ['data-label', field.label !== formFieldKindLabel(field.kind) ? field.label : ''],
    ['data-value', field.value],
    ['data-options', hasOptionList(field.kind) ? cleanOptions(field.options).join('|') : ''],
    ['data-bind', field.bind],
    ['data-bind-fn', field.bind ? field.bindFn : ''],
    ['data-border', field.border !== 'none' ? field.border : ''],
    ['data-shade', field.shade],
    ['data-bg', field.bg],
    ['data-w', field.width > 0 ? oneDecimal(field.width) : ''],
    ['data-h', field.height > 0 ? oneDecimal(field.height) : ''],
    ['data-layout', field.layout === 'block' ? 'block' : ''],
    ['data-align', field.align !== 'center' ? field.align : ''],
    ['data-ph', field.placeholder],
    ['data-rows', textarea && field.rows !== 2 ? String(field.rows) : ''],
    ['data-autogrow', textarea && !field.autoGrow ? '0' : ''],
    ['data-maxh', textarea && field.maxHeight > 0 ? oneDecimal(field.maxHeight) : ''],
    ['data-radius', field.border === 'round' && field.radius > 0 ? oneDecimal(field.radius) : ''],
    ['data-padx', oneDecimal(field.padX)],
    ['data-pady', oneDecimal(field.padY)],
    ['data-opt-mark', choice && field.optMark !== 'square' ? field.optMark : ''],
    ['data-opt-dir', choice && field.optDir === 'column' ? 'column' : ''],
    ['data-opt-gap', choice ? oneDecimal(field.optGap) : ''],
    ['data-empty', field.value === '' && field.placeholder !== '' ? '1' : ''],
  ]
  return attributes
}

/** Options a choice field shows: its own, or "是" and "否" when it has none. */
export function shownOptions(field: FormField): string[] {
  const options = cleanOptions(field.options)
  return options.length > 0 ? options : [...DEFAULT_CHOICE_OPTIONS]
}

/** Chosen options of a form field value ("a,b"). */
export function formChoices(value: string): string[] {
  return value
    .split(',')
    .map((v) => v.trim())
    .filter((v) => v !== '')
}

/** The content of the field element as HTML. */
export function formFieldContentHtml(field: FormField): string {
  if (isChoiceKind(field.kind)) {
    const chosen = new Set(formChoices(field.value))
    return shownOptions(field)
      .map(
        (option) =>
          `<span class="quon-form-opt" data-fopt="${escapeAttribute(option)}">` +
          optionMarkHtml(field.optMark, chosen.has(option)) +
          `${escapeHtml(option)}</span>`,
      )
      .join('')
  }
  if (field.kind === 'select') {
    return `${escapeHtml(field.value || field.placeholder)}<span class="quon-form-caret">▾</span>`
  }
  return escapeHtml(field.value)
}

/** Writes the field's attributes onto the element (empty ones removed) and renders its content. */
export function writeFormField(element: Element, field: FormField): void {
  element.classList.add(FORM_FIELD_CLASS)
  for (const [name, value] of formFieldAttributes(field)) {
    if (value === '') element.removeAttribute(name)
    else element.setAttribute(name, value)
  }
  element.innerHTML = formFieldContentHtml(field)
}

function positive(value: string | null): number {
  const n = value === null || value.trim() === '' ? Number.NaN : Number(value)
  return Number.isFinite(n) && n > 0 ? n : 0
}

function atLeastZeroOrOne(value: string | null): number {
  const n = value === null || value.trim() === '' ? Number.NaN : Number(value)
  return Number.isFinite(n) && n >= 0 ? n : 1
}

/** The form field an element describes; missing and malformed attributes take their defaults. */
export function readFormField(element: Element): FormField {
  const attr = (name: string) => element.getAttribute(name)
  const kindText = attr('data-form')
  const kind = isFormFieldKind(kindText) ? kindText : 'text'
  const borderText = attr('data-border')
  const border: FormFieldBorder = FORM_FIELD_BORDERS.includes(borderText as FormFieldBorder)
    ? (borderText as FormFieldBorder)
    : 'none'
  let shade = attr('data-shade') ?? ''
  let bg = attr('data-bg') ?? ''
  if (shade.startsWith('#')) {
    // Older files kept the background colour in the pattern attribute.
    if (!element.hasAttribute('data-bg')) bg = shade
    shade = ''
  }
  const alignText = attr('data-align')
  const markText = attr('data-opt-mark')
  const rows = positive(attr('data-rows'))
  return {
    kind,
    label: attr('data-label') || formFieldKindLabel(kind),
    value: attr('data-value') ?? '',
    options: (attr('data-options') ?? '')
      .split('|')
      .map((o) => o.trim())
      .filter((o) => o !== ''),
    bind: attr('data-bind') ?? '',
    bindFn: attr('data-bind-fn') ?? '',
    border,
    shade,
    bg,
    width: positive(attr('data-w')),
    height: positive(attr('data-h')),
    layout: attr('data-layout') === 'block' ? 'block' : 'inline',
    align: alignText === 'left' || alignText === 'right' ? alignText : 'center',
    placeholder: attr('data-ph') ?? '',
    rows: rows > 0 ? rows : 2,
    autoGrow: kind === 'textarea' && attr('data-autogrow') !== '0',
    maxHeight: positive(attr('data-maxh')),
    radius: positive(attr('data-radius')),
    padX: atLeastZeroOrOne(attr('data-padx')),
    padY: atLeastZeroOrOne(attr('data-pady')),
    optMark: OPTION_MARKS.includes(markText as OptionMark) ? (markText as OptionMark) : 'square',
    optDir: attr('data-opt-dir') === 'column' ? 'column' : 'row',
    optGap: atLeastZeroOrOne(attr('data-opt-gap')),
  }
}

/** A fresh field element in the inert document, or null without an HTML parser. */
export function createFormFieldElement(): HTMLElement | null {
  const doc = inertDocument()
  if (!doc) return null
  const element = doc.createElement('span')
  element.className = FORM_FIELD_CLASS
  return element
}
