import type { DocumentRecord, ProcessEntry } from '../../model/types'

const trimmed = (v: unknown): string => (typeof v === 'string' ? v.trim() : typeof v === 'number' ? String(v) : '')

/** A process section's name: number and name, those not empty joined by a blank; "工序" when both are. */
export function processSectionName(process: ProcessEntry): string {
  return [trimmed(process.no), trimmed(process.name)].filter(Boolean).join(' ') || '工序'
}

/** Links each process without a section to the first unlinked content section of its name. */
export function linkProcessSections(doc: DocumentRecord): boolean {
  if (!Array.isArray(doc.processes)) return false
  let changed = false
  for (const process of doc.processes) {
    if (!process || !process.id || doc.pages.some((s) => s.processId === process.id)) continue
    const name = processSectionName(process)
    const section = doc.pages.find((s) => s.role === 'content' && !s.processId && trimmed(s.name) === name)
    if (!section) continue
    section.processId = process.id
    changed = true
  }
  return changed
}
