// Sizes of split panes: limits, the remembered size and which pane a bar drag resizes.

export interface PaneLimits {
  min: number
  max?: number
}

export function clampPaneSize(px: number, limits: PaneLimits): number {
  const upper = limits.max ?? Infinity
  return Math.min(Math.max(px, limits.min), Math.max(limits.min, upper))
}

/** The remembered size when it is a finite number above 0, clamped to the pane's limits. */
export function readPaneSize(text: string | null, limits: PaneLimits): number | null {
  if (text === null || text.trim() === '') return null
  const n = Number(text)
  return Number.isFinite(n) && n > 0 ? clampPaneSize(n, limits) : null
}

export interface PaneInfo {
  flexible: boolean
}

export interface DragTarget {
  /** Index of the pane a drag of the bar resizes. */
  index: number
  /** +1 when the pane grows with the pointer, -1 when it shrinks. */
  direction: 1 | -1
}

/** Which pane a drag of the bar after pane `barIndex` resizes; null when there is none. */
export function dragTarget(panes: readonly PaneInfo[], barIndex: number): DragTarget | null {
  const before = panes[barIndex]
  const after = panes[barIndex + 1]
  if (before?.flexible && after) return { index: barIndex + 1, direction: -1 }
  if (before) return { index: barIndex, direction: 1 }
  return null
}

export function draggedSize(start: number, target: DragTarget, travel: number, limits: PaneLimits): number {
  return clampPaneSize(start + target.direction * travel, limits)
}

/** The CSS flex of a pane: sized panes keep their size, flexible ones share the rest. */
export function paneFlex(size: number | string | null): { flex: string; basis?: string } {
  if (size === null) return { flex: '1 1 0' }
  return { flex: '0 0 auto', basis: typeof size === 'number' ? `${size}px` : size }
}
