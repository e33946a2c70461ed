// Value functions of data chips and bound form fields ("char:2", "section:1",
// "split:3"), and the page-specific view of a field.

import type { DataField } from './dataField'
import { currentFieldIndex } from './fieldIndex'

let emptyText = ''
let scopedEmptyText: string | null = null

/** Text a chip shows when its function gives nothing ("-" in template design mode). */
export function setEmptyFunctionText(text: string): void {
  emptyText = text ?? ''
}

export function emptyFunctionText(): string {
  return scopedEmptyText ?? emptyText
}

/** Runs the synchronous work with its own empty-function text (an editor laying out its own document). */
export function withEmptyFunctionText<T>(text: string, work: () => T): T {
  const previous = scopedEmptyText
  scopedEmptyText = text ?? ''
  try {
    return work()
  } finally {
    scopedEmptyText = previous
  }
}

/** Name of the section field that counts pages within the section. */
export const PAGE_IN_SECTION_FIELD = '节内页码'

const FUNCTION = /^(char|section|split):\s*(-?\d+)$/
const SPLIT_AT = /[,，;；|]/
const QUOTES_ONLY = /^["'“”‘’〝〞]*$/

function ownedBySection(name: string | undefined, section: number): DataField | undefined {
  const ownerRef = String(section - 1)
  for (const field of currentFieldIndex().values()) {
    if (field.ownerKind === 'section' && field.ownerRef === ownerRef && field.name === name) return field
  }
  return undefined
}

/** The field's value through a value function; unknown or empty functions give the value. */
export function fieldValue(field: DataField | null | undefined, fn?: string | null): string {
  if (!field) return ''
  const value = typeof field.value === 'string' ? field.value : ''
  const match = FUNCTION.exec((fn ?? '').trim().toLowerCase())
  if (!match) return value
  const n = Number(match[2])
  switch (match[1]) {
    case 'char':
      return n >= 1 ? (Array.from(value)[n - 1] ?? '') : ''
    case 'section': {
      if (n < 1) return ''
      const owned = ownedBySection(field.name, n)
      return typeof owned?.value === 'string' ? owned.value : ''
    }
    default: {
      const pieces = value.split(SPLIT_AT).map((p) => p.trim())
      const piece = n >= 1 ? pieces[n - 1] : undefined
      return piece === undefined || QUOTES_ONLY.test(piece) ? '' : piece
    }
  }
}

/**
 * The field as a given page shows it (page key "<section index>:<page seq>"):
 * the in-section page number counts that page; a page's field is the one of
 * the same name owned by that page.
 */
export function pageFieldContext(field: DataField, pageKey: string | null | undefined): DataField {
  if (!pageKey) return field
  if (field.ownerKind === 'section' && field.name === PAGE_IN_SECTION_FIELD) {
    const seq = Number(pageKey.split(':')[1])
    return Number.isFinite(seq) ? { ...field, value: String(seq + 1) } : field
  }
  if (field.ownerKind === 'page') {
    for (const other of currentFieldIndex().values()) {
      if (other.ownerKind === 'page' && other.ownerRef === pageKey && other.name === field.name) return other
    }
  }
  return field
}
