// A block's own content offered as data fields: its text, its named table
// cells, the names of drawings and images.
import { richPlainText } from '../richtext'
import type { BlockRecord } from '../model/types'

export interface ContentField {
  name: string
  value: string
}

const plain = (html: unknown) => richPlainText(typeof html === 'string' ? html : '')

export function contentFields(block: BlockRecord): ContentField[] {
  const kind = block.kind || 'text'
  const name = typeof block.name === 'string' ? block.name.trim() : ''
  if (kind === 'text') {
    const text = plain(block.text)
    return text.trim() ? [{ name: '内容', value: text }] : []
  }
  if (kind === 'table') {
    const fields: ContentField[] = []
    for (const [cell, cellName] of Object.entries(block.cellNames ?? {})) {
      const match = /^(\d+):(\d+)$/.exec(cell.trim())
      if (!match || typeof cellName !== 'string' || !cellName.trim()) continue
      fields.push({ name: cellName.trim(), value: plain(block.rows?.[Number(match[1])]?.[Number(match[2])]) })
    }
    return fields
  }
  if (kind === 'drawing' && name) return [{ name: '图纸名称', value: name }]
  if (kind === 'image' && name) return [{ name: '图片名称', value: name }]
  return []
}
