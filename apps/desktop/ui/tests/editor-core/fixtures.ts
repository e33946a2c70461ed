import { normaliseDocument } from '../../src/model/documentNormalise'
import type { BlockRecord, DocumentRecord } from '../../src/model/types'
import { editorLayout } from '../../src/editor/editorHooks'
import { createQuonEditor, type QuonEditorProps } from '../../src/editor/editorInstance'
import { setEditorNotifier, type NoticeKind } from '../../src/editor/notify'
import { setEditorConfirmer } from '../../src/editor/io/confirm'
import { setEditorServices, type EditorServiceAdapter } from '../../src/editor/serviceAdapter'

export const notices: [NoticeKind, string][] = []
export const questions: [string, string][] = []
/** The answer the stub message box gives. */
export const answer = { value: true }

setEditorNotifier((kind, text) => notices.push([kind, text]))
setEditorConfirmer(async (message, title) => {
  questions.push([message, title])
  return answer.value
})

export function resetEnvironment(): void {
  notices.length = 0
  questions.length = 0
  answer.value = true
  setEditorServices(null)
}

export const warnings = () => notices.filter(([k]) => k === 'warning').map(([, t]) => t)

/** A floating box that needs no text measurement. */
export function box(id: string, x: number, y: number, w = 20, h = 10, extra: Record<string, unknown> = {}): Record<string, unknown> {
  return { id, kind: 'shape', layout: 'float', x, y, w, h, ...extra }
}

export function docOf(sections: Record<string, unknown>[], extra: Record<string, unknown> = {}): DocumentRecord {
  return normaliseDocument({ title: '工艺', paper: 'A4L', pages: sections, ...extra })
}

/** A content section of A4 landscape pages (210 mm high) with 15 mm margins. */
export function section(blocks: Record<string, unknown>[], extra: Record<string, unknown> = {}): Record<string, unknown> {
  return { role: 'content', name: '', blocks, ...extra }
}

export interface OpenOptions {
  /** Template design mode; a typed template ("工序") unless `whole` is set, so no special sections are added. */
  template?: boolean
  whole?: boolean
  services?: EditorServiceAdapter
  props?: Partial<QuonEditorProps>
}

/** An editor with the real pagination, loaded with a copy of the document. */
export async function openEditor(doc: DocumentRecord, options: OpenOptions = {}) {
  if (options.services) setEditorServices(options.services)
  const typed = options.template && !options.whole
  const initialDoc = typed ? { ...doc, templateType: doc.templateType ?? '工序' } : doc
  if (typed) for (const s of initialDoc.pages) s.templateType = s.templateType ?? '工序'
  const dirtyEvents: boolean[] = []
  const editor = createQuonEditor(
    { initialDoc, ...(options.template ? { templatePath: 'D:\\模板\\卡片.tvx' } : {}), ...options.props },
    { dirtyChange: (d) => dirtyEvents.push(d), close() {} },
    { layout: editorLayout },
  )
  await editor.load()
  const ctx = editor.context
  const block = (id: string): BlockRecord => {
    for (const s of ctx.doc.value!.pages) {
      const found = s.blocks.find((b) => b.id === id)
      if (found) return found
    }
    throw new Error(`no block ${id}`)
  }
  const blockIds = (sectionIndex: number) => ctx.doc.value!.pages[sectionIndex].blocks.map((b) => b.id)
  const pagesOf = (sectionIndex: number) => ctx.pages.value.filter((p) => p.section === sectionIndex)
  /** Which page of its section each body block lies on. */
  const pageOfBlocks = (sectionIndex: number) =>
    Object.fromEntries(pagesOf(sectionIndex).flatMap((p) => p.blocks.map((l) => [l.block.id, p.seq])))
  return { editor, ctx, dirtyEvents, block, blockIds, pagesOf, pageOfBlocks }
}
