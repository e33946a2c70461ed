import { afterEach, describe, expect, it } from 'vitest'
import type { DocumentRecord } from '../../src/model/types'
import { TEMPLATE_NOT_ARCHIVABLE } from '../../src/editor/library/libraryMembers'
import { folderTree } from '../../src/editor/library/libraryRoutes'
import type { EditorServiceAdapter } from '../../src/editor/serviceAdapter'
import { box, docOf, notices, openEditor, resetEnvironment, section } from './fixtures'

afterEach(resetEnvironment)

const FOLDERS = [
  { path: '工艺/焊接', parentPath: '工艺', name: '焊接' },
  { path: '工艺', parentPath: '', name: '工艺' },
  { path: '孤立', parentPath: '不存在', name: '孤立' },
]

const settle = () => new Promise((resolve) => setTimeout(resolve, 0))

describe('where the environment lacks the library services', () => {
  it.each([
    ['save as of a document', false, 'saveAs', ['info', '当前环境不支持另存为。']],
    ['save as of a template', true, 'saveAs', ['info', '当前环境不支持另存为模板。']],
    ['archive of a document', false, 'openArchive', ['info', '当前环境不支持归档到零件工艺。']],
    ['archive of a template', true, 'openArchive', ['info', TEMPLATE_NOT_ARCHIVABLE]],
    ['shared data', false, 'openShared', ['info', '当前环境不支持共享数据集。']],
  ] as const)('%s ends with its sentence and opens nothing', async (_, template, member, notice) => {
    const { editor, ctx } = await openEditor(docOf([section([box('a', 1, 1)])]), { template, whole: true, services: {} })
    await ctx[member]()
    expect(notices).toEqual([notice])
    const { saveAsState, sharedState, archiveState } = editor.library
    expect([saveAsState.open, sharedState.open, archiveState.open]).toEqual([false, false, false])
  })

  it('shared data with only a loader opens the stored set, and 保存 does nothing', async () => {
    const stored = { scope: 'order', orderId: 7, name: '订单', vars: [{ key: 'companyName', label: '企业名称', value: '甲厂' }] }
    const asked: unknown[] = []
    const { editor, ctx } = await openEditor(docOf([section([])], { scope: 'order', orderId: 7 }), {
      services: { loadShared: (scope, orderId) => (asked.push([scope, orderId]), structuredClone(stored)) },
    })
    await ctx.openShared()
    const state = editor.library.sharedState
    expect(asked).toEqual([['order', 7]])
    expect([state.open, state.loading]).toEqual([true, false])
    expect(state.set).toEqual(stored)
    editor.library.addSharedVar()
    await editor.library.saveShared()
    expect(state.open).toBe(true)
    expect(notices).toEqual([])
  })
})

function library(extra: EditorServiceAdapter = {}) {
  const log: unknown[][] = []
  const services: EditorServiceAdapter = {
    listDocFolders: () => FOLDERS,
    listTemplateFolders: () => FOLDERS,
    createDoc: (name, folder) => (log.push(['createDoc', name, folder]), { id: 'new-id', version: 1 }),
    saveDoc: (doc) => void log.push(['saveDoc', structuredClone(doc)]),
    createTemplate: (...args) => (log.push(['createTemplate', ...args]), { path: `${args[0]}/${args[1]}.tvx`, name: `${args[1]}.tvx` }),
    saveTemplate: (path) => (log.push(['saveTemplate', path]), {}),
    replace: (route) => void log.push(['replace', route]),
    refreshTab: (tab, path) => void log.push(['refreshTab', tab, path]),
    currentPath: () => '/当前',
    ...extra,
  }
  return { services, log }
}

describe('save as', () => {
  it('stores a copy of the document in the chosen folder under a name whose "/" only the route replaces', async () => {
    const { services, log } = library()
    const doc = docOf([section([box('a', 1, 1)])], { title: '底座.tv', category: '工艺', titleBlock: { partCode: 'P-1' } })
    const { editor, ctx } = await openEditor(doc, { services })
    await ctx.saveAs()
    const state = editor.library.saveAsState
    expect([state.open, state.title, state.name, state.folder]).toEqual([true, '另存为工艺规程', '底座 - 副本', '工艺'])
    expect(state.tree).toEqual([
      { value: '工艺', label: '工艺', children: [{ value: '工艺/焊接', label: '焊接', children: [] }] },
      { value: '孤立', label: '孤立', children: [] },
    ])

    state.folder = '工艺/焊接'
    state.name = '  A/B 底座  '
    await editor.library.confirmSaveAs()
    expect(log[0]).toEqual(['createDoc', 'A/B 底座', '工艺/焊接'])
    const saved = log[1][1] as DocumentRecord
    expect(saved).toMatchObject({ id: 'new-id', version: 1, title: 'A/B 底座', category: '工艺/焊接', titleBlock: { partCode: 'P-1' } })
    expect(saved.pages.flatMap((s) => s.blocks.map((b) => b.id))).toEqual(['a'])
    expect(saved.pages.map((s) => s.role)).toEqual(ctx.doc.value!.pages.map((s) => s.role))
    expect(log.slice(2)).toEqual([
      ['replace', '/craft/quon-docs/%E5%B7%A5%E8%89%BA/%E7%84%8A%E6%8E%A5/A_B%20%E5%BA%95%E5%BA%A7'],
      ['refreshTab', 'CraftQuon', '/当前'],
    ])
    expect(notices).toEqual([['success', '已另存为新的工艺规程。']])
    // The editor goes on with its own document, which the copy does not share.
    expect(state.open).toBe(false)
    expect(ctx.doc.value!.title).toBe('底座.tv')
    expect(ctx.doc.value!.pages[0].blocks).not.toBe(saved.pages[0].blocks)
    expect(ctx.saving.value).toBe(false)
  })

  it('proposes a template\'s file name and folder and stores it through createTemplate and saveTemplate', async () => {
    const { services, log } = library()
    const doc = docOf([section([])], { paper: 'A3L', description: '焊接卡' })
    const { editor, ctx } = await openEditor(doc, { template: true, services, props: { templatePath: '模板库/焊接/卡片.tvx' } })
    await ctx.saveAs()
    const state = editor.library.saveAsState
    expect([state.title, state.name, state.folder]).toEqual(['另存为模板', '卡片 - 副本', '模板库/焊接'])
    state.name = '卡片二.tvx'
    await editor.library.confirmSaveAs()
    expect(log.slice(0, 2)).toEqual([
      ['createTemplate', '模板库/焊接', '卡片二', 'A3L', '焊接卡', '工序'],
      ['saveTemplate', '模板库/焊接/卡片二.tvx'],
    ])
    expect(log[2]).toEqual(['replace', `/craft/quon-templates/${['模板库', '焊接', '卡片二.tvx'].map(encodeURIComponent).join('/')}`])
    expect(log[3]).toEqual(['refreshTab', 'CraftQuonTemplates', '/当前'])
    expect(notices).toEqual([['success', '已另存为新的工艺规程模板：卡片二。']])
  })

  it.each([
    ['no folder', { folder: '', name: 'x' }, {}, ['warning', '请选择规程分类（根目录下不能直接放规程）。']],
    ['a blank name', { folder: '工艺', name: '   ' }, {}, ['warning', '请输入新工艺规程名称。']],
    ['no saveDoc', { folder: '工艺', name: 'x' }, { saveDoc: undefined }, ['error', '当前环境不支持另存为']],
    ['a failing createDoc', { folder: '工艺', name: 'x' }, { createDoc: () => Promise.reject(new Error('名称已存在')) }, ['error', '名称已存在']],
    ['a createDoc failing without a message', { folder: '工艺', name: 'x' }, { createDoc: () => Promise.reject({}) }, ['error', '另存为失败']],
  ] as const)('a document save as with %s stores nothing and says so', async (_, fields, extra, notice) => {
    const { services, log } = library(extra as EditorServiceAdapter)
    const { editor, ctx } = await openEditor(docOf([section([])], { category: '工艺' }), { services })
    await ctx.saveAs()
    Object.assign(editor.library.saveAsState, fields)
    await editor.library.confirmSaveAs()
    expect(notices).toEqual([notice])
    expect(log.filter(([name]) => name === 'saveDoc')).toEqual([])
    expect(editor.library.saveAsState.open).toBe(true)
  })

  it('a template save as without saveTemplate creates nothing', async () => {
    const { services, log } = library({ saveTemplate: undefined })
    const { editor, ctx } = await openEditor(docOf([section([])]), { template: true, services, props: { templatePath: 'a/b.tvx' } })
    await ctx.saveAs()
    await editor.library.confirmSaveAs()
    expect(log).toEqual([])
    expect(notices).toEqual([['error', '当前环境不支持另存为模板']])
  })

  it.each([
    ['an empty folder list', () => [], ['warning', '规程库里还没有分类，请先新建分类。']],
    ['a failing folder list', () => Promise.reject(new Error('网络错误')), ['error', '网络错误']],
    ['a folder list failing without a message', () => Promise.reject(null), ['error', '读取规程分类失败']],
  ] as const)('%s is reported', async (_, listDocFolders, notice) => {
    const { services } = library({ listDocFolders } as EditorServiceAdapter)
    const { ctx } = await openEditor(docOf([section([])]), { services })
    await ctx.saveAs()
    expect(notices).toEqual([notice])
  })
})

describe('archive', () => {
  function archiveServices(extra: EditorServiceAdapter = {}) {
    const log: unknown[][] = []
    const services: EditorServiceAdapter = {
      searchProcesses: (text) => (log.push(['search', text]), [{ id: 9, projectCode: 'O-1', partCode: 'P-1', partName: '底座', code: 'GY-1', version: 'A', status: '编制中' }]),
      listFileKinds: () => (log.push(['kinds']), [{ id: 'k1', name: '工艺规程' }]),
      archiveDoc: (docId, processId, kindId) => (log.push(['archive', docId, processId, kindId]), { message: '已归档' }),
      saveDoc: () => void log.push(['save']),
      ...extra,
    }
    return { services, log }
  }

  it('searches and loads the kinds on opening, saves unsaved edits first and archives the chosen row', async () => {
    const { services, log } = archiveServices()
    const { editor, ctx } = await openEditor(docOf([section([])]), { services, props: { docId: 'd-1' } })
    await ctx.openArchive()
    const state = editor.library.archiveState
    expect(log).toEqual([['search', ''], ['kinds']])
    expect(state.rows[0]).toEqual({ id: '9', projectCode: 'O-1', partCode: 'P-1', partName: '底座', code: 'GY-1', version: 'A', status: '编制中' })

    await editor.library.confirmArchive()
    state.chosen = state.rows[0]
    await editor.library.confirmArchive()
    expect(notices).toEqual([['warning', '请选择要归档到的零件工艺！'], ['warning', '请选择文件种类！']])

    notices.length = 0
    state.kind = 'k1'
    ctx.dirty.value = true
    await editor.library.confirmArchive()
    expect(log.slice(2)).toEqual([['save'], ['archive', 'd-1', '9', 'k1']])
    expect(notices).toEqual([['success', '已保存。'], ['success', '已归档']])
    expect(state.open).toBe(false)

    // Opening again keeps the rows found before and resets the choice.
    await ctx.openArchive()
    expect([state.chosen, state.kind, state.rows.length]).toEqual([null, '', 1])
    expect(log.filter(([n]) => n === 'search')).toHaveLength(1)
  })

  it('reports failures of the search, the kinds and the archive', async () => {
    const { services } = archiveServices({
      searchProcesses: () => Promise.reject(new Error('检索超时')),
      listFileKinds: () => Promise.reject(new Error('x')),
      archiveDoc: () => Promise.reject({}),
    })
    const { editor, ctx } = await openEditor(docOf([section([])]), { services })
    await ctx.openArchive()
    expect(notices).toEqual([['error', '检索超时'], ['error', '读取文件种类失败']])
    Object.assign(editor.library.archiveState, { chosen: { id: '1' }, kind: 'k' })
    ctx.dirty.value = false
    await editor.library.confirmArchive()
    expect(notices[2]).toEqual(['error', '归档失败'])
  })
})

describe('cross-document links', () => {
  const twoBlocks = () => docOf([section([box('ref', 1, 1), box('src', 40, 1, 20, 10, { locked: true })])])

  it('a "self" key selects the source block and remembers the referring one; returning selects it again', async () => {
    const { editor, ctx } = await openEditor(twoBlocks(), { services: {} })
    ctx.selectBlockById(0, 'ref')
    await ctx.jumpToBindSource('self::src')
    expect(ctx.selectedIds.value).toEqual(['src'])
    expect(ctx.jumpBack.value).toEqual({ docId: '', blockId: 'ref' })
    const content = ctx.doc.value!.pages.findIndex((s) => s.blocks.some((b) => b.id === 'src'))
    expect(editor.core.currentPage.value).toEqual({ section: content, seq: 0 })
    // The source was locked; jumping to it unlocks it for editing.
    expect(ctx.doc.value!.pages[content].blocks.find((b) => b.id === 'src')!.locked).toBe(false)
    await ctx.returnToRef()
    expect(ctx.selectedIds.value).toEqual(['ref'])
    expect(ctx.jumpBack.value).toBeNull()
  })

  it('another document is reached through navigate with its library route and the way back', async () => {
    const routes: unknown[] = []
    const services: EditorServiceAdapter = {
      navigate: (route, query) => void routes.push([route, query]),
      listDocs: () => [{ id: 'other', category: '工艺/焊接', title: 'A/B' } as DocumentRecord],
    }
    const { ctx } = await openEditor(twoBlocks(), { services, props: { docId: 'me' } })
    await ctx.jumpToBindSource('other::b7')
    ctx.selectBlockById(0, 'ref')
    await ctx.jumpToBindSource('x::y::b8')
    await ctx.jumpToBindSource('other')
    await ctx.jumpToBindSource('other::')
    const route = '/craft/quon-docs/%E5%B7%A5%E8%89%BA/%E7%84%8A%E6%8E%A5/A_B'
    expect(routes).toEqual([
      [route, { block: 'b7' }],
      ['/craft/quon-docs', { block: 'b8', from: 'me', fromBlock: 'ref' }],
    ])
    ctx.jumpBack.value = { docId: 'other', blockId: 'b1' }
    await ctx.returnToRef()
    expect(routes[2]).toEqual([route, { block: 'b1' }])
  })

  it('without navigate a link to another document does nothing', async () => {
    const { ctx } = await openEditor(twoBlocks(), { services: {} })
    ctx.selectBlockById(0, 'ref')
    await ctx.jumpToBindSource('other::src')
    await settle()
    expect([ctx.selectedIds.value, ctx.jumpBack.value, notices]).toEqual([['ref'], null, []])
  })
})

describe('folder tree', () => {
  it('keeps a folder listed twice once', () => {
    const twice = [...FOLDERS, FOLDERS[0]]
    expect(folderTree(twice)[0].children).toHaveLength(1)
  })
})

describe('tab tip', () => {
  const recorder = (path: string | undefined) => {
    const tips: [string, string][] = []
    const services: EditorServiceAdapter = { setTabTip: (p, t) => void tips.push([p, t]), currentPath: () => path as string }
    return { tips, services }
  }

  it('describes a typed template by its first section\'s paper and follows edits', async () => {
    const { tips, services } = recorder('/tpl/1')
    const doc = docOf([section([], { paper: 'A3P' })], { paper: 'A4L', title: '', description: '焊接卡片' })
    const { ctx } = await openEditor(doc, { template: true, services })
    expect(tips).toEqual([['/tpl/1', '名称：卡片\n类型：工序\n纸张：A3 纵向\n描述：焊接卡片']])
    ctx.doc.value!.title = '卡片甲'
    await settle()
    expect(tips[1]).toEqual(['/tpl/1', '名称：卡片甲\n类型：工序\n纸张：A3 纵向\n描述：焊接卡片'])
    expect(tips).toHaveLength(2)
  })

  it('is cleared once in document mode and left alone without a current path', async () => {
    const doc = recorder('/doc/1')
    await openEditor(docOf([section([])]), { services: doc.services })
    expect(doc.tips).toEqual([['/doc/1', '']])
    const none = recorder('')
    await openEditor(docOf([section([])]), { template: true, services: none.services })
    expect(none.tips).toEqual([])
  })
})
