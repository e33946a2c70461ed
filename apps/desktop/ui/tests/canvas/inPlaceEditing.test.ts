// @vitest-environment happy-dom
import { afterEach, describe, expect, it } from 'vitest'
import { createApp, defineComponent, h, nextTick, reactive, ref } from 'vue'
import type { DocumentRecord, HeaderFooterArea } from '../../src/model/types'
import type { PageRecord } from '../../src/layout/pagination/pageRecord'
import { editorLayout } from '../../src/editor/editorHooks'
import { useCanvasModel } from '../../src/canvas/view/useCanvasModel'
import { useInPlaceEditing, type EditorFrame } from '../../src/canvas/view/useInPlaceEditing'
import { box, docOf, section } from '../editor-core/fixtures'

afterEach(() => {
  document.body.innerHTML = ''
})

const text = (id: string, extra: Record<string, unknown> = {}) => ({ id, kind: 'text', layout: 'float', x: 20, y: 20, w: 40, h: 10, text: '说明', ...extra })

/** The canvas's editing over a document of a text block, a bound text block and a shape. */
function mount(readonly = false) {
  const doc: DocumentRecord = docOf([section([text('t'), text('bound', { y: 60, bind: 'doc-1::block-9' }), box('s', 100, 20)])])
  const props = reactive({ doc, pages: editorLayout(doc).pages as PageRecord[], scale: 1, readonly, headerFooterEditing: null as HeaderFooterArea | null })
  const events: string[] = []
  const frameCalls: string[] = []
  const frame: EditorFrame = {
    refill: (force) => void frameCalls.push(`refill ${force}`),
    focus: () => void frameCalls.push('focus'),
    leave: () => void frameCalls.push('leave'),
    insertTextAtCaret: () => {},
    tableAction: () => false,
  }
  let editing!: ReturnType<typeof useInPlaceEditing>
  const host = document.createElement('div')
  document.body.appendChild(host)
  createApp(defineComponent({
    setup() {
      const model = useCanvasModel(props, ref(null))
      const emit = (event: string, ...args: unknown[]) => void events.push([event, ...args].join(' '))
      editing = useInPlaceEditing(model, props, emit as never, ref(null), { value: frame })
      return () => h('div')
    },
  })).mount(host)
  return { props, events, frameCalls, editing: () => editing }
}

describe('editing a block in place', () => {
  it.each<[string, string, boolean, string[]]>([
    ['a text block opens', 't', false, ['editing-change t']],
    ['a block bound to another document stays closed', 'bound', false, []],
    ['a shape cannot be typed into', 's', false, []],
    ['nothing opens in a read-only canvas', 't', true, []],
  ])('%s', (_name, id, readonly, events) => {
    const m = mount(readonly)
    m.editing().startEdit(id)
    expect(m.events).toEqual(events)
    expect(m.editing().editing.value?.id ?? null).toBe(events.length ? id : null)
  })

  it('opened again while open shows the stored text instead of reopening', () => {
    const m = mount()
    m.editing().startEdit('t')
    m.editing().startEdit('t')
    expect(m.events).toEqual(['editing-change t'])
    expect(m.frameCalls).toEqual(['refill true', 'focus'])
  })

  it('ends by leaving the frame and telling the editor', () => {
    const m = mount()
    m.editing().startEdit('t')
    m.editing().endEdit()
    expect(m.frameCalls).toEqual(['leave'])
    expect(m.events).toEqual(['editing-change t', 'edit-end 0 t', 'cell-selection ', 'editing-change '])
  })

  it.each<[string, (m: ReturnType<typeof mount>) => void]>([
    ['the block is no longer laid out', (m) => (m.props.pages = editorLayout(docOf([section([])])).pages as PageRecord[])],
    ['header and footer mode begins', (m) => (m.props.headerFooterEditing = 'header')],
    ['a press lands outside the pages and the panels', () => document.body.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }))],
  ])('ends when %s', async (_name, act) => {
    const m = mount()
    m.editing().startEdit('t')
    act(m)
    await nextTick()
    expect(m.editing().editing.value).toBeNull()
  })

  it.each(['quon-edit-layer', 'el-popper', 'quon-hit-layer'])('stays open for a press inside .%s', async (cls) => {
    const m = mount()
    m.editing().startEdit('t')
    const inside = document.createElement('div')
    inside.className = cls
    document.body.appendChild(inside)
    inside.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true }))
    await nextTick()
    expect(m.editing().editing.value?.id).toBe('t')
  })
})
