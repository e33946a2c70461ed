// Data chips: spans of class "quon-data" in rich text that show the value of a
// data field and follow it when it changes.

import { escapeAttribute, escapeHtml } from '../richtext/entities'
import { parseFragment } from '../richtext/htmlParser'
import { markNotations } from '../richtext/notations'
import { resolveField } from './fieldIndex'
import { hasOptions, optionBoxHtml, optionBoxText } from './optionBoxes'
import { emptyFunctionText, fieldValue, pageFieldContext } from './valueFunctions'

export const DATA_CHIP_CLASS = 'quon-data'
const CHIP_SELECTOR = `span.${DATA_CHIP_CLASS}[data-src]`

/** Chip mark-up; its text is `text`, or `fallback` when the text is empty and no function is given. */
export function dataChipHtml(key: string, text: string, fallback = '', fn = ''): string {
  const shown = text || (fn ? '' : fallback)
  const fnAttribute = fn ? ` data-fn="${escapeAttribute(fn)}"` : ''
  return `<span class="${DATA_CHIP_CLASS}" data-src="${escapeAttribute(key)}"${fnAttribute}>${escapeHtml(shown)}</span>`
}

function functionValue(fieldText: string, fn: string): string {
  return fn && fieldText === '' ? emptyFunctionText() : fieldText
}

/**
 * The HTML with every chip replaced by what it shows: option boxes for a
 * choice field, else the value through the chip's function. A chip whose key
 * no longer resolves keeps its own text. Notations are marked at the end.
 */
export function renderDataChips(html: string | null | undefined, pageKey?: string | null): string {
  if (!html) return ''
  if (!html.includes('data-src')) return markNotations(html)
  const wrapper = parseFragment(html)
  if (!wrapper) return markNotations(html)
  const doc = wrapper.ownerDocument
  for (const chip of Array.from(wrapper.querySelectorAll(CHIP_SELECTOR))) {
    const key = chip.getAttribute('data-src') ?? ''
    const found = resolveField(key)
    if (!found) continue
    const field = pageFieldContext(found, pageKey)
    if (hasOptions(field)) {
      const holder = doc.createElement('span')
      holder.innerHTML = optionBoxHtml(key, field)
      chip.replaceWith(...Array.from(holder.childNodes))
    } else {
      const fn = chip.getAttribute('data-fn') ?? ''
      chip.replaceWith(doc.createTextNode(functionValue(fieldValue(field, fn), fn)))
    }
  }
  return markNotations(wrapper.innerHTML)
}

/** Makes every chip inside the element a non-editable island. */
export function lockDataChips(element: Element): void {
  for (const chip of Array.from(element.querySelectorAll(`.${DATA_CHIP_CLASS}`))) {
    chip.setAttribute('contenteditable', 'false')
  }
}

/** The element's inner HTML without the editing flags of chips and fields. */
export function editableHtml(element: Element): string {
  const copy = element.cloneNode(true) as Element
  for (const flagged of Array.from(copy.querySelectorAll('[contenteditable]'))) {
    flagged.removeAttribute('contenteditable')
  }
  return copy.innerHTML
}

/**
 * Brings the text of every resolvable chip inside the element up to date:
 * option boxes, else the function value, else the value (the field name while
 * the value is empty). Returns whether any text changed.
 */
export function refreshDataChips(element: Element): boolean {
  let changed = false
  for (const chip of Array.from(element.querySelectorAll(CHIP_SELECTOR))) {
    const field = resolveField(chip.getAttribute('data-src'))
    if (!field) continue
    const fn = chip.getAttribute('data-fn') ?? ''
    let text: string
    if (hasOptions(field)) text = optionBoxText(field)
    else if (fn) text = functionValue(fieldValue(field, fn), fn)
    else text = fieldValue(field) || (field.name ?? '')
    if (chip.textContent !== text) {
      chip.textContent = text
      changed = true
    }
  }
  return changed
}

/**
 * Points a chip at a field chosen in the picker: its key (the reference, else the label), its
 * value function (set or removed) and its text: the option boxes of a choice field, else the
 * value through the function; without a function an empty value shows the field's name.
 */
export function repointDataChip(chip: Element, field: { ref?: string; label?: string; name?: string; fn?: unknown } & Record<string, unknown>): void {
  chip.setAttribute('data-src', String(field.ref || field.label || ''))
  const fn = typeof field.fn === 'string' ? field.fn : ''
  if (fn) chip.setAttribute('data-fn', fn)
  else chip.removeAttribute('data-fn')
  if (hasOptions(field)) chip.textContent = optionBoxText(field)
  else if (fn) chip.textContent = functionValue(fieldValue(field, fn), fn)
  else chip.textContent = fieldValue(field) || (field.name ?? '')
}
