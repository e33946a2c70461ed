/** A named field of the document, of one of its sections or pages, or of another document. */
export interface DataField {
  /** Unique key; fields of the document itself begin "self::". */
  ref?: string
  /** Display label, also a lookup key. */
  label?: string
  /** The attribute name. */
  name?: string
  /** Text value; for choice fields the chosen options separated by commas. */
  value?: string
  /** `ref` or label of another field whose value this field shows. */
  source?: string
  /** Option texts of a choice field. */
  options?: string[]
  /** "section" (with the section index as text), "page" (with the page key) or another owner. */
  ownerKind?: string
  ownerRef?: string
  /** false when the field may not be changed through a form. */
  editable?: boolean
  [key: string]: unknown
}

/** A field index: every field under its `ref` and under its label. */
export type FieldIndex = ReadonlyMap<string, DataField>

/** Key prefix of the fields of the edited document itself. */
export const SELF_PREFIX = 'self::'

export function buildFieldIndex(fields: readonly DataField[]): Map<string, DataField> {
  const index = new Map<string, DataField>()
  for (const field of fields) {
    if (!field || typeof field !== 'object') continue
    if (field.ref) index.set(field.ref, field)
    if (field.label) index.set(field.label, field)
  }
  return index
}
