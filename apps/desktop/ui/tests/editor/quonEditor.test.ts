// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { createApp, defineComponent, h, nextTick, ref } from 'vue'
import QuonEditor from '../../src/editor/QuonEditor.vue'
import { useQuonEditor } from '../../src/editor/context'
import type { QuonEditorContext } from '../../src/editor/quonEditorContext'
import { setEditorNotifier } from '../../src/editor/notify'
import { setEditorServices } from '../../src/editor/serviceAdapter'
import { normaliseDocument } from '../../src/model/documentNormalise'

const notices: string[] = []
setEditorNotifier((_kind, text) => notices.push(text))

afterEach(() => {
  notices.length = 0
  setEditorServices(null)
  document.body.innerHTML = ''
})

const flush = async () => {
  for (let i = 0; i < 5; i++) await nextTick()
}

function mountEditor(props: Record<string, unknown>) {
  const events: unknown[][] = []
  const exposed = ref<{ isDirty(): boolean; currentDoc(): unknown } | null>(null)
  let seenPages = -1
  let seenContext: QuonEditorContext | null = null
  const Frame = defineComponent({
    setup() {
      const editor = useQuonEditor()
      seenContext = editor
      return () => {
        seenPages = editor.pageCount.value
        return h('button', { class: 'edit', onClick: () => (editor.dirty.value = true) }, 'edit')
      }
    },
  })
  const el = document.createElement('div')
  document.body.appendChild(el)
  const app = createApp({
    render: () =>
      h(
        QuonEditor,
        {
          ...props,
          ref: exposed,
          onClose: () => events.push(['close']),
          'onDirty-change': (d: boolean) => events.push(['dirty-change', d]),
        },
        { default: () => h(Frame) },
      ),
  })
  app.mount(el)
  return { el, events, exposed, pages: () => seenPages, context: () => seenContext!, unmount: () => app.unmount() }
}

describe('QuonEditor', () => {
  it('shows the empty page when loading fails, with a way back unless embedded', async () => {
    const { el, events, unmount } = mountEditor({})
    await flush()
    expect(el.textContent).toContain('工艺规程不存在或已删除')
    expect(notices).toEqual(['当前环境不支持读取文档'])
    el.querySelector<HTMLButtonElement>('.quon-editor__back')!.click()
    expect(events).toEqual([['close']])
    unmount()

    const embedded = mountEditor({ embedded: true })
    await flush()
    expect(embedded.el.querySelector('.quon-editor__back')).toBeNull()
    embedded.unmount()
  })

  it('renders its frame with the context and reports dirty state to the shell', async () => {
    // A typed template: loading completes no special sections, so the document opens unchanged.
    const doc = normaliseDocument({ title: 'a', templateType: '工序', pages: [{ pageNames: ['p1', 'p2'] }] })
    const { el, events, exposed, pages, unmount } = mountEditor({ initialDoc: doc, docTitle: '工艺', templatePath: 'a.tvx' })
    await flush()
    expect(pages()).toBe(2)
    expect(exposed.value?.isDirty()).toBe(false)
    expect((exposed.value?.currentDoc() as { title: string }).title).toBe('工艺')
    el.querySelector<HTMLButtonElement>('.edit')!.click()
    await flush()
    expect(events).toEqual([['dirty-change', true]])
    expect(exposed.value?.isDirty()).toBe(true)
    unmount()
  })

  it('lets go of what it held once closed, while a save in flight still writes the whole document', async () => {
    const writes: { atCall: string; atEnd?: string }[] = []
    let finish = () => {}
    setEditorServices({
      saveDoc: (doc) => {
        const write: { atCall: string; atEnd?: string } = { atCall: JSON.stringify(doc) }
        writes.push(write)
        // The host reads the document while it writes, after the tab has gone.
        return new Promise((resolve) => (finish = () => resolve((write.atEnd = JSON.stringify(doc)))))
      },
    })
    const doc = normaliseDocument({ title: 'a', pages: [{ pageNames: ['p1', 'p2'] }, { pageNames: ['p3'] }] })
    const { context, exposed, unmount } = mountEditor({ initialDoc: doc })
    await flush()
    const editor = context()
    editor.addBlock('text')
    await flush()
    expect(editor.canUndo.value).toBe(true)
    const sections = editor.doc.value!.pages.length
    const blocks = editor.doc.value!.pages.flatMap((s) => s.blocks.map((b) => b.id))
    expect(blocks.length).toBeGreaterThan(0)
    expect(editor.pages.value.length).toBeGreaterThan(0)
    expect(editor.dataFields.value.size).toBeGreaterThan(0)

    const saved = (exposed.value as unknown as { save(): Promise<boolean> }).save()
    await flush()
    expect(writes).toHaveLength(1)
    unmount()

    expect(exposed.value).toBeNull()
    expect(editor.doc.value).toBeNull()
    expect(editor.pages.value).toEqual([])
    expect(editor.canUndo.value).toBe(false)
    expect(editor.dataFields.value.size).toBe(0)

    finish()
    expect(await saved).toBe(true)
    const [write] = writes
    expect(write.atEnd).toBe(write.atCall)
    const written = JSON.parse(write.atEnd!) as { pages: { blocks: { id: string }[] }[] }
    expect(written.pages).toHaveLength(sections)
    expect(written.pages.flatMap((s) => s.blocks.map((b) => b.id))).toEqual(blocks)
    expect(notices).toEqual(['已保存。'])
  })
})
