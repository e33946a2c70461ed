import { afterEach, describe, expect, it } from 'vitest'
import { nextTick, reactive } from 'vue'
import type { DocumentRecord } from '../../src/model/types'
import type { PaginationResult } from '../../src/layout/pagination/pageRecord'
import { register } from '../../src/binding'
import { editorLayout } from '../../src/editor/editorHooks'
import { createQuonEditor, type QuonEditorProps } from '../../src/editor/editorInstance'
import { emptyFunctionText, setFieldMap } from '../../src/fields'
import { isTypedTemplate, templateNameOf } from '../../src/editor/editorMode'
import { setEditorNotifier, type NoticeKind } from '../../src/editor/notify'
import { setDialogRegistry } from '../../src/editor/registries'
import { setEditorServices } from '../../src/editor/serviceAdapter'

function blankDoc(title = ''): DocumentRecord {
  return {
    title,
    category: '',
    paper: 'A4L',
    scope: 'platform',
    orderId: 0,
    version: 0,
    updatedAt: '',
    props: [],
    styles: null,
    titleBlock: { drawingNo: '', name: '', material: '', partCode: '', author: '', checker: '', approver: '', date: '' },
    pages: [],
  }
}

/** A typed template opens as it is: loading adds no special sections to it. */
function typedTemplate(title = ''): QuonEditorProps {
  return { templatePath: 'a.tvx', initialDoc: { ...blankDoc(title), templateType: '工序' } }
}

/** One page per section: enough to see that the pages follow the document. */
const onePagePerSection = (doc: DocumentRecord): PaginationResult => ({
  pages: doc.pages.map((_, section) => ({ section }) as never),
  sectionStart: doc.pages.map((_, i) => i),
})

function makeEditor(props: QuonEditorProps) {
  const dirtyEvents: boolean[] = []
  let closed = 0
  const editor = createQuonEditor(
    props,
    { dirtyChange: (d) => dirtyEvents.push(d), close: () => closed++ },
    { layout: onePagePerSection },
  )
  return { editor, dirtyEvents, closed: () => closed }
}

const notices: [NoticeKind, string][] = []
setEditorNotifier((kind, text) => notices.push([kind, text]))

afterEach(() => {
  notices.length = 0
  setEditorServices(null)
  setDialogRegistry(null)
})

describe('editor mode', () => {
  it.each([
    ['C:\\模板\\工序卡.TVX', '工序卡'],
    ['/home/u/封面.tvx', '封面'],
    ['未命名模板.tvx', '未命名模板'],
    ['a/b\\c.tv', 'c'],
    ['plain', 'plain'],
    ['', ''],
  ])('template %j is named %j', (path, name) => {
    expect(templateNameOf(path)).toBe(name)
  })

  it.each([
    [true, '工序', true],
    [true, ' 全文 ', false],
    [true, '', false],
    [false, '工序', false],
    [true, undefined, false],
  ])('template %s of type %j is typed: %s', (isTemplate, type, typed) => {
    expect(isTypedTemplate(isTemplate, type)).toBe(typed)
  })

  it('keeps its own empty-function placeholder by mode and gives the window its own while active', () => {
    const { editor } = makeEditor({ templatePath: 'x.tvx', initialDoc: blankDoc() })
    expect(editor.context.isTemplate).toBe(true)
    expect(editor.templateName).toBe('x')
    expect(editor.fieldScope.emptyFunctionText).toBe('-')
    expect(editor.fieldScope.run(() => emptyFunctionText())).toBe('-')
    editor.activate()
    expect(emptyFunctionText()).toBe('-')
    editor.deactivate()
    expect(emptyFunctionText()).toBe('')
    editor.activate()
    editor.dispose()
    expect(emptyFunctionText()).toBe('')
    const { editor: filled } = makeEditor({ initialDoc: blankDoc() })
    expect(filled.fieldScope.run(() => emptyFunctionText())).toBe('')
    filled.dispose()
  })

  it('reads the dialog registry once, at creation', () => {
    const range = { name: 'R' }
    setDialogRegistry({ range })
    const { editor } = makeEditor({ initialDoc: blankDoc() })
    setDialogRegistry(null)
    expect(editor.dialogs.range).toBe(range)
  })
})

describe('loading', () => {
  it('edits a deep copy of the document it is handed and never calls the adapter', async () => {
    let asked = 0
    setEditorServices({ loadDoc: () => (asked++, blankDoc('other')) })
    const initial = reactive(blankDoc('工艺'))
    const { editor } = makeEditor({ initialDoc: initial })
    await editor.load()
    const doc = editor.context.doc.value!
    expect(doc.title).toBe('工艺')
    doc.title = 'changed'
    expect(initial.title).toBe('工艺')
    expect(asked).toBe(0)
    expect(editor.currentDoc()).toBe(doc)
  })

  it.each([
    ['no adapter', null, {}, '当前环境不支持读取文档'],
    ['an empty adapter', {}, {}, '当前环境不支持读取文档'],
    ['a template without readTemplate', {}, { templatePath: 'a.tvx' }, '当前环境不支持读取模板'],
    ['a failing loadDoc', { loadDoc: () => Promise.reject(new Error('网络错误')) }, {}, '网络错误'],
    ['a silent failure', { loadDoc: () => Promise.reject(new Error('')) }, {}, '读取工艺规程失败'],
    ['a template read that gives nothing', { readTemplate: () => null as never }, { templatePath: 'a.tvx' }, '读取模板失败'],
  ])('with %s loading ends without a document and says why', async (_name, adapter, props, message) => {
    setEditorServices(adapter)
    const { editor } = makeEditor(props)
    await editor.load()
    expect(editor.context.doc.value).toBeNull()
    expect(editor.loading.value).toBe(false)
    expect(notices).toEqual([['error', message]])
  })

  it('reads a template through the adapter by its path, once', async () => {
    const paths: string[] = []
    setEditorServices({ readTemplate: (p) => (paths.push(p), blankDoc('t')) })
    const { editor } = makeEditor({ templatePath: 'd/t.tvx' })
    await Promise.all([editor.load(), editor.load()])
    expect(paths).toEqual(['d/t.tvx'])
    expect(editor.context.doc.value?.title).toBe('t')
  })

  it('takes nothing over when its tab closed while the document was read', async () => {
    let deliver = (_doc: DocumentRecord) => {}
    setEditorServices({ readTemplate: () => new Promise<DocumentRecord>((resolve) => (deliver = resolve)) })
    const { editor } = makeEditor({ templatePath: 'd/t.tvx' })
    const loading = editor.load()
    editor.release()
    deliver({ ...blankDoc('t'), templateType: '工序', pages: [{ pageNames: ['p1'] } as never] })
    await loading
    expect(editor.currentDoc()).toBeNull()
    expect(editor.context.pageCount.value).toBe(0)
    expect(editor.loading.value).toBe(false)
    expect(notices).toEqual([])
  })
})

describe('shell contract', () => {
  it('reports every change of the dirty flag to the shell', async () => {
    const { editor, dirtyEvents } = makeEditor({ initialDoc: blankDoc() })
    await editor.load()
    editor.context.dirty.value = true
    editor.context.dirty.value = true
    editor.context.dirty.value = false
    expect(dirtyEvents).toEqual([true, false])
    expect(editor.isDirty()).toBe(false)
    editor.context.dirty.value = true
    expect(editor.isDirty()).toBe(true)
  })

  // The shell discards the editor shown longest ago and later makes a new one from the document it
  // handed back: the edits in it are still unsaved, and only this editor's save can say otherwise.
  it.each([
    [false, []],
    [true, [true, false]],
  ])('resuming unsaved changes (%s) starts dirty, and its save reports the document clean', async (resume, events) => {
    setEditorServices({ saveTemplate: () => ({}) })
    const { editor, dirtyEvents } = makeEditor({ ...typedTemplate('卡片'), resumeDirty: resume })
    await editor.load()
    expect(editor.isDirty()).toBe(resume)
    expect(await editor.context.save()).toBe(true)
    expect([editor.isDirty(), dirtyEvents]).toEqual([false, events])
  })

  it('takes the shell title, trimmed, without marking the document dirty', async () => {
    const props = reactive<QuonEditorProps>({ ...typedTemplate('旧'), docTitle: ' 新 ' })
    const { editor, dirtyEvents } = makeEditor(props)
    await editor.load()
    expect(editor.context.doc.value?.title).toBe('新')
    props.docTitle = '更新'
    await nextTick()
    expect(editor.context.doc.value?.title).toBe('更新')
    expect(editor.context.dirty.value).toBe(false)
    expect(dirtyEvents).toEqual([])
  })

  it('leaves through the routing when there is one, else asks the shell to close', () => {
    const routes: string[] = []
    const { editor, closed } = makeEditor({})
    editor.leave()
    expect(closed()).toBe(1)
    setEditorServices({ navigate: (r) => routes.push(r) })
    editor.leave()
    expect(routes).toEqual(['/craft/quon-docs'])
    expect(closed()).toBe(1)
  })

  it('tells each layout warning once', async () => {
    const editor = createQuonEditor(
      typedTemplate(),
      { dirtyChange() {}, close() {} },
      { layout: (doc) => ({ pages: [], sectionStart: [], warnings: doc.pages.length > 0 ? ['第1节的页数超过上限'] : [] }) },
    )
    await editor.load()
    await nextTick()
    expect(notices).toEqual([])
    editor.context.doc.value!.pages.push({} as never)
    await nextTick()
    editor.context.doc.value!.title = 'x'
    await nextTick()
    expect(notices).toEqual([['warning', '第1节的页数超过上限']])
    editor.dispose()
  })

  it('lays the document out again when it changes', async () => {
    const { editor } = makeEditor(typedTemplate())
    await editor.load()
    expect(editor.context.pageCount.value).toBe(0)
    editor.context.doc.value!.pages.push({} as never, {} as never)
    expect(editor.context.pageCount.value).toBe(2)
    expect(editor.context.pages.value.map((p) => p.section)).toEqual([0, 1])
  })
})

describe('editor layout', () => {
  it('follows its own field values and bindings, not the window\'s', async () => {
    let runs = 0
    const editor = createQuonEditor(
      { initialDoc: blankDoc() },
      { dirtyChange() {}, close() {} },
      { layout: (doc) => (runs++, editorLayout(doc)) },
    )
    await editor.load()
    editor.activate()
    await nextTick()
    void editor.context.pageCount.value
    const before = runs
    // Another editor's publication to the window lays nothing out again here.
    setFieldMap([{ ref: 'self::a', value: '1' }])
    register([])
    void editor.context.pageCount.value
    expect(runs).toBe(before)
    // A changed attribute of its own document does.
    editor.context.doc.value!.props = [{ name: '零件号', type: 'text', value: 'Z' } as never]
    await nextTick()
    void editor.context.pageCount.value
    expect(runs).toBeGreaterThan(before)
    setFieldMap([])
    editor.dispose()
  })
})
