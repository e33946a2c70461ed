// Operations on the form fields inside rich text: recognising form-only text,
// locking, toggling choices and following bound data fields.

import { parseFragment } from '../richtext/htmlParser'
import { resolveField } from './fieldIndex'
import { hasOptionList, isTypedKind, type FormField, type FormFieldKind } from './formField'
import {
  FORM_FIELD_CLASS,
  createFormFieldElement,
  formFieldAttributes,
  formFieldContentHtml,
  formChoices,
  readFormField,
  writeFormField,
} from './formFieldMarkup'
import { styleFormField, type FormFieldStyleOptions } from './formFieldStyle'
import { fieldValue } from './valueFunctions'
import { escapeHtml } from '../richtext/entities'

const FIELD_SELECTOR = `.${FORM_FIELD_CLASS}`

/** Writes the field onto the element, renders its content and styles it. */
export function applyFormField(
  element: Element,
  field: FormField,
  scale: number,
  zoom: number,
  options: FormFieldStyleOptions = {},
): void {
  writeFormField(element, field)
  styleFormField(element, scale, zoom, options)
}

/** Outer HTML of a new field element, styled at scale 1. */
export function formFieldHtml(field: FormField): string {
  const element = createFormFieldElement()
  if (!element) {
    // Without a parser: the same attributes and content, unstyled.
    const attributes = formFieldAttributes(field)
      .filter(([, value]) => value !== '')
      .map(([name, value]) => ` ${name}="${escapeHtml(value).replace(/"/g, '&quot;')}"`)
      .join('')
    return `<span class="${FORM_FIELD_CLASS}"${attributes}>${formFieldContentHtml(field)}</span>`
  }
  applyFormField(element, field, 1, 1)
  return element.outerHTML
}

function onlyField(html: string | null | undefined): Element | null {
  if (!html || !html.includes(FORM_FIELD_CLASS)) return null
  const wrapper = parseFragment(html)
  if (!wrapper) return null
  const fields = Array.from(wrapper.querySelectorAll(FIELD_SELECTOR))
  // A field nested in another is part of it; only outermost fields count.
  const outer = fields.filter((f) => !f.parentElement?.closest(FIELD_SELECTOR))
  if (outer.length !== 1) return null
  const field = outer[0]
  const rest = wrapper.cloneNode(true) as Element
  rest.querySelector(FIELD_SELECTOR)?.remove()
  return (rest.textContent ?? '').replace(/[\s\u00a0]/g, '') === '' ? field : null
}

/** True when the HTML holds exactly one form field and, besides it, only white space. */
export function isFormOnly(html: string | null | undefined): boolean {
  return onlyField(html) !== null
}

/** The kind of the only form field of form-only HTML ("text" for an unknown kind), else null. */
export function formOnlyKind(html: string | null | undefined): FormFieldKind | null {
  const field = onlyField(html)
  return field ? readFormField(field).kind : null
}

/** Makes every form field inside the element a non-editable island. */
export function lockFormFields(element: Element): void {
  for (const field of Array.from(element.querySelectorAll(FIELD_SELECTOR))) {
    field.setAttribute('contenteditable', 'false')
  }
}

/** The value after a click on an option: radio picks or clears it, checkbox adds or removes it. */
export function toggleChoice(kind: FormFieldKind, value: string, option: string): string {
  if (kind === 'checkbox') {
    const chosen = formChoices(value ?? '')
    const next = chosen.includes(option) ? chosen.filter((o) => o !== option) : [...chosen, option]
    return next.join(',')
  }
  return value === option ? '' : option
}

/** The field with its binding applied; null when it is not bound or the binding does not resolve. */
function boundField(field: FormField): FormField | null {
  if (!field.bind) return null
  const source = resolveField(field.bind)
  if (!source) return null
  const next: FormField = { ...field }
  if (hasOptionList(field.kind) && Array.isArray(source.options) && source.options.length > 0) {
    next.options = source.options.map(String)
  }
  next.value = fieldValue(source, field.bindFn)
  return next
}

function sameOptions(a: readonly string[], b: readonly string[]): boolean {
  return a.length === b.length && a.every((o, i) => o === b[i])
}

/**
 * Brings every bound field inside the element up to date with its data field:
 * options for choice kinds and select, the value through the field's function.
 * Returns whether anything changed.
 */
export function refreshBoundForms(element: Element): boolean {
  let changed = false
  for (const el of Array.from(element.querySelectorAll(FIELD_SELECTOR))) {
    const field = readFormField(el)
    const next = boundField(field)
    if (!next) continue
    const optionsChanged = !sameOptions(field.options, next.options)
    const valueChanged = field.value !== next.value
    if (!optionsChanged && !valueChanged) continue
    const style = el.getAttribute('style')
    writeFormField(el, next)
    if (style !== null) el.setAttribute('style', style)
    changed = true
  }
  return changed
}

/**
 * Static HTML for painting: each field's content rendered again with bound
 * values and options applied; an empty typed field with a placeholder shows
 * the placeholder.
 */
export function renderFormFields(html: string | null | undefined): string {
  if (!html) return ''
  if (!html.includes(FORM_FIELD_CLASS)) return html
  const wrapper = parseFragment(html)
  if (!wrapper) return html
  for (const el of Array.from(wrapper.querySelectorAll(FIELD_SELECTOR))) {
    const field = readFormField(el)
    const shown = boundField(field) ?? field
    const style = el.getAttribute('style')
    writeFormField(el, shown)
    if (style !== null) el.setAttribute('style', style)
    if (isTypedKind(shown.kind) && shown.value === '' && shown.placeholder !== '') {
      el.textContent = shown.placeholder
    }
  }
  return wrapper.innerHTML
}
