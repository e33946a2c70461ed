import type { QuonEditorContext } from '../editor/quonEditorContext'
import type { DropOperation } from './outlineDrop'

/** The editor operation of a drop in the outline or thumbnail pane. */
export function runDrop(editor: QuonEditorContext, op: DropOperation | null): void {
  if (!op) return
  switch (op.op) {
    case 'moveSection':
      return editor.moveSection(op.from, op.to)
    case 'mergeSectionIntoPage':
      return editor.mergeSectionIntoPage(op.from, op.to, op.at)
    case 'movePage':
      return editor.movePage(op.section, op.from, op.to)
    case 'movePageToSection':
      return editor.movePageToSection(op.from, op.seq, op.to, op.at)
  }
}
