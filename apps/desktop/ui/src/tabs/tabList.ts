// Ordering of the tabs in a window: moving a dragged tab and choosing the next active tab.

export interface KeyedTab {
  key: string
}

/** The order after dropping the tab at `from` on drop position `index` (before the tab at index). */
export function moveTab<T>(tabs: readonly T[], from: number, index: number): T[] | null {
  const to = index > from ? index - 1 : index
  if (from < 0 || from >= tabs.length || to === from || to < 0 || to >= tabs.length) return null
  const next = [...tabs]
  const [tab] = next.splice(from, 1)
  next.splice(to, 0, tab)
  return next
}

/** Removes one tab; the active key moves to the tab now at its place, else the one before, else none. */
export function removeTab<T extends KeyedTab>(tabs: readonly T[], key: string, activeKey: string): { tabs: T[]; activeKey: string } {
  const at = tabs.findIndex((t) => t.key === key)
  if (at < 0) return { tabs: [...tabs], activeKey }
  const next = tabs.filter((_, i) => i !== at)
  if (activeKey !== key) return { tabs: next, activeKey }
  const successor = next[at] ?? next[at - 1]
  return { tabs: next, activeKey: successor?.key ?? '' }
}

export type CloseScope = 'closeOthers' | 'closeRight' | 'closeAll'

export function tabsInScope<T extends KeyedTab>(tabs: readonly T[], key: string, scope: CloseScope): T[] {
  const at = tabs.findIndex((t) => t.key === key)
  if (scope === 'closeAll') return [...tabs]
  if (at < 0) return []
  return scope === 'closeOthers' ? tabs.filter((t) => t.key !== key) : tabs.slice(at + 1)
}

export function unsavedQuestion(titles: readonly string[]): string {
  return `${titles.map((t) => `「${t}」`).join('、')} 有未保存的修改，关闭前要保存吗？`
}

/** The drop position for pointer x over tabs whose horizontal extents are given; null outside. */
export function dropIndex(x: number, strip: { left: number; right: number }, tabs: readonly { left: number; right: number }[]): number | null {
  if (x < strip.left - 32 || x > strip.right + 32) return null
  const i = tabs.findIndex((t) => (t.left + t.right) / 2 > x)
  return i < 0 ? tabs.length : i
}
