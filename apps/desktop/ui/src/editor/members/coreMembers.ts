import type { Ref } from 'vue'
import type { DocumentRecord } from '../../model/types'

/**
 * What every editor instance holds from its creation: its mode, the document
 * it edits and the unsaved-changes flag it reports to the shell.
 */
export interface EditorCoreMembers {
  /** Template design mode; fixed when the editor is created. */
  readonly isTemplate: boolean
  /** The document being edited; null before loading ends or when loading failed. */
  readonly doc: Ref<DocumentRecord | null>
  /** Unsaved changes; read and write. Every change is reported to the shell. */
  readonly dirty: Ref<boolean>
}
