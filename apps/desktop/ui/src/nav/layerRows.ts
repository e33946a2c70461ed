// The rows of the layers pane: the blocks of the section in view, topmost first, with their groups,
// index labels ("2.1"), named table cells, names, head line and the moves of the row menu.
import type { PageRecord } from '../layout/pagination/pageRecord'
import type { BlockRecord, DocumentRecord, SectionRecord } from '../model/types'
import { formFieldKindLabel, isFormFieldKind } from '../fields/formField'
import { richPlainText } from '../richtext/parseRuns'
import { shapeLabel } from '../shapes/catalogue'
import { pageName } from './navRules'

export type LayerRow =
  | { type: 'block'; block: BlockRecord; depth: number; label: string; group: boolean; members: number; collapsed: boolean; name: string }
  | { type: 'cell'; block: BlockRecord; depth: number; label: string; key: string; name: string }

export interface LayerScope {
  doc: DocumentRecord
  /** The edited header or footer, or null. */
  area: 'header' | 'footer' | null
  areaSection: number | null
  activePage: PageRecord | null
}

/** The section in view and the ids of its blocks in view. */
export function blocksInView(scope: LayerScope): { section: number; ids: Set<string> } | null {
  if (scope.area && scope.areaSection !== null) {
    const s = scope.doc.pages[scope.areaSection]
    if (!s) return null
    return { section: scope.areaSection, ids: new Set(s.blocks.filter((b) => b.kind !== 'group' && b.headerFooterArea === scope.area).map((b) => b.id)) }
  }
  const page = scope.activePage
  if (!page || !scope.doc.pages[page.section]) return null
  return { section: page.section, ids: new Set(page.blocks.map((l) => l.block.id)) }
}

/** The first form field in a text block's rich text, by its kind. */
function formFieldKind(block: BlockRecord): string | null {
  const m = /data-form="([a-z]+)"/.exec(block.text ?? '')
  return m && isFormFieldKind(m[1]) ? m[1] : null
}

const firstLine = (text: string, max = 40) => Array.from(richPlainText(text).split('\n')[0].trim()).slice(0, max).join('')

export function blockName(block: BlockRecord, members = 0): string {
  if (block.kind === 'group') return block.name || `组（${members}）`
  if (block.name) return block.name
  switch (block.kind) {
    case 'table':
      return '表格'
    case 'drawing':
      return `图纸 · ${block.drawing?.name || '未选择'}`
    case 'image':
      return `图片 · ${block.image?.name || '未选择'}`
    case 'ref':
      return `引用 · ${block.ref?.key || '未设置'}`
    case 'shape': {
      if (block.shape === 'customPath') return (block.shapePath as { contours?: unknown[] } | null)?.contours?.length ? '复合路径' : '自定义路径'
      return shapeLabel(String(block.shape ?? ''))
    }
    default: {
      const field = formFieldKind(block)
      if (field) return formFieldKindLabel(field as never)
      return firstLine(block.text ?? '') || '文字'
    }
  }
}

/**
 * The listed blocks: groups holding (at any depth) a block in view, and blocks in view, as rows
 * level by level from the root, topmost first.
 */
export function layerRows(section: SectionRecord, inView: ReadonlySet<string>, collapsed: ReadonlySet<string>): LayerRow[] {
  const byId = new Map(section.blocks.map((b) => [b.id, b]))
  const holds = new Map<string, boolean>()
  const holdsInView = (b: BlockRecord): boolean => {
    if (holds.has(b.id)) return holds.get(b.id)!
    holds.set(b.id, false)
    const result = b.kind === 'group' ? section.blocks.some((m) => m.parentId === b.id && holdsInView(m)) : inView.has(b.id)
    holds.set(b.id, result)
    return result
  }
  const listed = section.blocks.filter(holdsInView).reverse()
  const childrenOf = (parent: string | null) =>
    listed.filter((b) => (b.parentId && byId.has(b.parentId) ? b.parentId : null) === parent)
  const rows: LayerRow[] = []
  const walk = (parent: string | null, depth: number, prefix: string) => {
    childrenOf(parent).forEach((b, i) => {
      const label = prefix ? `${prefix}.${i + 1}` : String(i + 1)
      const group = b.kind === 'group'
      const members = group ? section.blocks.filter((m) => m.parentId === b.id).length : 0
      const isCollapsed = collapsed.has(b.id)
      rows.push({ type: 'block', block: b, depth, label, group, members, collapsed: isCollapsed, name: blockName(b, members) })
      if (group && !isCollapsed) walk(b.id, depth + 1, label)
      if (b.kind === 'table' && b.cellNames) {
        const cells = Object.entries(b.cellNames)
          .filter(([, name]) => typeof name === 'string' && name !== '')
          .map(([key, name]) => ({ key, name, r: Number(key.split(':')[0]), c: Number(key.split(':')[1]) }))
          .sort((x, y) => x.r - y.r || x.c - y.c)
        cells.forEach((cell, n) => rows.push({ type: 'cell', block: b, depth: depth + 1, label: `${label}.${n + 1}`, key: cell.key, name: cell.name }))
      }
    })
  }
  walk(null, 0, '')
  return rows
}

export interface HeadInput {
  doc: DocumentRecord
  template: boolean
  section: number
  label: string
  area: 'header' | 'footer' | null
  page: PageRecord | null
  sectionPages: number
  rows: readonly LayerRow[]
}

export function layerHeadLine(h: HeadInput): string {
  const parts: string[] = []
  // A one-section document (a single-page template among them) needs no section name.
  if (h.doc.pages.length > 1) parts.push(h.label)
  if (h.area) parts.push(h.area === 'header' ? '页眉' : '页脚')
  else if (h.sectionPages > 1 && h.page) parts.push(pageName(h.doc.pages[h.section], h.page.seq))
  parts.push(`${h.rows.filter((r) => r.type === 'block').length} 个图元`)
  return parts.join(' · ')
}

export const emptyLayersText = (area: 'header' | 'footer' | null): string =>
  area ? `当前${area === 'header' ? '页眉' : '页脚'}没有图元` : '当前页没有图元'

export function allLocked(rows: readonly LayerRow[]): boolean {
  const blocks = rows.filter((r) => r.type === 'block')
  return blocks.length > 0 && blocks.every((r) => r.block.locked === true)
}

/** The row menu's moves: which are possible and the editor call each makes. */
export function layerMoves(section: SectionRecord, block: BlockRecord, group: boolean) {
  const list = section.blocks
  const i = list.findIndex((b) => b.id === block.id)
  const last = i === list.length - 1
  const first = i === 0
  return {
    up: group || last ? null : { target: list[i + 1].id, where: 'above' as const },
    top: group || last ? null : { target: list[list.length - 1].id, where: 'above' as const },
    down: group || first ? null : { target: list[i - 1].id, where: 'below' as const },
    bottom: group || first ? null : { target: list[0].id, where: 'below' as const },
  }
}

/** A drop over a row: into a group in the middle half of its row, else above or below. */
export function layerDropPlace(pointerY: number, top: number, height: number, group: boolean): 'into' | 'above' | 'below' {
  const f = (pointerY - top) / Math.max(1, height)
  if (group && f >= 0.25 && f <= 0.75) return 'into'
  return f < 0.5 ? 'above' : 'below'
}
