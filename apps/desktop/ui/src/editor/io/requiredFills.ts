import type { BlockRecord, DocumentRecord } from '../../model/types'
import { richPlainText } from '../../richtext'

const blank = (html: unknown): boolean => richPlainText(typeof html === 'string' ? html : '').trim() === ''

/** Cells covered by a merge without being its anchor. */
function coveredCells(block: BlockRecord): Set<string> {
  const covered = new Set<string>()
  for (const m of block.merges ?? []) {
    for (let r = m.r; r < m.r + m.rowSpan; r++)
      for (let c = m.c; c < m.c + m.colSpan; c++) if (r !== m.r || c !== m.c) covered.add(`${r}:${c}`)
  }
  return covered
}

/** The required places of a document that are still empty, as the save warning lists them. */
export function missingRequiredFills(doc: DocumentRecord): string[] {
  const missing: string[] = []
  for (const section of doc.pages) {
    for (const block of section.blocks) {
      const cells = Array.isArray(block.fillCells) ? block.fillCells : []
      if (block.kind === 'table' && cells.length > 0) {
        const covered = coveredCells(block)
        for (const cell of cells) {
          const match = /^(\d+):(\d+)$/.exec(cell)
          if (!match || covered.has(cell)) continue
          const rule = block.fillCellTypes?.[cell]
          const allowEmpty = rule?.allowEmpty ?? block.fillAllowEmpty ?? true
          const r = Number(match[1])
          const c = Number(match[2])
          if (allowEmpty !== false || !blank(block.rows?.[r]?.[c])) continue
          missing.push(`${block.name || '表格'} 第${r + 1}行第${c + 1}列`)
        }
        continue
      }
      if (block.fill !== true || block.fillAllowEmpty !== false) continue
      if (block.kind === 'table') {
        if ((block.rows ?? []).every((row) => row.every(blank))) missing.push(block.name || '表格')
      } else if ((block.kind || 'text') === 'text' && blank(block.text)) missing.push(block.name || '文字')
    }
  }
  return missing
}

/** "还有必填项未填写：" with the first three items, and the count when there are more. */
export function requiredFillWarning(missing: string[]): string {
  const shown = missing.slice(0, 3).join('、')
  return `还有必填项未填写：${shown}${missing.length > 3 ? ` 等 ${missing.length} 处` : ''}`
}
