// The attribute list as a JSON file: what an export writes and how an import
// is read, with the sentence each refusal shows.
import { normaliseDefinition, type DocAttrDef } from './attrDefinitions'

export type ImportOutcome = { ok: true; defs: DocAttrDef[] } | { ok: false; message: string }

/** Reads an imported file's text: valid JSON, a list, at least one object with a name. */
export function parseImportedDefs(text: string): ImportOutcome {
  let parsed: unknown
  try {
    parsed = JSON.parse(text)
  } catch {
    return { ok: false, message: '导入失败：文件不是合法的 JSON' }
  }
  if (!Array.isArray(parsed)) return { ok: false, message: '导入失败：文件内容不是文档属性清单' }
  const defs: DocAttrDef[] = []
  for (const entry of parsed) {
    const def = normaliseDefinition(entry)
    if (def && def.name) defs.push(def)
  }
  if (defs.length === 0) return { ok: false, message: '导入失败：清单里没有有效属性' }
  return { ok: true, defs }
}

/** The exported file's text: the definitions as JSON with two-space indentation. */
export function exportText(defs: readonly DocAttrDef[]): string {
  return JSON.stringify(defs, null, 2)
}

/** "文档属性-YYYY-MM-DD.json" after the UTC date of the moment. */
export function exportFileName(now: Date): string {
  return `文档属性-${now.toISOString().slice(0, 10)}.json`
}
