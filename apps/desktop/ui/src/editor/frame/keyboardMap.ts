/** A key press as the editor's keyboard map reads it. */
export interface KeyPress {
  key: string
  ctrlKey?: boolean
  metaKey?: boolean
  shiftKey?: boolean
  altKey?: boolean
}

/** Where the focus is and what is selected when the key is pressed. */
export interface KeyContext {
  /** The focus is in an editable element, an input, a text area or a choice. */
  editing: boolean
  /** The focus is in the click-to-type field. */
  typeHere: boolean
  /** The focus is in text edited in place (a content-editable element), not in a form input. */
  inPlaceText: boolean
  /** The focus is in an overlay or a message box. */
  inDialog: boolean
  /** The page has a non-empty text selection. */
  textSelected: boolean
  hasPrimary: boolean
  /** A table grid is being edited with a cell range. */
  cellRange: boolean
  menuOpen: boolean
  cropping: boolean
  painterArmed: boolean
}

export type KeyAction =
  | { type: 'closeMenu' }
  | { type: 'endCrop' }
  | { type: 'disarmPainter' }
  | { type: 'save' }
  | { type: 'undo' }
  | { type: 'redo' }
  | { type: 'copyCells' }
  | { type: 'copy' }
  | { type: 'cut' }
  | { type: 'paste' }
  | { type: 'delete' }
  | { type: 'nudge'; dx: number; dy: number }
  | { type: 'resize'; dw: number; dh: number }
  | { type: 'layer'; dir: 'up' | 'down' | 'front' | 'back' }
  | { type: 'toggle'; key: 'bold' | 'italic' | 'underline' }
  /** The browser's own action is wrong here: the key does nothing. */
  | { type: 'none' }

/** Character switches typed over text edited in place: they go to the formatting commands. */
const SWITCH_KEYS: Record<string, 'bold' | 'italic' | 'underline'> = { b: 'bold', i: 'italic', u: 'underline' }

const ARROWS: Record<string, [number, number]> = { ArrowLeft: [-1, 0], ArrowRight: [1, 0], ArrowUp: [0, -1], ArrowDown: [0, 1] }

/**
 * The action of a key press, or null when the editor leaves the key to the
 * page. Every action returned suppresses the browser's own action, except
 * closing menus and disarming, which only consume Escape.
 */
export function keyAction(e: KeyPress, c: KeyContext): KeyAction | null {
  const mod = !!(e.ctrlKey || e.metaKey)
  if (e.key === 'Escape') {
    if (c.menuOpen) return { type: 'closeMenu' }
    if (c.cropping) return { type: 'endCrop' }
    if (c.painterArmed) return { type: 'disarmPainter' }
    return null
  }
  const arrow = ARROWS[e.key]
  if (arrow) {
    if (c.editing || c.inDialog || !c.hasPrimary) return null
    const step = mod ? 10 : e.shiftKey ? 0.5 : 1
    const [x, y] = arrow
    if (e.altKey) return x !== 0 ? { type: 'resize', dw: x * step, dh: 0 } : { type: 'resize', dw: 0, dh: y * step }
    if (e.shiftKey && y !== 0) {
      if (mod) return { type: 'layer', dir: y < 0 ? 'front' : 'back' }
      return { type: 'layer', dir: y < 0 ? 'up' : 'down' }
    }
    return { type: 'nudge', dx: x * step, dy: y * step }
  }
  if (mod) {
    const k = e.key.toLowerCase()
    if (k === 's') return { type: 'save' }
    if (c.editing) {
      if (c.typeHere) return k === 'v' ? { type: 'paste' } : null
      const toggle = SWITCH_KEYS[k]
      if (toggle && c.inPlaceText && c.hasPrimary && !e.shiftKey && !e.altKey) return { type: 'toggle', key: toggle }
      return null
    }
    // Outside text editing the browser would select every label of the window.
    if (k === 'a' && !e.shiftKey && !e.altKey) return { type: 'none' }
    if (c.inDialog) return null
    if (k === 'z') return { type: e.shiftKey ? 'redo' : 'undo' }
    if (k === 'y') return { type: 'redo' }
    if (k === 'c' && c.hasPrimary && !c.textSelected) return { type: c.cellRange ? 'copyCells' : 'copy' }
    if (k === 'x' && c.hasPrimary && !c.textSelected) return { type: 'cut' }
    if (k === 'v') return { type: 'paste' }
    return null
  }
  if ((e.key === 'Delete' || e.key === 'Backspace') && !c.editing && !c.inDialog && !c.textSelected && c.hasPrimary) return { type: 'delete' }
  return null
}

/** Reads the focus and selection of the page for `keyAction`. */
export function pageKeyContext(doc: Document, extra: Pick<KeyContext, 'hasPrimary' | 'cellRange' | 'menuOpen' | 'cropping' | 'painterArmed'>): KeyContext {
  const el = doc.activeElement as HTMLElement | null
  const tag = el?.tagName ?? ''
  const editing = !!el && (el.isContentEditable || tag === 'INPUT' || tag === 'TEXTAREA' || tag === 'SELECT')
  const selection = doc.getSelection?.()
  return {
    ...extra,
    editing,
    typeHere: !!el?.closest?.('.quon-type-here'),
    inPlaceText: !!el?.isContentEditable,
    inDialog: !!el?.closest?.('.el-overlay, .el-message-box'),
    textSelected: !!selection && !selection.isCollapsed && selection.toString() !== '',
  }
}
