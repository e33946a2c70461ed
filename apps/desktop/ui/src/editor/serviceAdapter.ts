import type { SvgLayer } from '../painter/svgPage'
import type { DocumentRecord as EditorDocument } from '../model/types'

/** A page of a print job: its size in millimetres and in the pixels its layers are drawn in. */
export interface PrintJobPage {
  width_mm: number
  height_mm: number
  width: number
  height: number
  layers: SvgLayer[]
}

/**
 * A print whose pages are handed over in batches as they are rendered and each picture once, so
 * that no side holds the whole print; `run` prints what was added, and answers like `print`.
 */
export interface PrintJob {
  /** Takes a picture's bytes; gives the reference its pages name it by. */
  picture(bytes: Blob): Promise<string>
  add(pages: PrintJobPage[]): Promise<void>
  run(): Promise<boolean | void>
  /** Drops a job that will not run. */
  discard(): Promise<void>
}

/** A folder of the web system's document or template library. */
export interface LibraryFolder {
  path: string
  parentPath: string
  name: string
}

/** Result of a change-aware document save. */
export interface SaveChangesResult {
  unchanged?: boolean
  version?: number
  updatedAt?: string
}

/** Reference values of a document: shared variables and resolved references. */
export interface ReferenceValues {
  vars: Record<string, unknown>
  refs: Record<string, unknown>
}

/** A shared data set of the web system. */
export interface SharedDataSet {
  scope: string
  orderId: number
  name: string
  vars: { key: string; label: string; value: string }[]
}

/** Where the editor was opened from, as the routing reports it. */
export interface EditorQuery {
  block?: string
  from?: string
  fromBlock?: string
}

/** What a local file chooser is asked for. */
export interface LocalFileRequest {
  kind: 'drawing' | 'image'
  /** The accept list of a file input (".dwg,.dxf" or "image/*"). */
  accept: string
  /** The extensions offered, lower case without the dot. */
  extensions: string[]
}

/**
 * The named services an editor takes from its environment. Every key is
 * optional: a web system supplies many, the desktop host a few, and the editor
 * answers an absent key with its "当前环境不支持…" sentence (see missingService).
 */
export interface EditorServiceAdapter {
  localDrawingFormats?: string[]
  loadAsset?: (md5: string) => Promise<Blob | null> | Blob | null
  uploadAsset?: (file: Blob) => Promise<string> | string
  loadDoc?: (docId: string) => Promise<EditorDocument> | EditorDocument
  readTemplate?: (templatePath: string) => Promise<EditorDocument> | EditorDocument
  saveDocChanges?: (doc: EditorDocument, lastSaved: EditorDocument | null) => Promise<SaveChangesResult> | SaveChangesResult
  saveDoc?: (doc: EditorDocument) => unknown
  saveTemplate?: (path: string, doc: EditorDocument) => Promise<{ updatedAtUtc?: string }> | { updatedAtUtc?: string }
  listDocFolders?: () => Promise<LibraryFolder[]> | LibraryFolder[]
  listTemplateFolders?: () => Promise<LibraryFolder[]> | LibraryFolder[]
  createDoc?: (name: string, folder: string) => Promise<Partial<EditorDocument>> | Partial<EditorDocument>
  createTemplate?: (
    folder: string,
    name: string,
    paper: string,
    description: string,
    templateType: string,
  ) => Promise<{ path: string; name: string }> | { path: string; name: string }
  listDocs?: () => Promise<EditorDocument[]> | EditorDocument[]
  loadRefs?: (docId: string) => Promise<ReferenceValues> | ReferenceValues
  loadShared?: (scope: string, orderId: number) => Promise<SharedDataSet> | SharedDataSet
  saveShared?: (set: SharedDataSet) => Promise<SharedDataSet> | SharedDataSet
  searchProcesses?: (text: string) => Promise<unknown[]> | unknown[]
  listFileKinds?: () => Promise<{ id: string; name: string }[]> | { id: string; name: string }[]
  archiveDoc?: (docId: string, processId: string, kindId: string) => Promise<{ message?: string }> | { message?: string }
  print?: (html: string, title: string) => Promise<boolean | void> | boolean | void
  /** A print in parts: preferred over `print` where given (see PrintJob). */
  openPrintJob?: (title: string) => Promise<PrintJob>
  exportPackage?: (doc: EditorDocument, fileName: string) => unknown
  packageUrl?: (docId: string) => string
  templatePackageUrl?: (path: string) => string
  download?: (url: string, fileName: string) => unknown
  navigate?: (route: string, query?: Record<string, unknown>) => unknown
  replace?: (route: string) => unknown
  refreshTab?: (tabName: string, path: string) => unknown
  currentPath?: () => string
  setTabTip?: (path: string, text: string) => unknown
  query?: () => EditorQuery
  userKey?: () => string
  loadDocAttrs?: () => unknown
  saveDocAttrs?: (defs: unknown) => unknown
  exportDocAttrs?: (defs: unknown) => unknown
  importDocAttrs?: () => unknown
  /** Picks a file on this computer in the environment's own chooser; null when cancelled. */
  chooseLocalFile?: (request: LocalFileRequest) => Promise<File | null>
}

/** Drawing file extensions accepted when the adapter names none. */
export const DEFAULT_DRAWING_FORMATS: readonly string[] = ['dwg', 'dxf', 'exb', 'cxp']

let services: EditorServiceAdapter | null = null

/** Replaces the window's service adapter (the shell does this once at boot). */
export function setEditorServices(adapter: EditorServiceAdapter | null): void {
  services = adapter
}

/** The registered adapter, or null when none was registered. */
export function getEditorServices(): EditorServiceAdapter | null {
  return services
}

/** The adapter as the editor uses it: a missing adapter counts as an empty one. */
export function editorServices(): EditorServiceAdapter {
  return services ?? {}
}

/** Accepted drawing extensions, lower case without the dot. */
export function localDrawingFormats(): string[] {
  const own = services?.localDrawingFormats
  return (Array.isArray(own) ? own : DEFAULT_DRAWING_FORMATS).map((f) => String(f).toLowerCase())
}

/** Asset bytes for a key, or null when the key is empty, no loader exists or loading fails. */
export async function loadAssetBlob(md5: string): Promise<Blob | null> {
  const load = services?.loadAsset
  if (!md5 || !load) return null
  try {
    return (await load(md5)) ?? null
  } catch {
    return null
  }
}
