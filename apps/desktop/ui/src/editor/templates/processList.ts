// The process list: the table attribute "工序清单" turned into processes, and the
// document's process sections brought in step with them.
import type { DocAttrDef } from '../../docattrs/attrDefinitions'
import { defaultTableHeaders } from '../../docattrs/attrDefinitions'
import type { AttributeValue, DocumentRecord, ProcessEntry, SectionRecord } from '../../model/types'
import { newUuid } from '../../model/ids'
import { processSectionName } from '../io/processLinks'

export const PROCESS_LIST_NAME = '工序清单'
export const NO_COLUMN = '工序号'
export const NAME_COLUMN = '工序名称'

export const MISSING_COLUMNS_WARNING = '工序清单必须包含「工序号」「工序名称」两列，已保存数据但未生成工序节。'
/** A list text that does not parse: taken as empty it would delete every process section. */
export const NOT_A_LIST_ERROR = '工序清单不是有效的 JSON 数组，未做任何修改。'

const text = (v: unknown): string => (typeof v === 'string' ? v.trim() : typeof v === 'number' ? String(v) : '')
const isTableAttr = (a: { name?: unknown; type?: unknown } | null | undefined) => a?.name === PROCESS_LIST_NAME && a.type === 'table'

/** The text the process list editor starts with. */
export function processListText(doc: DocumentRecord, defs: readonly DocAttrDef[]): string {
  const own = (doc.props ?? []).find(isTableAttr)
  if (own && text(own.value)) return String(own.value)
  const global = defs.find(isTableAttr)
  if (global && text(global.preset)) return text(global.preset)
  const processes = Array.isArray(doc.processes) ? doc.processes : []
  if (processes.length === 0) return ''
  const columns = defaultTableHeaders(PROCESS_LIST_NAME) ?? [NO_COLUMN, NAME_COLUMN]
  const rows = processes.map((p) => {
    const row: Record<string, string> = {}
    for (const c of columns) row[c] = ''
    row[NO_COLUMN] = text(p.no)
    row[NAME_COLUMN] = text(p.name)
    return row
  })
  return JSON.stringify(rows, null, 2)
}

export type ParsedRows = { ok: true; rows: Record<string, unknown>[] } | { ok: false }

/** The object rows of a list text; blank text is the empty list, anything but a JSON list is refused. */
export function parseProcessRows(listText: string): ParsedRows {
  if (listText.trim() === '') return { ok: true, rows: [] }
  let parsed: unknown
  try {
    parsed = JSON.parse(listText)
  } catch {
    return { ok: false }
  }
  if (!Array.isArray(parsed)) return { ok: false }
  return { ok: true, rows: parsed.filter((r): r is Record<string, unknown> => !!r && typeof r === 'object' && !Array.isArray(r)) }
}

/** Rows exist, but no row has one of the two columns the sections are named by. */
export function lacksProcessColumns(rows: readonly Record<string, unknown>[]): boolean {
  if (rows.length === 0) return false
  const columns = new Set(rows.flatMap((r) => Object.keys(r)))
  return !columns.has(NO_COLUMN) || !columns.has(NAME_COLUMN)
}

/**
 * Processes for the rows that name one: each keeps the id of an existing process of
 * the same number and name, else of the same name, else of the same number, so its
 * section and content stay. Without the last step a renamed process would lose its
 * section and everything filled in there.
 */
export function rowsToProcesses(rows: readonly Record<string, unknown>[], existing: readonly ProcessEntry[], newId: () => string = newUuid): ProcessEntry[] {
  const taken = new Set<string>()
  const result: ProcessEntry[] = []
  for (const row of rows) {
    const no = text(row[NO_COLUMN])
    const name = text(row[NAME_COLUMN])
    if (!no && !name) continue
    const free = existing.filter((p) => p && p.id && !taken.has(p.id))
    const match =
      free.find((p) => text(p.no) === no && text(p.name) === name) ??
      free.find((p) => text(p.name) === name) ??
      (no ? free.find((p) => text(p.no) === no) : undefined)
    const id = match?.id ?? newId()
    taken.add(id)
    result.push({ id, no, name })
  }
  return result
}

/** Process sections whose process is not in the new list. */
export function droppedProcessSections(doc: DocumentRecord, processes: readonly ProcessEntry[]): SectionRecord[] {
  const ids = new Set(processes.map((p) => p.id))
  return doc.pages.filter((s) => text(s.processId) !== '' && !ids.has(String(s.processId)))
}

/** Stores the list text as the document's "工序清单" attribute. */
export function withProcessListAttribute(props: readonly AttributeValue[] | null | undefined, listText: string): AttributeValue[] {
  const list = (props ?? []).map((p) => ({ ...p }))
  const at = list.findIndex((p) => p?.name === PROCESS_LIST_NAME)
  if (at >= 0) list[at] = { ...list[at], name: PROCESS_LIST_NAME, type: 'table', value: listText }
  else list.push({ name: PROCESS_LIST_NAME, type: 'table', value: listText, source: '' })
  return list
}

const EARLY_ROLES = new Set(['cover', 'change', 'contents'])

/**
 * The section list that follows the processes: each process keeps its section (renamed),
 * adopts a content section of its name, or gets a new empty one; process sections stand
 * in list order where the sign-off section is, else where the old ones stood, else after
 * the cover, change record and contents.
 */
export function processSectionOrder(sections: readonly SectionRecord[], processes: readonly ProcessEntry[], newId: () => string = newUuid): SectionRecord[] {
  const adopted = new Set<SectionRecord>()
  const processSections = processes.map((process) => {
    const name = processSectionName(process)
    const own = sections.find((s) => s.processId === process.id)
    if (own) {
      own.name = name
      return own
    }
    const free = sections.find((s) => s.role === 'content' && !text(s.processId) && !adopted.has(s) && text(s.name) === name)
    if (free) {
      adopted.add(free)
      free.processId = process.id
      free.name = name
      return free
    }
    const made: SectionRecord = {
      id: newId(), no: 0, name, role: 'content', processId: process.id, paper: '', header: '', footer: '',
      blocks: [], pageNames: [], pageIds: [], pageProps: [], props: [], empty: true,
    }
    return made
  })
  const wasProcess = (s: SectionRecord) => !adopted.has(s) && text(s.processId) !== ''
  const others = sections.filter((s) => !wasProcess(s) && !adopted.has(s))
  let at = others.findIndex((s) => s.role === 'sign')
  if (at < 0) {
    const firstOld = sections.findIndex(wasProcess)
    if (firstOld >= 0) at = sections.slice(0, firstOld).filter((s) => !wasProcess(s) && !adopted.has(s)).length
    else {
      let last = -1
      others.forEach((s, i) => {
        if (EARLY_ROLES.has(s.role)) last = i
      })
      at = last + 1
    }
  }
  return [...others.slice(0, at), ...processSections, ...others.slice(at)]
}
