// The menu keys of the outline and thumbnail panes run against the editor.
import type { QuonEditorContext } from '../editor/quonEditorContext'

export interface ActionPlace {
  section: number
  /** The page the entry is about, or the page after which an insert strip sits. */
  seq: number | null
  /** Index of the page that follows an insert position (null at the end). */
  next: number | null
  /** Index of the active page when it lies in the section. */
  activeSeq: number | null
}

export interface ActionViews {
  renameSection(section: number): void
  renamePage(section: number, seq: number): void
}

export function runSectionAction(editor: QuonEditorContext, key: string, at: ActionPlace, views: ActionViews): void {
  switch (key) {
    case 'insertBlank':
      if (at.next !== null) editor.insertBlankPage(at.section, at.next)
      return
    case 'append':
      return editor.appendPage(at.section)
    case 'fromTemplate':
      return editor.openTemplateInsertForSection(at.section, 'append')
    case 'replaceCover':
      return editor.openTemplateInsertForSection(at.section, 'replace')
    case 'split':
      if (at.next !== null) editor.splitSection(at.section, at.next)
      return
    case 'renamePage':
      if (at.seq !== null) views.renamePage(at.section, at.seq)
      return
    case 'insertBlankAt':
      if (at.seq !== null) editor.insertBlankPage(at.section, at.seq)
      return
    case 'removePage':
      if (at.seq !== null) void editor.removePage(at.section, at.seq)
      return
    case 'renameSection':
      return views.renameSection(at.section)
    case 'insertBlankInSection':
      return editor.insertBlankPage(at.section, at.activeSeq ?? 0)
    case 'clearCover':
      return void editor.removePage(at.section, 0)
    case 'removeSection':
      return void editor.removeSectionAt(at.section)
  }
}
