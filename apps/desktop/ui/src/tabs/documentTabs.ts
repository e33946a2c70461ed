// The tabs of one window and the shell's file commands on them: new, open (with pass-code prompts),
// save, save as, rename, show in folder and the closes, with the unsaved-changes question.
import { reactive } from 'vue'
import { NeedsPasswordError, type DocumentKind } from '../files'
import type { OpenedDocument } from '../files/documentFiles'
import { normaliseDocument } from '../model/documentNormalise'
import type { DocumentRecord } from '../model/types'
import { fileNameOf, renamedFileName, titleOfFile } from './fileNames'
import { addRecent, parseRecent, removeRecent, type RecentEntry } from './recentList'
import { moveTab, removeTab, tabsInScope, unsavedQuestion, type CloseScope } from './tabList'

export interface TabRecord {
  key: string
  title: string
  kind: DocumentKind
  doc: DocumentRecord
  templatePath: string
  filePath: string
  snapshot: unknown
  dirty: boolean
}

export interface TabEditor {
  save(): Promise<boolean> | boolean
  currentDoc(): DocumentRecord | null
}

export type Choice = 'confirm' | 'cancel' | 'close'

export interface TabPrompts {
  /** "选择模板…" = confirm, "空白新建" = cancel. */
  newDocument(): Promise<Choice>
  /** The entered code, or null when cancelled. */
  passCode(text: string): Promise<string | null>
  /** "保存"/"全部保存" = confirm, "不保存" = cancel. */
  unsaved(text: string, several: boolean): Promise<Choice>
  /** The entered name, or null when cancelled. */
  rename(current: string): Promise<string | null>
}

export interface TabFiles {
  openFileDialog(kind: string): Promise<string | null>
  saveFileDialog(name: string, kind: DocumentKind): Promise<string | null>
  readDocumentFile(path: string, code?: string | null): Promise<OpenedDocument>
  writeDocumentFile(path: string, doc: DocumentRecord, kind: DocumentKind, snapshot: unknown): Promise<unknown>
  setCurrentFile(path: string, kind: DocumentKind): void
  setCurrentSnapshot(snapshot: unknown): void
}

export interface DocumentTabsDeps {
  files: TabFiles
  prompts: TabPrompts
  notify(kind: 'success' | 'warning' | 'error', text: string): void
  invoke(name: string, args: Record<string, unknown>): Promise<unknown>
  editorOf(key: string): TabEditor | null
  /** Resolves after the next render. */
  afterRender(): Promise<void>
  recentStore: { read(): string | null; write(text: string): void }
  now?: () => number
  /** The last tab is gone: what was kept for showing documents (decoded pictures...) may go. */
  allClosed?: () => void
}

export const RETRY_PASS_CODE = '口令不正确或已过期，请重新粘贴 TV1-… 动态口令（每份文件的口令不同）。'

const errorText = (e: unknown, fallback: string) =>
  typeof e === 'string' && e ? e : e instanceof Error && e.message ? e.message : fallback

export function createDocumentTabs(deps: DocumentTabsDeps) {
  const now = deps.now ?? Date.now
  const state = reactive({
    tabs: [] as TabRecord[],
    activeKey: '',
    recent: parseRecent(safe(() => deps.recentStore.read(), null)) as RecentEntry[],
  })
  const pendingCloses = new Set<string>()

  function safe<T>(fn: () => T, fallback: T): T {
    try {
      return fn()
    } catch {
      return fallback
    }
  }

  const find = (key: string) => state.tabs.find((t) => t.key === key)

  function setRecent(list: RecentEntry[]) {
    state.recent = list
    safe(() => deps.recentStore.write(JSON.stringify(list)), undefined)
  }
  const addToRecent = (path: string, title: string) => setRecent(addRecent(state.recent, path, title, now()))
  const dropFromRecent = (path: string) => setRecent(removeRecent(state.recent, path))

  function tellFileService(tab: TabRecord | undefined) {
    deps.files.setCurrentFile(tab?.filePath ?? '', tab?.kind ?? 'doc')
    deps.files.setCurrentSnapshot(tab?.snapshot ?? null)
  }

  function activate(key: string) {
    if (state.activeKey === key) return
    state.activeKey = key
    tellFileService(find(key))
  }

  function showStartPage() {
    state.activeKey = ''
  }

  function push(tab: TabRecord) {
    state.tabs.push(tab)
    activate(tab.key)
  }

  function newBlankTab(kind: DocumentKind) {
    const title = kind === 'template' ? '未命名模板' : '未命名工艺规程'
    const doc = normaliseDocument({ title, paper: 'A4L', scope: 'platform', orderId: 0, pages: [], props: [], titleBlock: {} })
    push({
      key: `new-${now()}`, title: doc.title || title, kind, doc,
      templatePath: kind === 'template' ? '未命名模板.tvx' : '', filePath: '', snapshot: null, dirty: false,
    })
  }

  /** Reads a file, asking for a pass code up to three times when it comes from another installation. */
  async function readWithPrompts(path: string): Promise<OpenedDocument | null> {
    let code: string | null = null
    let firstMessage: string | null = null
    let prompts = 0
    for (;;) {
      try {
        return await deps.files.readDocumentFile(path, code)
      } catch (e) {
        if (!(e instanceof NeedsPasswordError)) {
          deps.notify('error', errorText(e, '打开文件失败'))
          return null
        }
        firstMessage ??= e.message
        if (prompts >= 3) {
          deps.notify('error', firstMessage)
          return null
        }
        const answer = await deps.prompts.passCode(prompts === 0 ? firstMessage : RETRY_PASS_CODE)
        const trimmed = answer?.trim() ?? ''
        if (!trimmed) return null
        code = trimmed
        prompts += 1
      }
    }
  }

  // A second 新建 while its question is still open (a double click) asks nothing more: questions
  // would otherwise stack and each make a document.
  let askingNew = false
  async function newDocument() {
    if (askingNew) return
    askingNew = true
    let choice: Choice
    try {
      choice = await deps.prompts.newDocument()
    } finally {
      askingNew = false
    }
    if (choice === 'close') return
    if (choice === 'cancel') return newBlankTab('doc')
    const path = await deps.files.openFileDialog('template')
    if (!path) return
    const read = await readWithPrompts(path)
    if (!read) return
    push({
      key: `new-${now()}`, title: read.doc.title || '未命名工艺规程', kind: 'doc', doc: read.doc,
      templatePath: '', filePath: '', snapshot: read.snapshot, dirty: false,
    })
  }

  async function openPath(path: string) {
    const open = state.tabs.find((t) => t.filePath === path)
    if (open) return activate(open.key)
    const read = await readWithPrompts(path)
    if (!read) return
    push({
      key: `${path}#${now()}`, title: titleOfFile(path), kind: read.kind, doc: read.doc,
      templatePath: read.kind === 'template' ? path : '', filePath: path, snapshot: read.snapshot, dirty: false,
    })
    addToRecent(path, read.doc.title || fileNameOf(path))
  }

  async function open(kind: DocumentKind) {
    const path = await deps.files.openFileDialog(kind)
    if (path) await openPath(path)
  }

  async function saveTab(tab: TabRecord): Promise<boolean> {
    activate(tab.key)
    await deps.afterRender()
    const editor = deps.editorOf(tab.key)
    return editor ? (await editor.save()) !== false : false
  }

  /** Proceeds (true) when nothing is unsaved, the user discards, or every tab saved. */
  async function askUnsaved(tabs: TabRecord[]): Promise<boolean> {
    if (tabs.length === 0) return true
    const choice = await deps.prompts.unsaved(unsavedQuestion(tabs.map((t) => t.title)), tabs.length > 1)
    if (choice === 'cancel') return true
    if (choice === 'close') return false
    for (const tab of tabs) if (!(await saveTab(tab))) return false
    return true
  }

  function remove(key: string) {
    const wasActive = state.activeKey === key
    const next = removeTab(state.tabs, key, state.activeKey)
    state.tabs = next.tabs
    state.activeKey = next.activeKey
    if (wasActive) tellFileService(find(next.activeKey))
    if (state.tabs.length === 0) deps.allClosed?.()
  }

  async function closeTab(key: string) {
    const tab = find(key)
    if (!tab || pendingCloses.has(key)) return
    pendingCloses.add(key)
    try {
      if (tab.dirty && !(await askUnsaved([tab]))) return
      remove(key)
    } finally {
      pendingCloses.delete(key)
    }
  }

  async function closeMany(key: string, scope: CloseScope) {
    const concerned = tabsInScope(state.tabs, key, scope)
    if (concerned.length === 0) return
    if (!(await askUnsaved(concerned.filter((t) => t.dirty)))) return
    for (const tab of concerned) remove(tab.key)
  }

  function move(key: string, index: number) {
    const next = moveTab(state.tabs, state.tabs.findIndex((t) => t.key === key), index)
    if (next) state.tabs = next
  }

  async function saveAs(tab: TabRecord) {
    activate(tab.key)
    await deps.afterRender()
    const doc = deps.editorOf(tab.key)?.currentDoc()
    if (!doc) return
    const path = await deps.files.saveFileDialog(tab.title || (tab.kind === 'template' ? '模板' : '工艺规程'), tab.kind)
    if (!path) return
    try {
      doc.title = titleOfFile(path)
      await deps.files.writeDocumentFile(path, doc, tab.kind, tab.snapshot)
      tab.filePath = path
      tab.templatePath = tab.kind === 'template' ? path : ''
      tab.title = titleOfFile(path)
      deps.files.setCurrentFile(path, tab.kind)
      addToRecent(path, tab.title)
      deps.notify('success', '已另存为新的文件')
    } catch (e) {
      deps.notify('error', errorText(e, '另存为失败'))
    }
  }

  async function rename(tab: TabRecord) {
    if (!tab.filePath) return
    const oldName = fileNameOf(tab.filePath)
    const answer = await deps.prompts.rename(titleOfFile(tab.filePath))
    if (answer === null) return
    const newName = renamedFileName(oldName, answer)
    if (!newName) return
    try {
      const newPath = String(await deps.invoke('rename_file', { path: tab.filePath, newName }))
      dropFromRecent(tab.filePath)
      tab.filePath = newPath
      if (tab.kind === 'template') tab.templatePath = newPath
      tab.title = titleOfFile(newPath)
      if (state.activeKey === tab.key) deps.files.setCurrentFile(newPath, tab.kind)
      addToRecent(newPath, tab.title)
      deps.notify('success', '已重命名')
    } catch (e) {
      deps.notify('error', errorText(e, '重命名失败'))
    }
  }

  async function reveal(tab: TabRecord) {
    if (!tab.filePath) return
    try {
      await deps.invoke('show_in_folder', { path: tab.filePath })
    } catch (e) {
      deps.notify('error', errorText(e, '打开文件位置失败'))
    }
  }

  async function command(key: string, name: string) {
    const tab = find(key)
    if (!tab) return
    switch (name) {
      case 'save':
        if (!(await saveTab(tab))) deps.notify('warning', '保存未完成')
        return
      case 'saveAs':
        return saveAs(tab)
      case 'rename':
        return rename(tab)
      case 'reveal':
        return reveal(tab)
      case 'close':
        return closeTab(key)
      case 'closeOthers':
      case 'closeRight':
      case 'closeAll':
        return closeMany(key, name)
    }
  }

  /** An editor save or export wrote to a new path: the active tab follows it. */
  function retarget(path: string, kind: DocumentKind) {
    const tab = find(state.activeKey)
    if (!tab) return
    tab.filePath = path
    tab.kind = kind
    tab.templatePath = kind === 'template' ? path : ''
    tab.title = titleOfFile(path)
    addToRecent(path, tab.title)
  }

  /** An editor about to be discarded hands its document and dirty state back to its tab. */
  function takeBack(key: string, doc: DocumentRecord | null, dirty: boolean) {
    const tab = find(key)
    if (!tab) return
    if (doc) tab.doc = doc
    tab.dirty = dirty
  }

  /** Reads the recent list again (the storage key became known). */
  function reloadRecent() {
    state.recent = parseRecent(safe(() => deps.recentStore.read(), null))
  }

  function setDirty(key: string, dirty: boolean) {
    const tab = find(key)
    if (tab) tab.dirty = dirty
  }

  return {
    state, activate, showStartPage, newBlankTab, newDocument, open, openPath, closeTab, command, move,
    askUnsaved, retarget, takeBack, setDirty, reloadRecent, removeRecent: dropFromRecent,
    /** A tab that arrived from another window; it becomes the active one. */
    adopt: push,
    /** A tab that left for another window: removed without a question. */
    release: remove,
    dirtyTabs: () => state.tabs.filter((t) => t.dirty),
  }
}

export type DocumentTabs = ReturnType<typeof createDocumentTabs>
