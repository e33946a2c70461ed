import { describe, expect, it } from 'vitest'
import { NeedsPasswordError } from '../../src/files/needsPasswordError'
import { normaliseDocument } from '../../src/model/documentNormalise'
import { createDocumentTabs, RETRY_PASS_CODE, type Choice, type DocumentTabsDeps } from '../../src/tabs/documentTabs'

function road(options: { codes?: (string | null)[]; unsaved?: Choice; accept?: string; saves?: boolean } = {}) {
  const messages: [string, string][] = []
  const prompts: string[] = []
  const reads: [string, string | null | undefined][] = []
  const saved: string[] = []
  let stored: string | null = null
  const codes = [...(options.codes ?? [])]
  let clock = 1000
  let allClosed = 0
  const deps: DocumentTabsDeps = {
    files: {
      openFileDialog: async () => '/d/picked.tv',
      saveFileDialog: async () => '/d/new name.tv',
      async readDocumentFile(path, code) {
        reads.push([path, code])
        if (path.includes('foreign') && code !== options.accept) throw new NeedsPasswordError('来自「车间」环境')
        if (path.includes('broken')) throw new Error('文件已损坏')
        return { doc: normaliseDocument({ title: '底座工艺', pages: [] }), kind: path.endsWith('.tvx') ? 'template' : 'doc', snapshot: { s: 1 }, skippedAssets: [] }
      },
      writeDocumentFile: async () => ({ missingAssets: [] }),
      setCurrentFile: () => {},
      setCurrentSnapshot: () => {},
    },
    prompts: {
      newDocument: async () => 'cancel',
      passCode: async (text) => { prompts.push(text); return codes.shift() ?? null },
      unsaved: async (text) => { prompts.push(text); return options.unsaved ?? 'cancel' },
      rename: async () => null,
    },
    notify: (kind, text) => void messages.push([kind, text]),
    invoke: async () => null,
    editorOf: (key) => ({ save: () => { saved.push(key); return options.saves ?? true }, currentDoc: () => null }),
    afterRender: async () => {},
    recentStore: { read: () => stored, write: (t) => void (stored = t) },
    now: () => clock++,
    allClosed: () => void allClosed++,
  }
  return { tabs: createDocumentTabs(deps), deps, messages, prompts, reads, saved, stored: () => stored, allClosed: () => allClosed }
}

describe('document tabs', () => {
  it('opens a file once, activating the open tab the second time, and records it as recent', async () => {
    const r = road()
    await r.tabs.openPath('/d/底座.tv')
    r.tabs.showStartPage()
    await r.tabs.openPath('/d/底座.tv')
    expect(r.tabs.state.tabs).toHaveLength(1)
    expect(r.tabs.state.activeKey).toBe(r.tabs.state.tabs[0].key)
    expect(r.tabs.state.tabs[0]).toMatchObject({ title: '底座', filePath: '/d/底座.tv', kind: 'doc', dirty: false })
    expect(JSON.parse(r.stored()!)).toEqual([{ path: '/d/底座.tv', title: '底座工艺', at: expect.any(Number) }])
  })

  it('creates a blank process document', async () => {
    const r = road()
    await r.tabs.newDocument()
    expect(r.tabs.state.tabs[0]).toMatchObject({ title: '未命名工艺规程', kind: 'doc', filePath: '', templatePath: '' })
    expect(r.tabs.state.tabs[0].key).toMatch(/^new-\d+$/)
    r.tabs.newBlankTab('template')
    expect(r.tabs.state.tabs[1]).toMatchObject({ title: '未命名模板', templatePath: '未命名模板.tvx' })
  })

  it('a second 新建 while its question is open asks nothing more and makes one document', async () => {
    const r = road()
    let answer: (choice: 'cancel') => void = () => {}
    let asked = 0
    r.deps.prompts.newDocument = () => (asked++, new Promise((resolve) => (answer = resolve)))
    const first = r.tabs.newDocument()
    await r.tabs.newDocument()
    answer('cancel')
    await first
    expect([asked, r.tabs.state.tabs.length]).toEqual([1, 1])
    // Once answered, 新建 asks again.
    const third = r.tabs.newDocument()
    answer('cancel')
    await third
    expect([asked, r.tabs.state.tabs.length]).toEqual([2, 2])
  })

  it('shows the first reason at the first prompt and after three wrong codes', async () => {
    const r = road({ codes: ['a', 'b', 'c'] })
    await r.tabs.openPath('/d/foreign.tv')
    expect(r.prompts).toEqual(['来自「车间」环境', RETRY_PASS_CODE, RETRY_PASS_CODE])
    expect(r.reads.map(([, c]) => c)).toEqual([null, 'a', 'b', 'c'])
    expect(r.messages).toEqual([['error', '来自「车间」环境']])
    expect(r.tabs.state.tabs).toHaveLength(0)
  })

  it('opens with the right code and ends silently on cancel', async () => {
    const ok = road({ codes: [' TV1-good '], accept: 'TV1-good' })
    await ok.tabs.openPath('/d/foreign.tv')
    expect(ok.tabs.state.tabs).toHaveLength(1)
    const cancelled = road({ codes: [null] })
    await cancelled.tabs.openPath('/d/foreign.tv')
    expect(cancelled.messages).toEqual([])
    const broken = road()
    await broken.tabs.openPath('/d/broken.tv')
    expect(broken.messages).toEqual([['error', '文件已损坏']])
  })

  it('asks once for two dirty tabs when closing all, and closes all on "不保存"', async () => {
    const r = road({ unsaved: 'cancel' })
    for (const p of ['/d/a.tv', '/d/b.tv', '/d/c.tv']) await r.tabs.openPath(p)
    r.tabs.setDirty(r.tabs.state.tabs[0].key, true)
    r.tabs.setDirty(r.tabs.state.tabs[2].key, true)
    await r.tabs.command(r.tabs.state.tabs[1].key, 'closeAll')
    expect(r.prompts).toEqual(['「a」、「c」 有未保存的修改，关闭前要保存吗？'])
    expect(r.tabs.state.tabs).toHaveLength(0)
    expect(r.tabs.state.activeKey).toBe('')
  })

  it('stays when the question is closed or a save fails', async () => {
    const closed = road({ unsaved: 'close' })
    await closed.tabs.openPath('/d/a.tv')
    closed.tabs.setDirty(closed.tabs.state.tabs[0].key, true)
    await closed.tabs.closeTab(closed.tabs.state.tabs[0].key)
    expect(closed.tabs.state.tabs).toHaveLength(1)
    const failing = road({ unsaved: 'confirm', saves: false })
    await failing.tabs.openPath('/d/a.tv')
    failing.tabs.setDirty(failing.tabs.state.tabs[0].key, true)
    expect(await failing.tabs.askUnsaved(failing.tabs.dirtyTabs())).toBe(false)
    expect(failing.saved).toHaveLength(1)
  })

  it('tells when the last tab is gone, not before', async () => {
    const r = road()
    await r.tabs.openPath('/d/a.tv')
    await r.tabs.openPath('/d/b.tv')
    await r.tabs.closeTab(r.tabs.state.tabs[0].key)
    expect(r.allClosed()).toBe(0)
    await r.tabs.closeTab(r.tabs.state.tabs[0].key)
    expect(r.tabs.state.tabs).toHaveLength(0)
    expect(r.allClosed()).toBe(1)
  })

  it('keeps the document an evicted editor hands back', async () => {
    const r = road()
    await r.tabs.openPath('/d/a.tv')
    const key = r.tabs.state.tabs[0].key
    const edited = normaliseDocument({ title: '改过的', pages: [] })
    r.tabs.takeBack(key, edited, true)
    expect(r.tabs.state.tabs[0].doc.title).toBe('改过的')
    expect(r.tabs.state.tabs[0].dirty).toBe(true)
  })
})
