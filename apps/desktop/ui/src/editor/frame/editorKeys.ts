import type { QuonEditorInstance } from '../editorInstance'
import { keyAction, pageKeyContext, type KeyAction } from './keyboardMap'

/** What the key handler needs beyond the editor: the open context menu and a cell range in a table grid. */
export interface KeyHooks {
  menuOpen(): boolean
  closeMenu(): void
  /** A table grid is being edited with a cell range; copies those cells when asked. */
  cellRange(): boolean
  copyCells(): void
}

function run(editor: QuonEditorInstance, hooks: KeyHooks, action: KeyAction): void {
  const ctx = editor.context
  switch (action.type) {
    case 'closeMenu':
      return hooks.closeMenu()
    case 'endCrop':
      return ctx.endImageCrop()
    case 'disarmPainter':
      return editor.gestures.cancelFormat()
    case 'save':
      return void ctx.save()
    case 'undo':
      return ctx.undo()
    case 'redo':
      return ctx.redo()
    case 'copyCells':
      return hooks.copyCells()
    case 'copy':
      return void ctx.copyBlock()
    case 'cut':
      return void ctx.cutBlock()
    case 'paste':
      return void ctx.pasteBlock()
    case 'delete':
      return ctx.removeSelected()
    case 'nudge':
      return editor.gestures.nudge(action.dx, action.dy)
    case 'resize':
      return action.dw !== 0 ? editor.gestures.stepResize('width', action.dw) : editor.gestures.stepResize('height', action.dh)
    case 'layer':
      return ctx.layerBlock(action.dir)
    case 'toggle':
      return ctx.toggleTextStyle(action.key)
    case 'none':
      return
  }
}

/**
 * Listens to the window's key presses for one editor; only the active
 * editor whose root is shown reacts. Returns the function that stops it.
 */
export function installEditorKeys(editor: QuonEditorInstance, root: () => HTMLElement | null, hooks: KeyHooks): () => void {
  const onKey = (event: KeyboardEvent) => {
    const el = root()
    if (!editor.active.value || !el || el.offsetParent === null || !editor.context.doc.value) return
    const action = keyAction(
      event,
      pageKeyContext(document, {
        hasPrimary: editor.core.primary.value !== null,
        cellRange: hooks.cellRange(),
        menuOpen: hooks.menuOpen(),
        cropping: editor.context.cropImageId.value !== null,
        painterArmed: editor.context.hasFormatPainter.value,
      }),
    )
    if (!action) return
    event.preventDefault()
    run(editor, hooks, action)
  }
  window.addEventListener('keydown', onKey)
  return () => window.removeEventListener('keydown', onKey)
}
