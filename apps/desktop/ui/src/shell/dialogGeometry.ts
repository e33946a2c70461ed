// The remembered rectangle of a dialog frame: reading and writing it in local storage, fitting it
// into the window, and resizing it from one of its eight handles.

export interface DialogRect {
  left: number
  top: number
  width: number
  height: number
}

export interface StoredDialogGeometry extends DialogRect {
  maximized: boolean
  /** The window's inner size when the rectangle was taken; -1 when unknown. */
  vw: number
  vh: number
}

export interface Viewport {
  width: number
  height: number
}

export const MIN_WIDTH = 360
export const MIN_HEIGHT = 220
export const DEFAULT_RECT: DialogRect = { left: 0, top: 0, width: 1180, height: 800 }

const positive = (n: unknown): n is number => typeof n === 'number' && Number.isFinite(n) && n > 0
const numberOr = (n: unknown, fallback: number) => (typeof n === 'number' && Number.isFinite(n) ? n : fallback)

export function readDialogGeometry(text: string | null): StoredDialogGeometry | null {
  if (text === null) return null
  let value: Record<string, unknown>
  try {
    value = JSON.parse(text)
  } catch {
    return null
  }
  if (typeof value !== 'object' || value === null || !positive(value.width) || !positive(value.height)) return null
  return {
    maximized: value.maximized === true,
    left: numberOr(value.left, 0),
    top: numberOr(value.top, 0),
    width: value.width,
    height: value.height,
    vw: numberOr(value.vw, -1),
    vh: numberOr(value.vh, -1),
  }
}

/** What to store: the live rectangle when it has a size and the dialog is not maximised, else the stored one. */
export function geometryToWrite(
  maximized: boolean,
  rect: DialogRect | null,
  stored: StoredDialogGeometry | null,
  viewport: Viewport,
): StoredDialogGeometry {
  const sized = !maximized && rect !== null && rect.width > 0 && rect.height > 0
  const base = sized ? rect : stored ?? DEFAULT_RECT
  return {
    maximized,
    left: base.left,
    top: base.top,
    width: base.width,
    height: base.height,
    vw: viewport.width,
    vh: viewport.height,
  }
}

/** The rectangle made at least 360 x 220, at most the window less 16 px, and kept inside the window. */
export function fitRect(rect: DialogRect, viewport: Viewport): DialogRect {
  const width = Math.min(Math.max(MIN_WIDTH, rect.width), Math.max(MIN_WIDTH, viewport.width - 16))
  const height = Math.min(Math.max(MIN_HEIGHT, rect.height), Math.max(MIN_HEIGHT, viewport.height - 16))
  return {
    width,
    height,
    left: Math.min(Math.max(0, rect.left), Math.max(0, viewport.width - width)),
    top: Math.min(Math.max(0, rect.top), Math.max(0, viewport.height - height)),
  }
}

export interface OpeningPlan {
  /** Applied after the opening animation; null leaves the kit's own placement. */
  pending: DialogRect | null
  /** Where restoring from maximised goes; null lets the kit place the dialog. */
  restoreTo: DialogRect | null
  maximized: boolean
}

export function planOpening(
  stored: StoredDialogGeometry | null,
  viewport: Viewport,
  maximizable: boolean,
  defaultMaximized: boolean,
): OpeningPlan {
  if (!stored) return { pending: null, restoreTo: null, maximized: defaultMaximized }
  const sameViewport = stored.vw === viewport.width && stored.vh === viewport.height
  const rect = { left: stored.left, top: stored.top, width: stored.width, height: stored.height }
  return {
    pending: sameViewport && !stored.maximized ? rect : null,
    restoreTo: sameViewport ? rect : null,
    maximized: sameViewport ? stored.maximized : maximizable,
  }
}

export type HandleDirection = 'n' | 's' | 'e' | 'w' | 'ne' | 'nw' | 'se' | 'sw'

/** The rectangle after dragging handle `dir` by (dx, dy); the opposite edges stay put. */
export function resizeFromHandle(start: DialogRect, dir: HandleDirection, dx: number, dy: number): DialogRect {
  const next = { ...start }
  if (dir.includes('e')) next.width = Math.max(MIN_WIDTH, start.width + dx)
  if (dir.includes('w')) {
    next.width = Math.max(MIN_WIDTH, start.width - dx)
    next.left = start.left + start.width - next.width
  }
  if (dir.includes('s')) next.height = Math.max(MIN_HEIGHT, start.height + dy)
  if (dir.includes('n')) {
    next.height = Math.max(MIN_HEIGHT, start.height - dy)
    next.top = start.top + start.height - next.height
  }
  return next
}

const FORM_TARGETS = 'button, a, input, textarea, select, .el-select, [contenteditable=""], [contenteditable="true"]'

/** A header double-click toggles maximise unless it landed on a control. */
export function isToggleTarget(target: EventTarget | null): boolean {
  const el = target as Element | null
  return !el?.closest?.(FORM_TARGETS)
}
