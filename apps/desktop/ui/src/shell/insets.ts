// How far a maximised frameless window reaches beyond the screen's work area on each side, so the
// shell can keep its content inside the visible part.

export interface Rect {
  left: number
  top: number
  width: number
  height: number
}

export interface Insets {
  top: number
  right: number
  bottom: number
  left: number
}

export const NO_INSETS: Insets = { top: 0, right: 0, bottom: 0, left: 0 }

export function maximisedInsets(available: Rect, window: Rect): Insets {
  const pos = (n: number) => Math.max(0, Math.round(n))
  return {
    top: pos(available.top - window.top),
    left: pos(available.left - window.left),
    right: pos(window.left + window.width - (available.left + available.width)),
    bottom: pos(window.top + window.height - (available.top + available.height)),
  }
}

export function applyInsets(root: HTMLElement, insets: Insets | null): void {
  for (const side of ['top', 'right', 'bottom', 'left'] as const) {
    const name = `--app-inset-${side}`
    if (insets) root.style.setProperty(name, `${insets[side]}px`)
    else root.style.removeProperty(name)
  }
}
