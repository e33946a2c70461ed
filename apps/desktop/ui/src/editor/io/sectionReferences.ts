import type { BlockRecord, DocumentRecord, SectionRecord } from '../../model/types'

/** Fields every section offers its data chips. */
const SECTION_FIELDS = ['节名称', '节总页数', '节内页码']
const PROCESS_FIELDS = ['工序号', '工序名称']
const SECTION_CHIP = /(data-src=")self::s([^"]*?) \/ ([^"]*)(")/g

export function sectionKey(section: SectionRecord, index: number): string {
  return typeof section.id === 'string' && section.id ? section.id : String(index)
}

function isProcessSection(doc: DocumentRecord, section: SectionRecord): boolean {
  return section.templateType === '工序' || doc.templateType === '工序' || !!section.processId || section.name === '工序'
}

function sectionFields(doc: DocumentRecord, section: SectionRecord): Set<string> {
  const fields = new Set(SECTION_FIELDS)
  if (isProcessSection(doc, section)) PROCESS_FIELDS.forEach((f) => fields.add(f))
  for (const p of section.props ?? []) if (p?.name) fields.add(p.name)
  return fields
}

/**
 * Points data chips that refer to a section which no longer exists, or to one
 * without the field, at their own section where that makes them resolve.
 * Returns whether any chip changed.
 */
export function repairSectionReferences(doc: DocumentRecord): boolean {
  const byKey = new Map<string, SectionRecord>()
  doc.pages.forEach((s, i) => byKey.set(sectionKey(s, i), s))
  let changed = false
  doc.pages.forEach((own, index) => {
    const ownKey = sectionKey(own, index)
    const ownFields = sectionFields(doc, own)
    const repair = (html: string): string =>
      html.replace(SECTION_CHIP, (whole, open: string, key: string, field: string, close: string) => {
        if (key === ownKey) return whole
        const other = byKey.get(key)
        const resolvesThere = other ? sectionFields(doc, other).has(field) : false
        if (resolvesThere || (other && !ownFields.has(field))) return whole
        changed = true
        return `${open}self::s${ownKey} / ${field}${close}`
      })
    for (const block of own.blocks) repairBlock(block, repair)
  })
  return changed
}

function repairBlock(block: BlockRecord, repair: (html: string) => string): void {
  if (typeof block.text === 'string' && block.text.includes('self::s')) block.text = repair(block.text)
  if (Array.isArray(block.rows)) {
    block.rows = block.rows.map((row) => (Array.isArray(row) ? row.map((cell) => (typeof cell === 'string' && cell.includes('self::s') ? repair(cell) : cell)) : row))
  }
}
