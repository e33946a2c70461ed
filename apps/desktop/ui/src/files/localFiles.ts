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

// The asset keys of drawings stored as they were read, by the file handed to the editor.
const storedKeys = new WeakMap<Blob, string>()

/** The asset key a picked file was stored under as it was read, if it was. */
export const storedKeyOf = (file: Blob): string | undefined => storedKeys.get(file)

/**
 * The chosen file read through the host, or null when the dialog was cancelled. A drawing of the
 * offered kinds is stored in the asset store as it is read (the editor stores every drawing it
 * inserts): a large drawing's bytes then cross to the host once, not back again to be stored.
 */
export async function chooseHostFile(invoke: HostInvoke, request: LocalFileRequest): Promise<File | null> {
  const path = await invoke('dialog:open', { filters: [hostFileFilter(request)], multiple: false })
  if (typeof path !== 'string' || path === '') return null
  const name = baseName(path)
  const extension = name.includes('.') ? name.slice(name.lastIndexOf('.') + 1).toLowerCase() : ''
  const type = MIME_OF[extension] ?? ''
  if (request.kind === 'drawing' && request.extensions.some((e) => e.toLowerCase() === extension)) {
    const stored = (await invoke('asset_import', { path })) as { md5?: unknown; data?: unknown } | null
    const file = new File([asBytes(stored?.data) as Uint8Array<ArrayBuffer>], name, { type })
    if (typeof stored?.md5 === 'string' && stored.md5) storedKeys.set(file, stored.md5)
    return file
  }
  // The host judges a picture by its size against the pictures' bound before it reads a byte.
  const bytes = asBytes(await invoke('read_file_bytes', request.kind === 'image' ? { path, kind: 'image' } : { path })) as Uint8Array<ArrayBuffer>
  return new File([bytes], name, { type })
}
