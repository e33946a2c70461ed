import type { BlockRecord } from '../../model/types'
import type { TableMerge } from '../../model/types'

/** Where the canvas asked for the menu and what lay under the pointer. */
export interface MenuRequest {
  clientX: number
  clientY: number
  section: number
  blockId: string | null
  /** The pressed table cell, with the selected cell range (the pressed cell alone when none). */
  cell: { r: number; c: number; range?: { r1: number; c1: number; r2: number; c2: number } } | null
  /** The point on empty page space, mm. */
  blank: { x: number; y: number } | null
}

export const MENU_WIDTH = 208
export const MENU_HEIGHT = 368

/** The menu's corner kept inside the window, and the side its submenus open to. */
export function menuPlacement(x: number, y: number, win: { width: number; height: number }): { x: number; y: number; submenuLeft: boolean } {
  return {
    x: Math.min(Math.max(4, x), Math.max(4, win.width - MENU_WIDTH)),
    y: Math.min(Math.max(4, y), Math.max(4, win.height - MENU_HEIGHT)),
    submenuLeft: x > win.width / 2,
  }
}

export interface MenuEntry {
  key: string
  label: string
  disabled?: boolean
  danger?: boolean
  tip?: string
  /** A divider goes before this entry. */
  divided?: boolean
  children?: MenuEntry[]
}

/** What the entries depend on besides the request. */
export interface MenuFacts {
  block: BlockRecord | null
  isTemplate: boolean
  selectedCount: number
  canUngroup: boolean
  hasCopiedCells: boolean
  hasCopiedBlocks: boolean
  /** The selection, holding the pressed block, can be combined into one free path. */
  canMergeShapes: boolean
}

const cellRangeOf = (cell: NonNullable<MenuRequest['cell']>) => {
  const r = cell.range ?? { r1: cell.r, c1: cell.c, r2: cell.r, c2: cell.c }
  return { r1: Math.min(r.r1, r.r2), r2: Math.max(r.r1, r.r2), c1: Math.min(r.c1, r.c2), c2: Math.max(r.c1, r.c2) }
}

/** Merging needs more than one cell and no merge crossing the range's border. */
export function canMergeRange(range: { r1: number; c1: number; r2: number; c2: number }, merges: readonly TableMerge[]): boolean {
  if (range.r1 === range.r2 && range.c1 === range.c2) return false
  return merges.every((m) => {
    const inside = m.r >= range.r1 && m.c >= range.c1 && m.r + m.rowSpan - 1 <= range.r2 && m.c + m.colSpan - 1 <= range.c2
    const apart = m.r > range.r2 || m.c > range.c2 || m.r + m.rowSpan - 1 < range.r1 || m.c + m.colSpan - 1 < range.c1
    return inside || apart
  })
}

const mergeCovers = (merges: readonly TableMerge[], r: number, c: number) =>
  merges.some((m) => (m.rowSpan > 1 || m.colSpan > 1) && r >= m.r && r < m.r + m.rowSpan && c >= m.c && c < m.c + m.colSpan)

const DELETE_LABEL: Record<string, string> = { table: '删除表格', drawing: '删除图纸', image: '删除图片' }

/** The menu's entries for a request. */
export function menuEntries(req: MenuRequest, f: MenuFacts): MenuEntry[] {
  const b = f.block
  if (!b) {
    if (!req.blank) return []
    return [
      { key: 'new-text', label: '在此新增段落' },
      { key: 'paste-table', label: '粘贴为新表格', tip: '把复制过的单元格粘成一张新表格', disabled: !f.hasCopiedCells },
      { key: 'paste', label: '粘贴', disabled: !f.hasCopiedBlocks },
      { key: 'insert-drawing', label: '插入本地图纸…', divided: true },
      { key: 'insert-image', label: '插入本地图片…' },
    ]
  }
  const out: MenuEntry[] = []
  const kind = b.kind || 'text'
  if (kind === 'table' && req.cell) {
    const noCells = !f.hasCopiedCells
    const fillTable = b.locked === true && b.fill !== true && Array.isArray(b.fillCells) && b.fillCells.length > 0
    if (fillTable && !f.isTemplate) {
      return [
        { key: 'table:copy', label: '复制单元格' },
        { key: 'table:paste', label: '粘贴单元格', disabled: noCells },
      ]
    }
    const merges = Array.isArray(b.merges) ? b.merges : []
    out.push(
      { key: 'table:row-above', label: '在上方插入行' },
      { key: 'table:row-below', label: '在下方插入行' },
      { key: 'table:row-del', label: '删除选中行' },
      { key: 'table:col-left', label: '在左侧插入列' },
      { key: 'table:col-right', label: '在右侧插入列' },
      { key: 'table:col-del', label: '删除选中列' },
      { key: 'table:copy', label: '复制单元格', divided: true },
      { key: 'table:paste', label: '粘贴单元格', disabled: noCells },
      { key: 'table:paste-insert', label: '插入复制的单元格', disabled: noCells },
      { key: 'table:merge', label: '合并单元格', disabled: !canMergeRange(cellRangeOf(req.cell), merges) },
      { key: 'table:split', label: '拆分单元格', disabled: !mergeCovers(merges, req.cell.r, req.cell.c) },
    )
  }
  if (kind === 'text' || kind === 'table') {
    const fixed = !f.isTemplate && b.fill === false && b.deletable !== true
    if (!fixed) out.push({ key: 'edit', label: b.locked === true ? '解锁并编辑' : '编辑', divided: out.length > 0 })
  }
  const angle = ((Math.round(Number(b.rotation) || 0) % 360) + 360) % 360
  out.push(
    { key: 'copy', label: '复制', divided: out.length > 0 },
    { key: 'cut', label: '剪切' },
    { key: 'paste', label: '粘贴', disabled: !f.hasCopiedBlocks },
    { key: 'group', label: '组合', disabled: f.selectedCount < 2 },
    { key: 'ungroup', label: '取消组合', disabled: !f.canUngroup },
    {
      key: 'arrange',
      label: '排列',
      children: [
        { key: 'align:left', label: '靠左对齐' },
        { key: 'align:center', label: '水平居中' },
        { key: 'align:right', label: '靠右对齐' },
        { key: 'align:top', label: '顶端对齐' },
        { key: 'align:middle', label: '垂直居中' },
        { key: 'align:bottom', label: '底端对齐' },
        { key: 'layer:up', label: '上移一层', divided: true },
        { key: 'layer:down', label: '下移一层' },
        { key: 'layer:front', label: '置于顶层' },
        { key: 'layer:back', label: '置于底层' },
      ],
    },
    {
      key: 'rotate',
      label: '旋转',
      children: [0, 90, 180, 270].map((a) => ({
        key: `rotate:${a}`,
        label: `${a}°`,
        disabled: angle === a,
        ...(a === 0 ? { tip: '恢复原始方向' } : {}),
      })),
    },
    ...(f.canMergeShapes
      ? [
          {
            key: 'path',
            label: '路径',
            children: [
              { key: 'path:union', label: '联接' },
              { key: 'path:intersect', label: '交集' },
              { key: 'path:difference', label: '打孔', tip: '上层裁切下层' },
            ],
          },
        ]
      : []),
    { key: 'lock', label: b.locked === true ? '解锁' : '锁定' },
    { key: 'delete', label: DELETE_LABEL[kind] ?? '删除', danger: true },
  )
  return out
}
