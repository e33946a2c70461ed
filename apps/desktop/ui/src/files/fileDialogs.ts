// The native open and save dialogs of document, template and JSON files.
import type { HostInvoke } from './hostInvoke'

export type DocumentKind = 'doc' | 'template'

export interface FileFilter {
  name: string
  extensions: string[]
}

export const FILE_FILTERS = {
  document: { name: '工艺规程文件 (*.tv)', extensions: ['tv'] },
  template: { name: '工艺规程模板文件 (*.tvx)', extensions: ['tvx'] },
  json: { name: 'JSON 文件 (*.json)', extensions: ['json'] },
} as const satisfies Record<string, FileFilter>

const filter = (f: FileFilter): FileFilter => ({ name: f.name, extensions: [...f.extensions] })

/** The proposed path and the filters, first the one of the kind, of a save dialog for `name`. */
export function saveDialogRequest(name: string, kind: DocumentKind = 'doc'): { defaultPath: string; filters: FileFilter[] } {
  const extension = kind === 'template' ? '.tvx' : '.tv'
  const templateLike = kind === 'template' || /\.tvx$/i.test(name)
  const defaultPath = /\.tvx?$/i.test(name) ? name : name + extension
  const filters = templateLike
    ? [filter(FILE_FILTERS.template), filter(FILE_FILTERS.document)]
    : [filter(FILE_FILTERS.document), filter(FILE_FILTERS.template)]
  return { defaultPath, filters }
}

const chosenPath = (answer: unknown) => (typeof answer === 'string' && answer !== '' ? answer : null)

export function createFileDialogs(invoke: HostInvoke) {
  const open = async (filters: FileFilter[]) =>
    chosenPath(await invoke('dialog:open', { filters, multiple: false }))
  const save = async (defaultPath: string, filters: FileFilter[]) =>
    chosenPath(await invoke('dialog:save', { defaultPath, filters }))

  return {
    /** One document (or, for "template", one template) file, or null when cancelled. */
    openFileDialog: (kind: string) =>
      open([filter(kind === 'template' ? FILE_FILTERS.template : FILE_FILTERS.document)]),
    /** A path to save `name` to, or null when cancelled. */
    saveFileDialog: (name: string, kind: DocumentKind = 'doc') => {
      const request = saveDialogRequest(name, kind)
      return save(request.defaultPath, request.filters)
    },
    openJsonDialog: () => open([filter(FILE_FILTERS.json)]),
    saveJsonDialog: (defaultPath: string) => save(defaultPath, [filter(FILE_FILTERS.json)]),
  }
}

export type FileDialogs = ReturnType<typeof createFileDialogs>
