// Routes and folder trees of the web system's document and template libraries.
import type { LibraryFolder } from '../serviceAdapter'

export const DOC_LIBRARY_ROUTE = '/craft/quon-docs'
export const TEMPLATE_LIBRARY_ROUTE = '/craft/quon-templates'

export interface FolderNode {
  value: string
  label: string
  children: FolderNode[]
}

/** One node per folder; a folder whose parent is listed hangs under it, every other one is a root. */
export function folderTree(folders: readonly LibraryFolder[]): FolderNode[] {
  const nodes = new Map<string, FolderNode>()
  for (const f of folders) nodes.set(f.path, { value: f.path, label: f.name, children: [] })
  const roots: FolderNode[] = []
  for (const f of folders) {
    const node = nodes.get(f.path)!
    const parent = f.parentPath && f.parentPath !== f.path ? nodes.get(f.parentPath) : undefined
    // A node listed twice is placed once.
    if (parent) {
      if (!parent.children.includes(node)) parent.children.push(node)
    } else if (!roots.includes(node)) roots.push(node)
  }
  return roots
}

/** A name as one route segment: path separators become "_". */
export const nameSegment = (name: string) => name.replace(/[\\/]/g, '_')

/** `base` followed by the non-empty parts, each URI-encoded. */
export function routeOf(base: string, parts: readonly string[]): string {
  const segments = parts.filter((p) => p !== '').map(encodeURIComponent)
  return segments.length > 0 ? `${base}/${segments.join('/')}` : base
}

const folderParts = (folder: string) => folder.split('/')

/** The route of a document in the library: its folder and its name. */
export function docRoute(category: string, title: string): string {
  return routeOf(DOC_LIBRARY_ROUTE, [...folderParts(category), nameSegment(title || '未命名')])
}

/** The route of a template: the segments of its path. */
export function templateRoute(path: string): string {
  return routeOf(TEMPLATE_LIBRARY_ROUTE, path.split('/'))
}

/** A document or template name without a final ".tv" or ".tvx". */
export const withoutPackageExtension = (name: string) => name.replace(/\.tvx?$/i, '')
