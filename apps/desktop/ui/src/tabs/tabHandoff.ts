// Moving a tab between windows of the program: a tab dragged out of the strip goes to the window
// under the pointer (or into a new document window), carried by the host as opaque text under a
// one-time token; the receiving window rebuilds the tab from that text. The same place answers
// the host's "open-file", by which a second start passes a document to the running program.
import { normaliseDocument } from '../model/documentNormalise'
import { normaliseSnapshot } from '../model/snapshot'
import type { DocumentRecord } from '../model/types'
import type { TabEditor, TabRecord } from './documentTabs'

export const HANDOFF_MISSING = '页签交接失败：没有找到要打开的文档，请重新拖一次。'
export const MOVE_FAILED = '移到其它窗口失败'
export const NEW_WINDOW_FAILED = '新建窗口失败'

/** The current time in base 36 and up to 8 random base-36 characters. */
export function newHandoffToken(now: number = Date.now(), random: () => number = Math.random): string {
  const tail = Math.floor(random() * 36 ** 8).toString(36).slice(0, 8)
  return Math.max(0, Math.floor(now)).toString(36) + tail
}

/** The moving tab as JSON text, with the document as its live editor has it. */
export function handoffPayload(tab: TabRecord, editor: TabEditor | null): string {
  const doc = editor?.currentDoc() ?? tab.doc
  return JSON.stringify({
    title: tab.title,
    kind: tab.kind,
    doc,
    templatePath: tab.templatePath,
    filePath: tab.filePath,
    snapshot: tab.snapshot ?? null,
    dirty: tab.dirty,
  })
}

const textOr = (value: unknown, fallback: string) => (typeof value === 'string' && value !== '' ? value : fallback)

/**
 * The tab a payload describes, or null when it is not one. The payload comes from another page
 * through the host and is treated like a file read from disk: its document passes the document
 * normaliser (and with it the rich-text sanitiser) and its snapshot the snapshot normaliser.
 */
export function tabFromHandoff(text: string, now: number): TabRecord | null {
  let payload: unknown
  try {
    payload = JSON.parse(text)
  } catch {
    return null
  }
  if (typeof payload !== 'object' || payload === null || Array.isArray(payload)) return null
  const p = payload as Record<string, unknown>
  if (p.doc == null) return null
  let doc: DocumentRecord
  try {
    doc = normaliseDocument(p.doc)
  } catch {
    return null
  }
  const filePath = textOr(p.filePath, '')
  return {
    key: `${filePath || 'handoff'}#${now}`,
    title: textOr(p.title, textOr(doc.title, '未命名工艺规程')),
    kind: p.kind === 'template' ? 'template' : 'doc',
    doc,
    templatePath: textOr(p.templatePath, ''),
    filePath,
    snapshot: p.snapshot == null ? null : normaliseSnapshot(p.snapshot),
    dirty: p.dirty === true,
  }
}

export interface TabHandoffDeps {
  /** This window's label; empty when it cannot be read. */
  label(): string
  invoke(name: string, args: Record<string, unknown>): Promise<unknown>
  editorOf(key: string): TabEditor | null
  /** Adds a tab and activates it. */
  adopt(tab: TabRecord): void
  /** Removes a tab without asking anything. */
  release(key: string): void
  openPath(path: string): Promise<unknown> | unknown
  error(text: string): void
  now?: () => number
  random?: () => number
}

const hostText = (e: unknown, fallback: string) =>
  typeof e === 'string' && e ? e : e instanceof Error && e.message ? e.message : fallback

export function createTabHandoff(deps: TabHandoffDeps) {
  const now = deps.now ?? Date.now
  const token = () => newHandoffToken(now(), deps.random)

  /** The strip reports a tab dropped outside itself. */
  async function dragOut(tab: TabRecord) {
    const own = deps.label()
    let target: unknown = null
    try {
      target = await deps.invoke('cursor_window', { prefer: own })
    } catch {
      target = null
    }
    const payload = handoffPayload(tab, deps.editorOf(tab.key))
    if (typeof target === 'string' && target !== '' && target !== own) {
      try {
        await deps.invoke('merge_tab_into_window', { label: target, token: token(), payload })
      } catch (e) {
        deps.error(hostText(e, MOVE_FAILED))
        return false
      }
    } else {
      try {
        await deps.invoke('open_doc_window', { token: token(), title: tab.title, payload })
      } catch (e) {
        deps.error(hostText(e, NEW_WINDOW_FAILED))
        return false
      }
    }
    deps.release(tab.key)
    return true
  }

  /** Takes the tab the host keeps under `handoffToken` and shows it here. */
  async function take(handoffToken: string) {
    if (!handoffToken) return false
    let text: unknown = null
    try {
      text = await deps.invoke('take_handoff', { token: handoffToken })
    } catch {
      text = null
    }
    if (typeof text !== 'string') {
      deps.error(HANDOFF_MISSING)
      return false
    }
    const tab = tabFromHandoff(text, now())
    if (!tab) return false
    deps.adopt(tab)
    return true
  }

  /** The token of a document window's own hand-off: the rest of its label after "doc-". */
  function bootToken(): string {
    const label = deps.label()
    return label.startsWith('doc-') ? label.slice(4) : ''
  }

  const addressedHere = (payload: unknown): payload is Record<string, unknown> =>
    typeof payload === 'object' && payload !== null && (payload as { target?: unknown }).target === deps.label()

  function onMergeTab(payload: unknown) {
    if (!addressedHere(payload)) return
    const t = payload.token
    if (typeof t === 'string' && t !== '') void take(t)
  }

  function onOpenFile(payload: unknown) {
    if (!addressedHere(payload)) return
    const path = payload.path
    if (typeof path === 'string' && path !== '') void deps.openPath(path)
  }

  return { dragOut, take, bootToken, onMergeTab, onOpenFile }
}

export type TabHandoff = ReturnType<typeof createTabHandoff>
