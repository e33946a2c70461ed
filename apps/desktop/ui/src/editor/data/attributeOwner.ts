// Where the value of a data field lives: the document's, a section's, a
// page's or a block's attribute list, found from the field's owner.
import type { DataField } from '../../fields/dataField'
import type { AttributeValue, DocumentRecord } from '../../model/types'
import { findBlock } from '../blocks/blockTree'

/**
 * The list that owns the field's value. For the document the list is made
 * when missing; pages get their `pageProps` padded up to them. Null when the
 * owner no longer exists.
 */
export function ownerList(doc: DocumentRecord, field: DataField, create: boolean): AttributeValue[] | null {
  const ref = String(field.ownerRef ?? '')
  switch (field.ownerKind) {
    case 'doc':
      if (!Array.isArray(doc.props)) {
        if (!create) return null
        doc.props = []
      }
      return doc.props
    case 'section': {
      const section = doc.pages[Number(ref)]
      if (!section) return null
      if (!Array.isArray(section.props)) section.props = []
      return section.props
    }
    case 'page': {
      const [s, r] = ref.split(':').map(Number)
      const section = doc.pages[s]
      if (!section || !Number.isInteger(r) || r < 0) return null
      if (!Array.isArray(section.pageProps)) section.pageProps = []
      while (section.pageProps.length <= r) section.pageProps.push([])
      return section.pageProps[r]
    }
    case 'block': {
      const found = findBlock(doc, ref)
      if (!found) return null
      const block = found.block as { props?: AttributeValue[] }
      if (!Array.isArray(block.props)) block.props = []
      return block.props
    }
    default:
      return null
  }
}

export type ValuePlan = { kind: 'refused' } | { kind: 'unchanged' } | { kind: 'change'; apply: (doc: DocumentRecord) => void }

/**
 * What storing a value for a field of this document means: refused for
 * fields of other documents, fields that may not be edited and entries that
 * are fixed; unchanged when the value is already there; else the change.
 */
export function planAttributeValue(doc: DocumentRecord, ref: string, field: DataField | undefined, value: string): ValuePlan {
  if (!ref.startsWith('self::') || !field || field.editable === false) return { kind: 'refused' }
  const name = String(field.name ?? '').trim()
  if (!name) return { kind: 'refused' }
  const list = ownerList(doc, field, false)
  if (field.ownerKind !== 'doc' && !list) return { kind: 'refused' }
  const entry = list?.find((v) => String(v?.name ?? '').trim() === name)
  if (entry && (entry as { editable?: unknown }).editable === false) return { kind: 'refused' }
  // Only the document's own list gets an entry made for a field; other owners must already have it.
  if (!entry && field.ownerKind !== 'doc') return { kind: 'refused' }
  if (entry && entry.value === value) return { kind: 'unchanged' }
  return {
    kind: 'change',
    apply(target) {
      const own = ownerList(target, field, true)
      if (!own) return
      const existing = own.find((v) => String(v?.name ?? '').trim() === name)
      if (existing) {
        existing.value = value
        return
      }
      const created: AttributeValue = { name, type: String(field.typeKey || 'text'), value, source: '' }
      if (Array.isArray(field.options) && field.options.length > 0) {
        created.options = [...field.options]
        if (field.multiple === true) created.multiple = true
      }
      own.push(created)
    },
  }
}
