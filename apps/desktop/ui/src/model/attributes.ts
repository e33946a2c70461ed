import { asText, isPlainObject } from './coerce'
import type { AttributeValue } from './types'

/**
 * Rebuilds a list of attribute values with exactly their known members.
 * Entries that are not records carry nothing and are dropped.
 */
export function normaliseAttributeValues(list: unknown): AttributeValue[] {
  if (!Array.isArray(list)) return []
  const result: AttributeValue[] = []
  for (const entry of list) {
    if (!isPlainObject(entry)) continue
    const value: AttributeValue = {
      name: asText(entry.name),
      type: asText(entry.type) || 'text',
      value: asText(entry.value),
      source: asText(entry.source),
    }
    if (Array.isArray(entry.options)) {
      const options = entry.options.map(optionText).filter((o) => o !== '')
      if (options.length > 0) value.options = options
    }
    if (entry.multiple) value.multiple = true
    result.push(value)
  }
  return result
}

function optionText(option: unknown): string {
  if (typeof option === 'string') return option
  if (typeof option === 'number' || typeof option === 'boolean') return String(option)
  return ''
}
