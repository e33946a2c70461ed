import { normaliseAttributeValues } from './attributes'
import { normaliseBlock } from './blockNormalise'
import { asNumber, asText, isPlainObject, type PlainObject } from './coerce'
import { DEFAULT_PAPER } from './papers'
import { UNNAMED_STYLE } from './styles'
import type { DocumentRecord, StyleRecord, TitleBlock } from './types'

const TITLE_BLOCK_KEYS: readonly (keyof TitleBlock)[] = [
  'drawingNo', 'name', 'material', 'partCode', 'author', 'checker', 'approver', 'date',
]

/**
 * Brings a document read from a package, or a new blank one, into the form the
 * editor relies on. Changes the record in place and returns it. Keys it does
 * not name (`id`, `description`, `processes`, a newer editor's keys ...) are
 * left as they are.
 */
export function normaliseDocument(record: unknown): DocumentRecord {
  if (!isPlainObject(record)) throw new TypeError('文档数据无效：内容不是文档记录。')
  const doc = record
  doc.title = asText(doc.title)
  doc.category = asText(doc.category)
  doc.updatedAt = asText(doc.updatedAt)
  if (typeof doc.paper !== 'string' || doc.paper === '') doc.paper = DEFAULT_PAPER
  if (typeof doc.scope !== 'string' || doc.scope === '') doc.scope = 'platform'
  doc.orderId = asNumber(doc.orderId, 0)
  doc.version = asNumber(doc.version, 0)
  doc.props = normaliseAttributeValues(doc.props)
  doc.styles = normaliseStyles(doc.styles)
  doc.titleBlock = normaliseTitleBlock(doc.titleBlock)
  // Entries of the section and block lists that are not records hold nothing to keep.
  const sections = Array.isArray(doc.pages) ? doc.pages.filter(isPlainObject) : []
  sections.forEach((section, index) => normaliseSection(section, index))
  doc.pages = sections
  return doc as DocumentRecord
}

function normaliseStyles(styles: unknown): StyleRecord[] | null {
  if (!Array.isArray(styles)) return null
  const result: StyleRecord[] = []
  for (const entry of styles) {
    if (!isPlainObject(entry) || typeof entry.id !== 'string' || entry.id === '') continue
    result.push({
      id: entry.id,
      name: asText(entry.name) || UNNAMED_STYLE,
      patch: isPlainObject(entry.patch) ? { ...entry.patch } : {},
    })
  }
  return result
}

function normaliseTitleBlock(titleBlock: unknown): TitleBlock {
  const source = isPlainObject(titleBlock) ? titleBlock : {}
  const result = {} as TitleBlock
  for (const key of TITLE_BLOCK_KEYS) result[key] = asText(source[key])
  return result
}

function normaliseSection(section: PlainObject, index: number): void {
  section.no = index + 1
  section.name = asText(section.name)
  section.header = asText(section.header)
  section.footer = asText(section.footer)
  section.pageNames = Array.isArray(section.pageNames) ? section.pageNames.map(asText) : []
  section.props = normaliseAttributeValues(section.props)
  section.pageProps = Array.isArray(section.pageProps) ? section.pageProps.map(normaliseAttributeValues) : []
  if (typeof section.role !== 'string' || section.role === '') section.role = 'content'
  if (typeof section.paper !== 'string') section.paper = ''
  const blocks = Array.isArray(section.blocks) ? section.blocks.filter(isPlainObject) : []
  blocks.forEach((block) => normaliseBlock(block))
  section.blocks = blocks
}
