/** The ribbon's tabs in their order, with their labels. */
export const RIBBON_TABS = [
  { key: 'file', label: '文件' },
  { key: 'home', label: '开始' },
  { key: 'insert', label: '插入' },
  { key: 'table', label: '表格' },
  { key: 'drawing', label: '图片·绘图' },
  { key: 'arrange', label: '排列' },
  { key: 'layout', label: '布局' },
  { key: 'view', label: '视图' },
] as const

export type RibbonTabKey = (typeof RIBBON_TABS)[number]['key']

export interface TabConditions {
  /** Kind of the selected block, or null without one. */
  selectedKind: string | null
  isTemplate: boolean
  headerFooterEditing: string | null
}

/** The tabs shown for the selection and mode. */
export function shownTabs(c: TabConditions): (typeof RIBBON_TABS)[number][] {
  return RIBBON_TABS.filter((tab) => {
    if (tab.key === 'table') return c.selectedKind === 'table'
    if (tab.key === 'drawing') return c.selectedKind === 'drawing' || c.selectedKind === 'image'
    if (tab.key === 'layout') return c.isTemplate || c.headerFooterEditing !== null
    return true
  })
}

/** The active tab after the shown set changed: "home" when the active one is gone. */
export function keptTab(active: string, shown: readonly { key: string }[]): string {
  return shown.some((t) => t.key === active) ? active : 'home'
}

/** Which scroll arrows an overflowing panel shows. */
export function panelArrows(scrollLeft: number, clientWidth: number, scrollWidth: number): { left: boolean; right: boolean } {
  if (scrollWidth <= clientWidth) return { left: false, right: false }
  return { left: scrollLeft > 1, right: scrollWidth - clientWidth - scrollLeft > 1 }
}

/** How far an arrow click scrolls. */
export const arrowStep = (panelWidth: number): number => Math.max(120, panelWidth * 0.8)

/**
 * The horizontal scroll a wheel turn gives over an overflowing panel, or null
 * when the turn is left to the page (mostly sideways, or no vertical part).
 */
export function wheelScroll(e: { deltaX: number; deltaY: number; deltaMode: number }, panelWidth: number): number | null {
  if (e.deltaY === 0 || Math.abs(e.deltaY) < Math.abs(e.deltaX)) return null
  const unit = e.deltaMode === 1 ? 16 : e.deltaMode === 2 ? panelWidth : 1
  return e.deltaY * unit
}

/** The pages text of the tab row. */
export function pagesText(sections: number, pages: number): string {
  return `共 ${sections} 节 · 共 ${pages} 页`
}
