// Drawings and pictures picked on this computer through the host's native open dialog and read
// through the host, so that the editor gets a named file like a file input would give it.
import type { LocalFileRequest } from '../editor/serviceAdapter'
import { asBytes, type HostInvoke } from './hostInvoke'

const FILTER_NAMES = { drawing: '图纸文件', image: '图片文件' } as const

const MIME_OF: Record<string, string> = {
  png: 'image/png', jpg: 'image/jpeg', jpeg: 'image/jpeg', bmp: 'image/bmp', gif: 'image/gif', webp: 'image/webp',
}

/** The dialog's filter for a request: "图纸文件 (*.dwg, *.dxf)". */
export function hostFileFilter(request: LocalFileRequest): { name: string; extensions: string[] } {
  const extensions = request.extensions.map((e) => e.toLowerCase())
  return { name: `${FILTER_NAMES[request.kind]} (${extensions.map((e) => '*.' + e).join(', ')})`, extensions }
}

/** The last path component ("C:\\图\\底座.DWG" -> "底座.DWG"). */
export const baseName = (path: string): string => path.split(/[\\/]/).pop() ?? path

/** The chosen file read through the host, or null when the dialog was cancelled. */
export async function chooseHostFile(invoke: HostInvoke, request: LocalFileRequest): Promise<File | null> {
  const path = await invoke('dialog:open', { filters: [hostFileFilter(request)], multiple: false })
  if (typeof path !== 'string' || path === '') return null
  const bytes = asBytes(await invoke('read_file_bytes', { path })) as Uint8Array<ArrayBuffer>
  const name = baseName(path)
  const extension = name.includes('.') ? name.slice(name.lastIndexOf('.') + 1).toLowerCase() : ''
  return new File([bytes], name, { type: MIME_OF[extension] ?? '' })
}
