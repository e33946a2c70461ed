// @vitest-environment happy-dom
import { describe, expect, it } from 'vitest'
import { normaliseDocument } from '../../src/model/documentNormalise'
import type { DocumentRecord } from '../../src/model/types'
import { createDocumentTabs, type TabRecord } from '../../src/tabs/documentTabs'
import { createTabHandoff, HANDOFF_MISSING, newHandoffToken, tabFromHandoff } from '../../src/tabs/tabHandoff'

/**
 * Windows of one program over a host that behaves as the real one does: it keeps payloads under
 * tokens, hands each out once, tells a target window "merge-tab" and opens "doc-<token>" windows,
 * whose shell then takes its own hand-off.
 */
function desktop() {
  const handoffs = new Map<string, string>()
  const windows = new Map<string, ReturnType<typeof window>>()
  const calls: string[] = []
  const errors: [string, string][] = []
  let cursorOver: string | null = null
  let refuse: { command: string; error: unknown } | null = null
  let clock = 1_700_000_000_000
  const edited = new Map<string, DocumentRecord>()

  function window(label: string) {
    const tabs = createDocumentTabs({
      files: {
        openFileDialog: async () => null,
        saveFileDialog: async () => null,
        readDocumentFile: async (path) => ({ doc: normaliseDocument({ title: `读入 ${path}`, pages: [] }), kind: 'doc', snapshot: null, skippedAssets: [] }),
        writeDocumentFile: async () => ({}),
        setCurrentFile: () => {},
        setCurrentSnapshot: () => {},
      },
      prompts: { newDocument: async () => 'cancel', passCode: async () => null, unsaved: async () => 'close', rename: async () => null },
      notify: () => {},
      invoke: async () => null,
      editorOf: () => null,
      afterRender: async () => {},
      recentStore: { read: () => null, write: () => {} },
      now: () => clock++,
    })
    const handoff = createTabHandoff({
      label: () => label,
      invoke: (name, args) => host(label, name, args),
      editorOf: (key) => (edited.has(key) ? { save: () => true, currentDoc: () => edited.get(key)! } : null),
      adopt: (tab) => tabs.adopt(tab),
      release: (key) => tabs.release(key),
      openPath: (path) => tabs.openPath(path),
      error: (text) => void errors.push([label, text]),
      now: () => clock++,
      random: () => 0.5,
    })
    const w = { label, tabs, handoff }
    windows.set(label, w)
    return w
  }

  async function host(caller: string, name: string, args: Record<string, unknown>): Promise<unknown> {
    calls.push(`${caller}:${name}`)
    if (refuse?.command === name) throw refuse.error
    switch (name) {
      case 'cursor_window':
        return cursorOver
      case 'take_handoff': {
        const text = handoffs.get(String(args.token)) ?? null
        handoffs.delete(String(args.token))
        return text
      }
      case 'merge_tab_into_window': {
        const target = windows.get(String(args.label))
        if (!target) throw '目标窗口已关闭'
        handoffs.set(String(args.token), String(args.payload))
        target.handoff.onMergeTab({ target: target.label, token: args.token })
        return null
      }
      case 'open_doc_window': {
        handoffs.set(String(args.token), String(args.payload))
        const opened = window(`doc-${args.token}`)
        await opened.handoff.take(opened.handoff.bootToken())
        return null
      }
    }
    throw `unknown command ${name}`
  }

  return {
    window,
    windows,
    calls,
    errors,
    handoffs,
    edit: (key: string, doc: DocumentRecord) => edited.set(key, doc),
    pointerOver: (label: string | null) => (cursorOver = label),
    refuse: (command: string, error: unknown) => (refuse = { command, error }),
  }
}

async function settle() {
  for (let i = 0; i < 5; i++) await Promise.resolve()
}

function withEditedTab() {
  const d = desktop()
  const a = d.window('main')
  a.tabs.newBlankTab('doc')
  a.tabs.newBlankTab('template')
  const tab = a.tabs.state.tabs[0]
  const edits = normaliseDocument({ title: '底座工艺（改）', pages: [{ kind: 'content', blocks: [{ kind: 'text', text: '新写的工序' }] }] })
  d.edit(tab.key, edits)
  a.tabs.setDirty(tab.key, true)
  return { d, a, tab }
}

describe('tab hand-off between windows', () => {
  it('a tab dropped over another window joins it with its live edits and unsaved flag, and leaves the source', async () => {
    const { d, a, tab } = withEditedTab()
    const b = d.window('doc-other')
    d.pointerOver('doc-other')
    expect(await a.handoff.dragOut(tab)).toBe(true)
    await settle()

    expect(a.tabs.state.tabs.map((t) => t.key)).not.toContain(tab.key)
    expect(a.tabs.state.tabs).toHaveLength(1)
    const arrived = b.tabs.state.tabs[0]
    expect(arrived).toMatchObject({ title: tab.title, kind: 'doc', dirty: true, filePath: '', templatePath: '' })
    expect(arrived.key).toMatch(/^handoff#\d+$/)
    expect(arrived.doc.title).toBe('底座工艺（改）')
    expect(arrived.doc.pages[0].blocks[0].text).toBe('新写的工序')
    expect(b.tabs.state.activeKey).toBe(arrived.key)
    expect(d.calls).toEqual(['main:cursor_window', 'main:merge_tab_into_window', 'doc-other:take_handoff'])
    expect(d.handoffs.size).toBe(0)
  })

  it.each([
    ['no window under the pointer', null],
    ['the pointer over the source window itself', 'main'],
  ])('with %s the tab opens in a new document window that takes it at boot', async (_, over) => {
    const { d, a, tab } = withEditedTab()
    d.pointerOver(over)
    expect(await a.handoff.dragOut(tab)).toBe(true)
    const opened = [...d.windows.values()].find((w) => w.label.startsWith('doc-'))!
    expect(opened.label).toMatch(/^doc-[0-9a-z]+$/)
    expect(opened.tabs.state.tabs[0]).toMatchObject({ title: tab.title, dirty: true })
    expect(opened.tabs.state.tabs[0].doc.title).toBe('底座工艺（改）')
    expect(a.tabs.state.tabs.some((t) => t.key === tab.key)).toBe(false)
  })

  it('a failing cursor query counts as no window under the pointer', async () => {
    const { d, a, tab } = withEditedTab()
    d.refuse('cursor_window', '读不到指针')
    expect(await a.handoff.dragOut(tab)).toBe(true)
    expect(d.calls).toContain('main:open_doc_window')
  })

  it.each([
    ['merge_tab_into_window', 'doc-other', '目标窗口已关闭', '目标窗口已关闭'],
    ['merge_tab_into_window', 'doc-other', '', '移到其它窗口失败'],
    ['open_doc_window', null, '新建窗口失败：label exists', '新建窗口失败：label exists'],
    ['open_doc_window', null, new Error(''), '新建窗口失败'],
  ])('a refused %s keeps the tab and reports the host (%s)', async (command, over, error, shown) => {
    const { d, a, tab } = withEditedTab()
    d.window('doc-other')
    d.pointerOver(over)
    d.refuse(command, error)
    expect(await a.handoff.dragOut(tab)).toBe(false)
    expect(a.tabs.state.tabs.some((t) => t.key === tab.key)).toBe(true)
    expect(d.errors).toEqual([['main', shown]])
  })

  it('an unknown token shows the hand-off error and leaves the window as it was; junk payloads are dropped silently', async () => {
    const d = desktop()
    const w = d.window('doc-late')
    expect(await w.handoff.take('never-stored')).toBe(false)
    expect(d.errors).toEqual([['doc-late', HANDOFF_MISSING]])
    for (const junk of ['not json', '[]', '{"title":"没有文档"}', '{"doc":"文字"}']) {
      d.handoffs.set('t', junk)
      expect(await w.handoff.take('t')).toBe(false)
    }
    expect(d.errors).toHaveLength(1)
    expect(await w.handoff.take('')).toBe(false)
    expect(d.calls.filter((c) => c.endsWith('take_handoff'))).toHaveLength(5)
    expect(w.tabs.state.tabs).toEqual([])
  })

  it('events act only in the window they are addressed to', async () => {
    const d = desktop()
    const main = d.window('main')
    const other = d.window('doc-x')
    for (const w of [main, other]) w.handoff.onOpenFile({ target: 'main', path: '/d/底座.tv' })
    await settle()
    expect(main.tabs.state.tabs.map((t) => t.filePath)).toEqual(['/d/底座.tv'])
    expect(other.tabs.state.tabs).toEqual([])
    // A second "open-file" for the same document activates its tab instead of opening it again.
    main.tabs.showStartPage()
    main.handoff.onOpenFile({ target: 'main', path: '/d/底座.tv' })
    await settle()
    expect(main.tabs.state.tabs).toHaveLength(1)
    expect(main.tabs.state.activeKey).toBe(main.tabs.state.tabs[0].key)

    d.handoffs.set('m-1', JSON.stringify({ title: '甲', kind: 'doc', doc: { title: '甲' } }))
    other.handoff.onMergeTab({ target: 'main', token: 'm-1' })
    other.handoff.onMergeTab({ target: 'doc-x', token: '' })
    await settle()
    expect(d.handoffs.has('m-1')).toBe(true)
    expect(other.tabs.state.tabs).toEqual([])
  })
})

describe('hand-off payloads', () => {
  it('pass the document normaliser, the rich-text sanitiser and the snapshot normaliser', () => {
    const text = JSON.stringify({
      title: '',
      kind: 'template',
      doc: { title: '模板甲', pages: [{ blocks: [{ kind: 'text', text: '<b>工序</b><img src=x onerror=alert(1)>' }] }] },
      templatePath: '/t/模板甲.tvx',
      snapshot: { refs: { vars: {}, refs: { r: { resolved: true, source: 'block', text: '<b>值</b><img src=x onerror=alert(1)>' } } } },
      dirty: 'yes',
    })
    const tab = tabFromHandoff(text, 42) as TabRecord
    expect(tab).toMatchObject({ key: 'handoff#42', title: '模板甲', kind: 'template', templatePath: '/t/模板甲.tvx', filePath: '', dirty: false })
    expect(tab.doc.paper).toBe('A4L')
    const blockText = tab.doc.pages[0].blocks[0].text
    expect(blockText).toContain('工序')
    expect(blockText).not.toMatch(/img|onerror/)
    expect((tab.snapshot as { refs: { refs: { r: { text: string } } } }).refs.refs.r.text).toBe('<b>值</b>')
  })

  it('keys a tab by its file and falls back to the unnamed title', () => {
    const tab = tabFromHandoff(JSON.stringify({ doc: {}, filePath: '/d/a.tv', kind: 'other', dirty: true }), 7)!
    expect(tab).toMatchObject({ key: '/d/a.tv#7', title: '未命名工艺规程', kind: 'doc', snapshot: null, dirty: true })
  })

  it('tokens start with the time in base 36 and satisfy the host rule', () => {
    const now = 1_700_000_000_000
    for (const r of [0, 0.5, 0.999999999]) {
      const token = newHandoffToken(now, () => r)
      expect(token.startsWith(now.toString(36))).toBe(true)
      expect(token.length - now.toString(36).length).toBeLessThanOrEqual(8)
      expect(token).toMatch(/^[0-9a-z]+$/)
    }
  })
})
