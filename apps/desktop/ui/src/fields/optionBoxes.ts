// A choice field shown as its options, each behind a filled or an empty box.

import { escapeAttribute, escapeHtml } from '../richtext/entities'
import type { DataField } from './dataField'

export const BOX_ON = '■'
export const BOX_OFF = '□'

/** The chosen options of a choice value: split at , ， ; ； |, trimmed, empty pieces dropped. */
export function chosenOptions(value: string | null | undefined): string[] {
  if (!value) return []
  return value
    .split(/[,，;；|]/)
    .map((piece) => piece.trim())
    .filter((piece) => piece !== '')
}

export function hasOptions(field: DataField | null | undefined): field is DataField & { options: string[] } {
  return !!field && Array.isArray(field.options) && field.options.length > 0
}

function boxed(field: DataField & { options: string[] }): [string, string][] {
  const chosen = new Set(chosenOptions(field.value))
  return field.options.map((option) => [option, (chosen.has(option) ? BOX_ON : BOX_OFF) + option])
}

/** "■a □b" */
export function optionBoxText(field: DataField): string {
  return hasOptions(field) ? boxed(field).map(([, text]) => text).join(' ') : ''
}

/** Each option a span carrying the field key and the option, separated by single spaces. */
export function optionBoxHtml(key: string, field: DataField): string {
  if (!hasOptions(field)) return ''
  const opts = escapeAttribute(key)
  return boxed(field)
    .map(([option, text]) => `<span data-opts="${opts}" data-opt="${escapeAttribute(option)}">${escapeHtml(text)}</span>`)
    .join(' ')
}
