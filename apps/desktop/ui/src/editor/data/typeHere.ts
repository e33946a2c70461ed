// The click-to-type input: an invisible text area at a press on the paper
// that turns the first typed text into a new text block there.

/** Places where a press or the focus does not end typing: the editor's panels and pop-ups. */
const KEEPS_TYPING =
  '.quon-ribbon, .ce-ribbon, .el-popper, .el-overlay, .el-dialog, .el-drawer, .el-message-box, .quon-form.quon-ff-inline, .quon-ff-menu, .quon-data-hover'
const TAKES_FOCUS = 'input, textarea, select, [contenteditable=""], [contenteditable="true"]'

export interface TypeHere {
  /** Ends the input without a block. */
  close(): void
}

/**
 * Opens the input at a viewport position. `commit` receives the typed text
 * (the first character at once, or a finished input-method composition);
 * Escape, a press outside or focus moving to another input cancel it.
 */
export function startTypeHere(position: { x: number; y: number }, commit: (text: string) => void, cancel: () => void): TypeHere {
  const area = document.createElement('textarea')
  area.className = 'quon-type-here'
  area.setAttribute('aria-hidden', 'true')
  area.setAttribute('spellcheck', 'false')
  Object.assign(area.style, {
    position: 'fixed',
    left: `${Math.max(0, position.x)}px`,
    top: `${Math.max(0, position.y)}px`,
    width: '2px',
    height: '1.2em',
    opacity: '0',
    border: '0',
    padding: '0',
    resize: 'none',
    overflow: 'hidden',
    zIndex: '2000',
    // It sits right under the pointer: the next press (a double-click's second one) must reach the paper.
    pointerEvents: 'none',
  })
  let composing = false
  let closed = false

  const finish = (commitText: string | null) => {
    if (closed) return
    closed = true
    area.removeEventListener('keydown', onKey)
    area.removeEventListener('input', onInput)
    area.removeEventListener('compositionstart', onCompositionStart)
    area.removeEventListener('compositionend', onCompositionEnd)
    document.removeEventListener('pointerdown', onPress, true)
    document.removeEventListener('focusin', onFocus, true)
    area.remove()
    if (commitText !== null) commit(commitText)
    else cancel()
  }
  const onKey = (e: KeyboardEvent) => {
    if (e.key === 'Escape') {
      e.preventDefault()
      finish(null)
    } else if (e.key === 'Enter' && !composing && !e.isComposing) {
      e.preventDefault()
      finish(area.value)
    }
  }
  const onInput = (e: Event) => {
    if (composing || (e as InputEvent).isComposing) return
    if (area.value !== '') finish(area.value)
  }
  const onCompositionStart = () => {
    composing = true
  }
  const onCompositionEnd = () => {
    composing = false
    if (area.value !== '') finish(area.value)
  }
  const keeps = (target: EventTarget | null) => target instanceof Element && (target === area || !!target.closest(KEEPS_TYPING))
  const onPress = (e: Event) => {
    if (!keeps(e.target)) finish(null)
  }
  const onFocus = (e: FocusEvent) => {
    const target = e.target
    if (target instanceof Element && target !== area && target.matches(TAKES_FOCUS) && !keeps(target)) finish(null)
  }

  area.addEventListener('keydown', onKey)
  area.addEventListener('input', onInput)
  area.addEventListener('compositionstart', onCompositionStart)
  area.addEventListener('compositionend', onCompositionEnd)
  document.addEventListener('pointerdown', onPress, true)
  document.addEventListener('focusin', onFocus, true)
  document.body.appendChild(area)
  // Focused once the press that opened it has finished, so that press does not take the focus back.
  setTimeout(() => {
    if (!closed) area.focus({ preventScroll: true })
  }, 0)
  return { close: () => finish(null) }
}
