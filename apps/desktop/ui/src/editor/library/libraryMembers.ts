// The editor's operations whose other side is the web system's document library: save as into a
// library folder, the shared data set, archiving to a part's process record, and jumping between a
// bound block and its source. An environment without those services answers each with its sentence.
import type { Ref } from 'vue'
import type { EditorCore } from '../selection/editorCore'
import { createArchiveFlow } from './archiveFlow'
import { createBindLinks } from './bindLinks'
import { createSaveAsFlow } from './saveAsFlow'
import { createSharedDataFlow } from './sharedDataFlow'

export { TEMPLATE_NOT_ARCHIVABLE, type FileKind, type ProcessRow } from './archiveFlow'

export interface LibraryMembers {
  saveAs(): Promise<void>
  openShared(): Promise<void>
  openArchive(): Promise<void>
  jumpToBindSource(key: string): Promise<void>
  returnToRef(): Promise<void>
}

export interface LibrarySettings {
  templatePath: string
  templateName: string
  docId: () => string
  jumpBack: Ref<{ docId: string; blockId: string } | null>
  saving: Ref<boolean>
  save: () => Promise<boolean>
  reloadRefs: () => Promise<void>
}

export function createLibrary(core: EditorCore, settings: LibrarySettings) {
  const saveAs = createSaveAsFlow(core, settings)
  const shared = createSharedDataFlow(core, settings)
  const archive = createArchiveFlow(core, settings)
  const links = createBindLinks(core, settings)

  const members: LibraryMembers = {
    saveAs: saveAs.saveAs,
    openShared: shared.openShared,
    openArchive: archive.openArchive,
    jumpToBindSource: links.jumpToBindSource,
    returnToRef: links.returnToRef,
  }

  return {
    members,
    saveAsState: saveAs.saveAsState,
    sharedState: shared.sharedState,
    archiveState: archive.archiveState,
    confirmSaveAs: saveAs.confirmSaveAs,
    addSharedVar: shared.addSharedVar,
    removeSharedVar: shared.removeSharedVar,
    saveShared: shared.saveShared,
    searchProcesses: archive.searchProcesses,
    confirmArchive: archive.confirmArchive,
  }
}

export type EditorLibrary = ReturnType<typeof createLibrary>
